/*
 * Moves and scales the border lines and labels the four tiles next to the camera's. Refresh
 * remembers two tiles between calls: one from the camera root's world position, which places the
 * lines, and one from its local position, which picks the neighbours. It does nothing until Init
 * has supplied a setting with a positive width.
 */
#include "worldmap/world/WorldMaskManager.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "worldmap/core/MapSetting.h"
#include "worldmap/world/WorldMapController.h"

namespace Lumora::GameFramework {

namespace {

// Neighbour i of a tile: left, right, above, below.
constexpr int32_t kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

// Floor, not a plain cast, keeps tiles below zero distinct: with w = 100, x = -1 gives tile -1,
// where truncation would give 0. Callers must pass a positive w.
std::array<int32_t, 2> TileOf(const engine::Vector3& p, int32_t w) {
  const auto fw = static_cast<float>(w);
  return {static_cast<int32_t>(std::floor(p.x / fw)), static_cast<int32_t>(std::floor(p.z / fw))};
}

}  // namespace

void WorldMaskManager::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Lines", Lines);
  s.Field("Names", Names);
  s.Field("Flags", Flags);
}

// The first line's x and y scale are copied to the others and z follows the zoom, so size 10 gives
// z = 2. Without a first line nothing is scaled.
void WorldMaskManager::UpdateZoom(float size) {
  if (Lines.empty() || !Lines.front().Get()) return;
  const engine::Vector3 first = Lines.front()->LocalScale();
  const engine::Vector3 scale(first.x, first.y, size * 0.2f);
  for (const engine::Ref<engine::Transform>& line : Lines) {
    if (engine::Transform* t = line.Get()) t->SetLocalScale(scale);
  }
}

void WorldMaskManager::Refresh(const engine::Transform& cameraRoot, bool force) {
  if (!m_setting || m_setting->width <= 0) return;
  const int32_t w = m_setting->width;
  bool moved = force;
  if (!force) {
    const std::array<int32_t, 2> tile = TileOf(cameraRoot.Position(), w);
    if (tile != m_lastPos) {
      m_lastPos = tile;
      moved = true;
    }
  }
  // The border lines frame the kingdom under the camera.
  if (moved) {
    transform()->SetLocalPosition(
        engine::Vector3(static_cast<float>(w * m_lastPos[0]), 0.0f, static_cast<float>(w * m_lastPos[1])));
  }
  // A forced refresh relabels around the stored kingdom tile and leaves it unchanged.
  if (!force) {
    const std::array<int32_t, 2> kingdom = TileOf(cameraRoot.LocalPosition(), w);
    if (kingdom == m_lastKingdomPos) return;
    m_lastKingdomPos = kingdom;
  }
  WorldMapController* controller = WorldMapController::Instance;
  for (size_t i = 0; i < 4; ++i) {
    std::string name;
    std::string flag;
    if (controller) {
      controller->GetKingdomInfo(m_lastKingdomPos[0] + kNeighbours[i][0], m_lastKingdomPos[1] + kNeighbours[i][1], name,
                                 flag);
    }
    if (i < Names.size()) {
      if (TextEx* text = Names[i].Get()) text->SetText(name);
    }
    if (i < Flags.size()) {
      if (ImageEx* image = Flags[i].Get()) {
        // An empty flag, also the result without a controller, hides the image and keeps its old
        // sprite.
        image->gameObject()->SetActive(!flag.empty());
        if (!flag.empty()) image->SetSpriteName(flag);
      }
    }
  }
}

}  // namespace Lumora::GameFramework
