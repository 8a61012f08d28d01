/*
 * Tests a neighbour value against a rule's two direction masks and picks one of the rule's looks.
 * GetTileSprite makes the choice and GetSprite narrows it to the sprite, while IsReplace tells
 * callers whether a choice is needed at all.
 */
#include "garden/TileRule.h"

#include <algorithm>
#include <chrono>

#include "core/DataRecord.h"
#include "engine/Random.h"

namespace Lumora::GameFramework {
namespace {

engine::RandomSource& SharedRandom() {
  static engine::RandomSource random(
      static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return random;
}

}  // namespace

void TileSprite::Transfer(engine::Serializer& s) {
  s.Field("m_Sprite", m_Sprite);
  s.Field("m_Mask", m_Mask);
}

void TileRule::Transfer(engine::Serializer& s) {
  s.Field("DirectArrow", DirectArrow);
  s.Field("DirectEmpty", DirectEmpty);
  s.Field("m_Sprites", m_Sprites);
}

// Directions in neither mask are ignored. With DirectArrow 2 and DirectEmpty 8, value 18 matches,
// but 10 fails because west is water.
bool TileRule::Matches(int32_t value) const {
  for (Direct d : kDirections) {
    if ((DirectArrow & d) != 0 && (value & d) == 0) return false;
    if ((DirectEmpty & d) != 0 && (value & d) != 0) return false;
  }
  return true;
}

const TileSprite* TileRule::GetTileSprite(int32_t index) const {
  const int32_t count = static_cast<int32_t>(m_Sprites.size());
  if (count == 0) return nullptr;
  if (index == -1) {
    // A single entry uses up no random number, so only rules with several looks advance a seeded
    // sequence.
    index = count == 1 ? 0 : SharedRandom().Range(0, count);
  } else {
    index = std::clamp(index, 0, count - 1);
  }
  // The pointer leads into m_Sprites and holds only until that vector is changed.
  return &m_Sprites[static_cast<size_t>(index)];
}

engine::Sprite* TileRule::GetSprite(int32_t index) const {
  const TileSprite* entry = GetTileSprite(index);
  return entry ? entry->m_Sprite.Get() : nullptr;
}

bool TileRule::IsReplace(const engine::Sprite* current) const {
  if (!current || m_Sprites.empty()) return true;
  for (const TileSprite& entry : m_Sprites) {
    if (entry.m_Sprite.Get() == current) return false;
  }
  return true;
}

void TileRule::SeedRandom(uint32_t seed) { SharedRandom().InitState(seed); }

}  // namespace Lumora::GameFramework
