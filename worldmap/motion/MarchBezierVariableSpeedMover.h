// MarchBezierVariableSpeedMover: a base speed scaled by the speed factor of
// the curve's anchors, walking the curve's polyline chord by chord (a chord
// takes the factor of the anchor of the point it ends at; a frame's distance
// uses the factor valid at its start). A curve that arrives after the march
// has been under way is caught up by simulation in fixed steps, at most
// kMaxCatchUpSteps of them.
#pragma once

#include "worldmap/motion/MarchBezierMover.h"

namespace Lumora::GameFramework {

class MarchBezierVariableSpeedMover : public MarchBezierMover {
 public:
  std::string TypeName() const override { return "MarchBezierVariableSpeedMover"; }
  using MarchBezierMover::StartMoving;
  void StartMoving(const std::string& bezierCurveName, float moveSpeed, float elapsedMovingTime, float bezierInitialX,
                   float bezierInitialY, float bezierInitialZ);

  static constexpr float kDefaultFixDeltaTime = 0.033f;
  // Shorter catch-up steps (or none) are taken as the default.
  static constexpr float kMinFixDeltaTime = 1e-4f;
  // The most steps of a catch-up (18 minutes at the default step); a longer
  // one is caught up in as many longer steps.
  static constexpr int kMaxCatchUpSteps = 1 << 15;

  float _fixDeltaTime = kDefaultFixDeltaTime;  // the catch-up step, seconds
  float _elapsedMovingTime = 0.0f;
  float _moveSpeed = 0.0f;  // units per second
  float _moveSpeedMultiplier = 1.0f;
  float _nextLineSegmentRemainingLength = 0.0f;

 protected:
  void OnUpdate() override;
  void OnBezierCurveReadied(BezierCurve& bezierCurve) override;

 private:
  int UpdatePosition(float deltaTime);
};

}  // namespace Lumora::GameFramework
