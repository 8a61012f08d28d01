// VisualEffectController: one playback speed for every particle system of
// its object's hierarchy and for the states of its legacy animation.
#pragma once

#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/ParticleSystem.h"

namespace Lumora::GameFramework {

class VisualEffectController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "VisualEffectController"; }
  void Transfer(engine::Serializer& s) override;

  float Speed() const { return speed; }
  // A value approximately equal to the current one changes nothing.
  void SetSpeed(float value);

  float speed = 1.0f;
  engine::Ref<engine::Animation> anim;
  std::vector<engine::Ref<engine::ParticleSystem>> particles;

 protected:
  void Awake() override;
};

}  // namespace Lumora::GameFramework
