#include "worldmap/territory/TerritoryBuilding.h"

#include "engine/Transform.h"
#include "worldmap/territory/TerritoryManager.h"
#include "worldmap/world/WorldMapController.h"

namespace Lumora::GameFramework {

void TerritoryBuilding::Init(uint8_t buildingType, bool showPlaceable) {
  m_buildingType = buildingType;
  m_showPlaceable = showPlaceable;
  m_hasPosition = false;
  m_lastPosition[0] = INT_MIN;
  m_lastPosition[1] = INT_MIN;
  m_manager = WorldMapController::Instance ? WorldMapController::Instance->config.TerritoryMgr
                                           : engine::Ref<TerritoryManager>();
  if (TerritoryManager* m = m_manager.Get()) m->CreateDynamicBuilding(buildingType, showPlaceable);
}

void TerritoryBuilding::LateUpdate() {
  if (!m_manager.Get()) return;
  const engine::Vector3 p = transform()->LocalPosition();
  const auto x = static_cast<int32_t>(p.x), z = static_cast<int32_t>(p.z);
  if (x == m_lastPosition[0] && z == m_lastPosition[1]) return;
  UpdatePosition(x, z);
  m_lastPosition[0] = x;
  m_lastPosition[1] = z;
}

void TerritoryBuilding::UpdatePosition(int32_t x, int32_t z) {
  TerritoryManager* m = m_manager.Get();
  if (!m) return;
  if (!m_hasPosition) {
    m_hasPosition = true;
    m->SetPlaceablePosition(x, z);
  }
  IsValid = IsPositionValid;
  if (m_showPlaceable) {
    const int32_t size = m->DynamicBuildingSize();
    for (int32_t j = 0; j < size && IsValid; ++j) {
      for (int32_t i = 0; i < size && IsValid; ++i) {
        if (!m->InPlaceable(x + i, z + j)) IsValid = false;
      }
    }
  }
  const TerritoryState state = IsValid || InDrag ? TerritoryState::Placeable : TerritoryState::CannotPlace;
  m->UpdateDynamicBuilding(x, z, static_cast<int32_t>(state));
}

void TerritoryBuilding::OnDisable() {
  if (TerritoryManager* m = m_manager.Get()) m->DeleteDynamicBuilding();
  m_manager = engine::Ref<TerritoryManager>();
}

}  // namespace Lumora::GameFramework
