// MarchBezierUniformSpeedMover: constant speed along the curve's length. The
// scripts give the share already covered and the seconds left; each frame
// the position follows from the real-time clock.
#pragma once

#include "worldmap/motion/MarchBezierMover.h"

namespace Lumora::GameFramework {

class MarchBezierUniformSpeedMover : public MarchBezierMover {
 public:
  std::string TypeName() const override { return "MarchBezierUniformSpeedMover"; }
  using MarchBezierMover::StartMoving;
  void StartMoving(const std::string& bezierCurveName, float movedProportion, float remainingMovingTime,
                   float bezierInitialX, float bezierInitialY, float bezierInitialZ);

  float _movedProportion = 0.0f;
  float _remainingMovingTime = 0.0f;

 protected:
  void OnUpdate() override;

 private:
  int UpdatePosition();
};

}  // namespace Lumora::GameFramework
