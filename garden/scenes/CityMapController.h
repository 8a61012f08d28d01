// CityMapController: the city scene's native facade for its fog. The fog
// template (FogPath) is instanced under the controller on the first visible
// InitFog and kept for the controller's life; a template that does not
// instance leaves no fog, and the next visible InitFog tries again.
// Main thread.
#pragma once

#include <string>

#include "engine/Component.h"
#include "garden/scenes/CityFog.h"

namespace Lumora::GameFramework {

class CityMapController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "CityMapController"; }
  void Transfer(engine::Serializer& s) override;

  void InitFog(bool visible);
  // Nothing while there is no fog.
  void SetFogDissolve();
  void SetFogBlink();

  CityFog* Fog() const { return m_fog.Get(); }

  std::string FogPath;

 private:
  engine::Ref<CityFog> m_fog;
};

}  // namespace Lumora::GameFramework
