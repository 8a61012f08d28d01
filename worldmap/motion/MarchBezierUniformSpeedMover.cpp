#include "worldmap/motion/MarchBezierUniformSpeedMover.h"

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void MarchBezierUniformSpeedMover::StartMoving(const std::string& bezierCurveName, float movedProportion,
                                               float remainingMovingTime, float bezierInitialX, float bezierInitialY,
                                               float bezierInitialZ) {
  _movedProportion = movedProportion;
  _remainingMovingTime = remainingMovingTime;
  MarchBezierMover::StartMoving(bezierCurveName, bezierInitialX, bezierInitialY, bezierInitialZ);
}

void MarchBezierUniformSpeedMover::OnUpdate() {
  // The finish callback is the scripts' and may destroy this mover.
  const engine::Ref<MarchBezierUniformSpeedMover> self(this);
  const int anchor = UpdatePosition();
  // A march that ended this frame keeps the scale FinishMoving restored.
  if (!self || !_isMoving) return;
  HandleAnchorIndexChange(anchor);
  UpdateScale(engine::Time::UnscaledDeltaTime());
}

int MarchBezierUniformSpeedMover::UpdatePosition() {
  // No time left means arrival, also at the very instant of the start.
  const float progress =
      _remainingMovingTime > 0.0f ? (Now() - _startMovingTime) / _remainingMovingTime : 1.0f;
  const float ratio = engine::Mathf::Clamp01(_movedProportion + (1.0f - _movedProportion) * progress);
  const BezierCurve::CurvePoint p = _bezierCurve->GetCurvePointRatio(_lastCurveIndex, ratio);
  const engine::Vector3 target = p.Position + _bezierInitialPos;
  Face(target - _cacheTransform->LocalPosition());
  _cacheTransform->SetLocalPosition(target);
  if (ratio >= 1.0f) FinishMoving();
  return p.AnchorIndex;
}

}  // namespace Lumora::GameFramework
