// UIScaleRoundColor: animates a UI element's scale, rotation and image
// colour by curves over the time since it was enabled, on the fixed step.
#pragma once

#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class UIScaleRoundColor : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UIScaleRoundColor"; }
  void Transfer(engine::Serializer& s) override;

  // One fixed step: the timer moves on and the curves are read at it.
  void FixedUpdate();

  engine::AnimationCurve _Scale;
  engine::Vector3 RotationSpeed = engine::Vector3(0.0f, 0.0f, 5.0f);
  engine::AnimationCurve _Color;
  bool ZRotaion = false;
  engine::AnimationCurve _RotateZ;
  engine::Ref<engine::RectTransform> Scale;
  engine::Ref<engine::Image> _Image;
  engine::Vector3 ScaleOne = engine::Vector3::One();
  bool ScaleXY = false;
  engine::AnimationCurve _ScaleX;
  engine::AnimationCurve _ScaleY;
  bool ColorRGBA = false;
  engine::Color ColorStar = engine::Color::White();
  engine::Color ColorEnd = engine::Color::White();
  float timer = 0.0f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int m_fixedStepId = 0;
};
