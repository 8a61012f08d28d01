// A group of day/night lighting components that the scripts switch together.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "render/lights/DayNightLighting.h"

namespace Lumora::GameFramework {

class DayNightBuilding : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "DayNightBuilding"; }
  void Transfer(engine::Serializer& s) override;

  std::vector<engine::Ref<DayNightLighting>> Lights;

  void SetEnableLightOn(bool enable, bool immediate);
  void SetLightOn(bool on, bool immediate);
};

}  // namespace Lumora::GameFramework
