// RoundTripDirectionController: turns its object through a curve of yaw
// offsets in step with a round trip; its clock restarts on every start the
// mover raises (twice per trip).
#pragma once

#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Vector.h"
#include "fx/sprite/RoundTripCurvePosController.h"

namespace Lumora::GameFramework {

class RoundTripDirectionController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "RoundTripDirectionController"; }
  void Transfer(engine::Serializer& s) override;

  void OnRoundTripStart();
  void SetDirectionByAngle(float curvePoint);
  // The curve point of the current time (what the last frame turned by).
  float curvePoint() const { return m_curvePoint; }

  engine::Ref<RoundTripCurvePosController> controller;
  float dirOffsetAngleBase = 0.0f;
  engine::AnimationCurve dirOffsetCurve;
  float curveGoPoint = 0.5f;
  float curvePausePoint = 0.6f;
  float curveBackPoint = 1.0f;
  bool isValid = false;
  bool isPlaying = false;
  float goTime = 0.0f;
  float pauseTime = 0.0f;
  float backTime = 0.0f;
  engine::Vector3 startDir;
  float lapseTime = 0.0f;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int m_listener = 0;
  float m_curvePoint = 0.0f;
};

}  // namespace Lumora::GameFramework
