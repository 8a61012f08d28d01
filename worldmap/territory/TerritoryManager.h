// The world map's territory: alliance areas, placement previews and their
// masks, driven by the world map controller, which forwards the scripts'
// territory calls here. For now it only records what it is asked (one text
// per call, in order) and answers with defaults; the territory code fills it in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class MapItemConfig;
class MapSetting;

class TerritoryManager : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TerritoryManager"; }

  void Init(const MapSetting& setting, MapItemConfig& itemConfig);
  void Dispose();
  // Every frame: counted, not recorded.
  void Refresh() { ++m_refreshCount; }
  void UpdateZoom(float size);

  void SetStateFillPriority(int32_t state, int32_t priority);
  void SetDataFieldSize(int32_t aCount, int32_t aid, int32_t gCount, int32_t buildingType, int32_t buildingCount,
                        int32_t bid, int32_t x, int32_t z, int32_t state);
  void SetTerritoryData(int32_t kid, int32_t cx, int32_t cz, std::span<const uint8_t> bytes);
  void AddBuilding(int32_t kid, int64_t aid, uint32_t bid, int32_t buildingType, int32_t state, int32_t x, int32_t z);
  void RemoveBuilding(int32_t kid, int32_t x, int32_t z);
  void UpdateBuilding(int32_t kid, int32_t x, int32_t z, int32_t state);
  void SelectBuilding(int32_t kid, int32_t x, int32_t z);
  void CreateDynamicBuilding(int32_t buildingType, bool showPlaceable);
  void UpdateDynamicBuilding(int32_t x, int32_t z, int32_t state);
  void DeleteDynamicBuilding();
  // RefreshInner of the dynamic building item.
  void RefreshDynamicInner(int32_t x, int32_t z);
  bool IsDynamicIntact();
  bool InPlaceable(int32_t x, int32_t z);
  // The alliance owning the kingdom cell (0: none) and the cell's territory state.
  int64_t GetAlliance(int32_t kid, int32_t x, int32_t z, int32_t& state);

  const std::vector<std::string>& Calls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }
  int32_t RefreshCount() const { return m_refreshCount; }

 private:
  void Record(std::string call) { m_calls.push_back(std::move(call)); }
  std::vector<std::string> m_calls;
  int32_t m_refreshCount = 0;
};

}  // namespace Lumora::GameFramework
