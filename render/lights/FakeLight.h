// A fake point light: a colour, an intensity, a range and a priority that
// FakeLightManager publishes to scene shaders. Enabled lights are listed in
// FakeLightListManager.
#pragma once

#include <string>

#include "engine/Bounds.h"
#include "engine/Color.h"
#include "engine/Component.h"

namespace Lumora::FakeLight {

class FakeLight : public engine::Behaviour {
 public:
  enum class FakeLightType { Point = 0, Spot = 1 };

  std::string TypeName() const override { return "FakeLight"; }
  void Transfer(engine::Serializer& s) override;

  // Only hashed: both kinds light as points.
  FakeLightType lightType = FakeLightType::Point;
  engine::Color color = engine::Color::White();  // gamma space; alpha unused
  float intensity = 1.0f;
  float range = 10.0f;
  int priority = 100;  // lower values are served first

  // A box centred on the light with extents of its range.
  engine::Bounds bounds() const;
  // The scene-view sphere of its range, in its linear colour.
  void DrawGizmos() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Lumora::FakeLight
