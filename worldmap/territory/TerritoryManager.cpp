#include "worldmap/territory/TerritoryManager.h"

#include <fmt/format.h>

namespace Lumora::GameFramework {

void TerritoryManager::Init(const MapSetting& /*setting*/, MapItemConfig& /*itemConfig*/) { Record("Init"); }

void TerritoryManager::Dispose() { Record("Dispose"); }

void TerritoryManager::UpdateZoom(float size) { Record(fmt::format("UpdateZoom {}", size)); }

void TerritoryManager::SetStateFillPriority(int32_t state, int32_t priority) {
  Record(fmt::format("SetStateFillPriority {} {}", state, priority));
}

void TerritoryManager::SetDataFieldSize(int32_t aCount, int32_t aid, int32_t gCount, int32_t buildingType,
                                        int32_t buildingCount, int32_t bid, int32_t x, int32_t z, int32_t state) {
  Record(fmt::format("SetDataFieldSize {} {} {} {} {} {} {} {} {}", aCount, aid, gCount, buildingType, buildingCount,
                     bid, x, z, state));
}

void TerritoryManager::SetTerritoryData(int32_t kid, int32_t cx, int32_t cz, std::span<const uint8_t> bytes) {
  Record(fmt::format("SetTerritoryData {} {} {} {}", kid, cx, cz, bytes.size()));
}

void TerritoryManager::AddBuilding(int32_t kid, int64_t aid, uint32_t bid, int32_t buildingType, int32_t state,
                                   int32_t x, int32_t z) {
  Record(fmt::format("AddBuilding {} {} {} {} {} {} {}", kid, aid, bid, buildingType, state, x, z));
}

void TerritoryManager::RemoveBuilding(int32_t kid, int32_t x, int32_t z) {
  Record(fmt::format("RemoveBuilding {} {} {}", kid, x, z));
}

void TerritoryManager::UpdateBuilding(int32_t kid, int32_t x, int32_t z, int32_t state) {
  Record(fmt::format("UpdateBuilding {} {} {} {}", kid, x, z, state));
}

void TerritoryManager::SelectBuilding(int32_t kid, int32_t x, int32_t z) {
  Record(fmt::format("SelectBuilding {} {} {}", kid, x, z));
}

void TerritoryManager::CreateDynamicBuilding(int32_t buildingType, bool showPlaceable) {
  Record(fmt::format("CreateDynamicBuilding {} {}", buildingType, showPlaceable));
}

void TerritoryManager::UpdateDynamicBuilding(int32_t x, int32_t z, int32_t state) {
  Record(fmt::format("UpdateDynamicBuilding {} {} {}", x, z, state));
}

void TerritoryManager::DeleteDynamicBuilding() { Record("DeleteDynamicBuilding"); }

void TerritoryManager::RefreshDynamicInner(int32_t x, int32_t z) {
  Record(fmt::format("RefreshDynamicInner {} {}", x, z));
}

bool TerritoryManager::IsDynamicIntact() {
  Record("IsDynamicIntact");
  return false;
}

bool TerritoryManager::InPlaceable(int32_t x, int32_t z) {
  Record(fmt::format("InPlaceable {} {}", x, z));
  return false;
}

int64_t TerritoryManager::GetAlliance(int32_t kid, int32_t x, int32_t z, int32_t& state) {
  Record(fmt::format("GetAlliance {} {} {}", kid, x, z));
  state = 0;
  return 0;
}

}  // namespace Lumora::GameFramework
