// The preview of one building: an R8 mask ("dynamic_mask") of the
// building's territory square that travels with it, showing the cells it
// would claim (or, while it moves over cells it may not stand on, filled
// solid with the cannot-place colour). Pixel (i, j) stands for kingdom cell
// (x - areaHalfSize + i, z - areaHalfSize + j) of the cell last shown.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Texture2D.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "worldmap/territory/TerritoryState.h"
#include "worldmap/world/WorldDataHelper.h"

namespace engine {
class MeshRenderer;
}

namespace Lumora::GameFramework {

class TerritoryManager;

class TerritoryDynamic : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TerritoryDynamic"; }

  // bid 0: a building not yet built. The texture is made again only when the area side changes.
  void Init(TerritoryManager* manager, uint8_t buildingType, int32_t kid, int64_t aid, uint32_t bid,
            TerritoryState state);
  void Resize(int32_t width);
  int32_t BuildingSize() const { return m_info.buildingSize; }
  uint8_t BuildingType() const { return m_buildingType; }
  bool IsIntact() const { return m_intact; }
  // The claimed cells of a building at (x, z) in `color`.
  void Refresh(int32_t x, int32_t z, uint8_t color);
  // The placeable colour over the own Active cells while the footprint is
  // on them, else the whole square in the cannot-place colour. Nothing before Init.
  void RefreshInner(int32_t x, int32_t z);

  engine::Texture2D* Mask() const { return m_mask.Get(); }
  bool IsInitialised() const { return m_manager != nullptr; }

 private:
  void MoveTo(int32_t x, int32_t z);
  bool OwnActive(int32_t x, int32_t z) const;

  TerritoryManager* m_manager = nullptr;
  WorldBuildingInfo m_info;
  int32_t m_kid = 0;
  int64_t m_aid = 0;
  uint32_t m_bid = 0;
  TerritoryState m_state = TerritoryState::Invalid;
  uint8_t m_buildingType = 0;
  engine::Ref<engine::Texture2D> m_mask;
  engine::Ref<engine::MeshRenderer> m_renderer;
  engine::MaterialPropertyBlock m_block;
  int32_t m_width = 0;
  bool m_intact = false;
};

}  // namespace Lumora::GameFramework
