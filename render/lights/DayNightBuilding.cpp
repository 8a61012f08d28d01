#include "render/lights/DayNightBuilding.h"

#include "engine/Serializer.h"

namespace Lumora::GameFramework {

void DayNightBuilding::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Lights", Lights);
}

void DayNightBuilding::SetEnableLightOn(bool enable, bool immediate) {
  for (const auto& ref : Lights) {
    if (DayNightLighting* l = ref.Get()) l->SetEnableLightOn(enable, immediate);
  }
}

void DayNightBuilding::SetLightOn(bool on, bool immediate) {
  for (const auto& ref : Lights) {
    if (DayNightLighting* l = ref.Get()) l->SetLightOn(on, immediate);
  }
}

}  // namespace Lumora::GameFramework
