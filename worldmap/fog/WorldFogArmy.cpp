/*
 * Each frame the marker's position becomes a range of chunks; when that range changes, newly
 * covered chunks lose their Army fog and Restore returns it to those left behind. The static set
 * of enabled armies lets Restore see what the others hold.
 */
#include "worldmap/fog/WorldFogArmy.h"

#include <algorithm>
#include <cmath>

#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "worldmap/world/WorldDataHelper.h"

namespace Lumora::GameFramework {

void WorldFogArmy::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Width", m_width);
}

// Floor and ceil take in partly covered chunks. For x = 12, width 10 and g = 5 the square spans 7
// to 17, giving 1 to 4, that is chunks 1, 2 and 3.
WorldFogArmy::ChunkRange WorldFogArmy::RangeOf(float x, float z, float width, int32_t g) {
  const float x0 = x - width / 2.0f, z0 = z - width / 2.0f;
  const auto gf = static_cast<float>(g);
  return {static_cast<int32_t>(std::floor(x0 / gf)), static_cast<int32_t>(std::floor(z0 / gf)),
          static_cast<int32_t>(std::ceil((x0 + width) / gf)), static_cast<int32_t>(std::ceil((z0 + width) / gf))};
}

void WorldFogArmy::OnEnable() {
  ms_army.insert(this);
  m_lastArea.reset();
}

void WorldFogArmy::OnDisable() {
  ms_army.erase(this);
  // With this set empty, Restore treats every held chunk as left.
  m_current.clear();
  Restore();
  m_last.clear();
}

void WorldFogArmy::LateUpdate() {
  const WorldData& data = WorldDataHelper::Data;
  const int32_t g = data.FogGridPreLine;
  if (g <= 0) return;
  const engine::Vector3 p = transform()->LocalPosition();
  const ChunkRange range = RangeOf(p.x, p.z, m_width, g);
  if (m_lastArea && *m_lastArea == range) return;
  m_lastArea = range;
  m_current.clear();
  const int32_t n = data.FogLineCount;
  // Clipping to the map keeps each id reversible as id % n and id / n.
  for (int32_t cz = std::max(range.zMin, 0); cz < std::min(range.zMax, n); ++cz) {
    for (int32_t cx = std::max(range.xMin, 0); cx < std::min(range.xMax, n); ++cx) {
      const int32_t id = cx + cz * n;
      m_current.insert(id);
      if (!m_last.contains(id)) WorldDataHelper::SetFog(cx, cz, false, FogLayer::Army, false);
    }
  }
  // Restore compares the old set with the new one, so the swap must come after it.
  Restore();
  std::swap(m_last, m_current);
}

// The chunks held before and no longer, that no other enabled army holds, get their fog back.
void WorldFogArmy::Restore() {
  const int32_t n = WorldDataHelper::Data.FogLineCount;
  if (n <= 0) return;
  for (int32_t id : m_last) {
    if (m_current.contains(id)) continue;
    bool held = false;
    for (const WorldFogArmy* other : ms_army) {
      if (other != this && other->m_last.contains(id)) {
        held = true;
        break;
      }
    }
    if (!held) WorldDataHelper::SetFog(id % n, id / n, true, FogLayer::Army, false);
  }
}

}  // namespace Lumora::GameFramework
