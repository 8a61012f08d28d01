#include "worldmap/territory/TerritoryBomb.h"

#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "worldmap/territory/TerritoryManager.h"
#include "worldmap/world/WorldMapController.h"

namespace Lumora::GameFramework {

void TerritoryBomb::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  int32_t type = buildType;
  s.Field("buildType", type);
  buildType = static_cast<uint8_t>(type);
}

void TerritoryBomb::OnEnable() {
  if (!m_manager.Get() && WorldMapController::Instance) m_manager = WorldMapController::Instance->config.TerritoryMgr;
  // A cell no position truncates to: the first late frame refreshes wherever it stands.
  m_lastPosition[0] = INT_MIN;
  m_lastPosition[1] = INT_MIN;
  if (TerritoryManager* m = m_manager.Get()) m->CreateDynamicBuilding(buildType, false);
}

void TerritoryBomb::LateUpdate() {
  TerritoryManager* m = m_manager.Get();
  if (!m) return;
  const engine::Vector3 p = transform()->LocalPosition();
  const auto x = static_cast<int32_t>(p.x), z = static_cast<int32_t>(p.z);
  if (x == m_lastPosition[0] && z == m_lastPosition[1]) return;
  m->RefreshDynamicInner(x, z);
  m_lastPosition[0] = x;
  m_lastPosition[1] = z;
}

void TerritoryBomb::OnDisable() {
  if (TerritoryManager* m = m_manager.Get()) m->DeleteDynamicBuilding();
}

}  // namespace Lumora::GameFramework
