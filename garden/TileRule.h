// TileRule: one water auto-tiling rule: the neighbours that must be water
// (DirectArrow), those that must not (DirectEmpty) and the interchangeable
// looks (TileSprite) of a tile the rule stands for. Neighbour bits are the
// Direct flags; rows grow to the north, columns to the east. A bit in both
// masks can never be satisfied. Every rule draws its random look from one
// shared generator (SeedRandom makes the draws repeatable). Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/Serializer.h"
#include "engine/Sprite.h"

namespace Lumora::GameFramework {

// One look of a rule: the sprite shown and the sprite naming the water mask
// (may be empty).
struct TileSprite {
  TileSprite() = default;
  explicit TileSprite(engine::Sprite* sprite) : m_Sprite(sprite) {}
  engine::Ref<engine::Sprite> m_Sprite;
  engine::Ref<engine::Sprite> m_Mask;
  void Transfer(engine::Serializer& s);
};

class TileRule {
 public:
  enum Direct : int32_t {
    Center = 0,
    North_West = 1,
    North = 2,
    North_East = 4,
    West = 8,
    East = 16,
    South_West = 32,
    South = 64,
    South_East = 128,
  };
  // The eight directions in the order every walk takes: NW, N, NE, W, E, SW, S, SE.
  static constexpr Direct kDirections[8] = {North_West, North, North_East, West, East, South_West, South, South_East};

  int32_t DirectArrow = 0;
  int32_t DirectEmpty = 0;
  std::vector<TileSprite> m_Sprites;

  // Every required bit set and every forbidden bit clear in the value.
  bool Matches(int32_t value) const;
  // -1: any entry (a draw when there are several); other indexes clamped.
  // Null when the rule has no entries.
  const TileSprite* GetTileSprite(int32_t index) const;
  engine::Sprite* GetSprite(int32_t index) const;
  // Whether a renderer showing `current` should take a new look: true for
  // nothing shown or a rule without entries, false when one of the entries
  // shows exactly `current`.
  bool IsReplace(const engine::Sprite* current) const;

  // The shared generator, seeded from the clock on first use.
  static void SeedRandom(uint32_t seed);

  void Transfer(engine::Serializer& s);
};

}  // namespace Lumora::GameFramework
