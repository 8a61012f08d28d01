// ShadowTransformController: holds a blob-shadow object at a fixed world
// height under a moving target (the own parent by default) and shrinks it
// as the target rises, to nothing at maxHeight (0 or less: no scaling).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Transform.h"

class ShadowTransformController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ShadowTransformController"; }
  void Transfer(engine::Serializer& s) override;

  // clamp((maxHeight - h) / maxHeight, 0, 1).
  static float ScaleAt(float maxHeight, float height);

  float keepPosY = 0.0f;
  engine::Ref<engine::Transform> target;
  bool isTargetLocal = false;
  float maxHeight = 5.0f;

 protected:
  void Awake() override;
  void LateUpdate() override;
};
