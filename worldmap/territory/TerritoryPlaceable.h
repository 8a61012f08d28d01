// The placeable area of the own alliance: an R8 mask ("placeable_mask", 16
// where a building of the chosen type may stand, else 0) around a centre
// cell, filled in one frame from the own Active buildings of the kingdom
// shown, widened by the placed type's margin and footprint.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class TerritoryManager;

class TerritoryPlaceable : public engine::Behaviour {
 public:
  struct BuildingPlaceableInfo {
    int32_t expand = 0;
    int32_t half = 0;
    int32_t width = 0;
  };

  std::string TypeName() const override { return "TerritoryPlaceable"; }
  void Transfer(engine::Serializer& s) override;

  // Leaves out the last widening step.
  bool disableModify = false;

  void Init(TerritoryManager* manager, int32_t kid, uint8_t buildingType);
  void SetDirty() { m_dirty = true; }
  void SetPosition(int32_t x, int32_t z);
  bool IsVisible() const { return m_visible; }
  void SetActive(bool active);
  // When dirty and visible: refills the mask (hides itself when its kingdom has no data).
  void Refresh();
  bool IsCanPut(int32_t x, int32_t z) const;

  // Cached by existingType | placedType << 16.
  BuildingPlaceableInfo GetPlaceableInfo(uint8_t existingType, uint8_t placedType);

  engine::Texture2D* Mask() const { return m_mask.Get(); }
  int32_t Width() const { return m_width; }
  bool IsDirty() const { return m_dirty; }
  int32_t OffsetX() const { return m_ox; }
  int32_t OffsetZ() const { return m_oz; }

 protected:
  void OnEnable() override;

 private:
  void FillBuilding(int32_t bx, int32_t bz, uint8_t type, int64_t aid);
  void Mark(int32_t i, int32_t j, int8_t mark);
  bool IsValidCell(int32_t x, int32_t z) const;
  void Spread(int8_t from, int32_t radius, int8_t mark);

  TerritoryManager* m_manager = nullptr;
  int32_t m_kid = 0;
  uint8_t m_buildingType = 0;
  engine::Ref<engine::Texture2D> m_mask;
  int32_t m_width = 0;
  int32_t m_halfWidth = 0;
  uint8_t m_color = 16;
  int32_t m_position[2] = {0, 0};
  engine::Vector3 m_localPosition;
  int32_t m_kx = 0, m_kz = 0, m_ox = 0, m_oz = 0;
  std::vector<int8_t> m_buffer;
  int32_t m_bufferWidth = 0;
  bool m_visible = false;
  bool m_dirty = false;
  std::unordered_map<int32_t, BuildingPlaceableInfo> m_buildingInfo;
  // The building being filled.
  int32_t m_gridWidth = 0, m_gridX = 0, m_gridZ = 0;
  int64_t m_gridAid = 0;
  std::vector<int32_t> m_sources;
};

}  // namespace Lumora::GameFramework
