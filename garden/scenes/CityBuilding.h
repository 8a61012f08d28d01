// CityBuilding: a building marker of the city scene that snaps itself to the
// half-unit grid. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class CityBuilding : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "CityBuilding"; }
  void Transfer(engine::Serializer& s) override;

  int32_t BID() const { return m_bid; }
  void SetBID(int32_t id) { m_bid = id; }

  // Local x and z to multiples of 0.5 toward zero; y is kept.
  void FixPosition();
  static float SnapHalf(float v);

 private:
  int32_t m_bid = 0;
};

}  // namespace Lumora::GameFramework
