// The building the player drags over the world map: every late frame its
// cell (the integer parts of its local x and z) drives the building preview,
// and IsValid tells the scripts whether it may stand there. While a finger
// drags it the preview keeps the placeable colour.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class TerritoryManager;

class TerritoryBuilding : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TerritoryBuilding"; }

  bool InDrag = false;
  bool IsPositionValid = true;
  bool IsValid = false;

  // The next late frame always refreshes.
  void Init(uint8_t buildingType, bool showPlaceable);
  void UpdatePosition(int32_t x, int32_t z);
  bool HasManager() const { return m_manager.Get() != nullptr; }

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  uint8_t m_buildingType = 0;
  bool m_showPlaceable = false;
  bool m_hasPosition = false;
  int32_t m_lastPosition[2] = {INT_MIN, INT_MIN};
  engine::Ref<TerritoryManager> m_manager;
};

}  // namespace Lumora::GameFramework
