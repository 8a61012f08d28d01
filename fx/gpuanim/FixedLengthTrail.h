// FixedLengthTrail: caps the length of an engine trail after all updates of
// each frame by folding the points beyond maxLength (measured from the
// newest point) onto the point where the limit was reached; the segment that
// crosses the limit stays whole.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/TrailRenderer.h"

namespace Lumora::GameFramework {

class FixedLengthTrail : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "FixedLengthTrail"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::TrailRenderer> trailRenderer;
  float maxLength = 5.0f;
  int positionCount = 0;
  float trailLength = 0.0f;

 protected:
  void LateUpdate() override;
};

// Clears the trail whenever the component is disabled.
class TrailEffectClear : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TrailEffectClear"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::TrailRenderer> trailRenderer;

 protected:
  void Awake() override;
  void OnDisable() override;
};

}  // namespace Lumora::GameFramework
