#include "worldmap/motion/MarchBezierVariableSpeedMover.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

using engine::Vector3;

void MarchBezierVariableSpeedMover::StartMoving(const std::string& bezierCurveName, float moveSpeed,
                                                float elapsedMovingTime, float bezierInitialX, float bezierInitialY,
                                                float bezierInitialZ) {
  _moveSpeed = moveSpeed;
  _elapsedMovingTime = elapsedMovingTime;
  MarchBezierMover::StartMoving(bezierCurveName, bezierInitialX, bezierInitialY, bezierInitialZ);
}

void MarchBezierVariableSpeedMover::OnUpdate() {
  const float dt = engine::Time::UnscaledDeltaTime();
  // The finish callback is the scripts' and may destroy this mover.
  const engine::Ref<MarchBezierVariableSpeedMover> self(this);
  const int anchor = UpdatePosition(dt);
  // A march that ended this frame keeps the scale FinishMoving restored.
  if (!self || !_isMoving) return;
  HandleAnchorIndexChange(anchor);
  UpdateScale(dt);
}

int MarchBezierVariableSpeedMover::UpdatePosition(float deltaTime) {
  float distance = _moveSpeed * _moveSpeedMultiplier * deltaTime;
  int anchor = _lastAnchorIndex;
  if (!(distance > 0.0f)) return anchor;
  BezierCurve& curve = *_bezierCurve;
  const int count = static_cast<int>(curve.CurvePoints().size());
  while (distance > 0.0f) {
    const float rem = _nextLineSegmentRemainingLength;
    if (distance < rem) {
      _cacheTransform->SetLocalPosition(_cacheTransform->LocalPosition() + _movingDirection * distance);
      _nextLineSegmentRemainingLength = rem - distance;
      break;
    }
    _cacheTransform->SetLocalPosition(_cacheTransform->LocalPosition() + _movingDirection * rem);
    Face(_movingDirection);
    distance -= rem;
    _lastCurveIndex += 1;
    if (_lastCurveIndex >= count) {
      FinishMoving();
      return anchor;
    }
    const BezierCurve::CurvePoint& p = curve.GetCurvePoint(_lastCurveIndex);
    anchor = p.AnchorIndex;
    const Vector3 chord = p.Position + _bezierInitialPos - _cacheTransform->LocalPosition();
    _movingDirection = chord.Normalized();
    _nextLineSegmentRemainingLength = chord.Magnitude();
    if (p.AnchorIndex >= 0 && p.AnchorIndex < curve.PointCount()) {
      _moveSpeedMultiplier = curve.GetPoint(p.AnchorIndex).Speed;
    }
  }
  return anchor;
}

void MarchBezierVariableSpeedMover::OnBezierCurveReadied(BezierCurve& bezierCurve) {
  if (!bezierCurve.IsFlattened()) bezierCurve.Refresh();
  float elapsed = _elapsedMovingTime + (Now() - _startMovingTime);
  const auto firstSpeed = [&bezierCurve] { return bezierCurve.PointCount() > 0 ? bezierCurve.GetPoint(0).Speed : 1.0f; };
  if (elapsed <= 0.0f) {
    MarchBezierMover::OnBezierCurveReadied(bezierCurve);
    _nextLineSegmentRemainingLength = 0.0f;
    _moveSpeedMultiplier = firstSpeed();
    return;
  }
  const int segments = bezierCurve.SegmentCount();
  int k = 0;
  for (; k < segments; ++k) {
    _moveSpeedMultiplier = bezierCurve.GetPoint(3 * k).Speed;
    const float travel = bezierCurve.GetSegmentLength(k) / (_moveSpeed * _moveSpeedMultiplier);
    if (!(elapsed > travel)) break;
    elapsed -= travel;
  }
  if (k < segments) {
    int begin = 0;
    int end = 0;
    bezierCurve.GetSegmentRange(k, begin, end);
    const int anchor = SetPositionAndOrientationOnCurve(bezierCurve, begin);
    _nextLineSegmentRemainingLength = 0.0f;
    _lastAnchorIndex = anchor;
    SetScaleParams(bezierCurve, anchor);
    if (!std::isfinite(elapsed)) return;
    // A step under the minimum is taken as none given, and a catch-up longer
    // than kMaxCatchUpSteps steps takes longer steps: 1e-10 s, or 0.033 s
    // off 1e7 s, never shrank the time in float.
    const float given = _fixDeltaTime >= kMinFixDeltaTime ? _fixDeltaTime : kDefaultFixDeltaTime;
    const float step = std::max(given, elapsed / static_cast<float>(kMaxCatchUpSteps));
    // An end inside the catch-up calls the finish callback, which may destroy this mover.
    const engine::Ref<MarchBezierVariableSpeedMover> self(this);
    while (elapsed > 0.0f && _isMoving) {
      const float dt = elapsed < step ? elapsed : step;
      const int reached = UpdatePosition(dt);
      if (!self || !_isMoving) break;
      HandleAnchorIndexChange(reached);
      UpdateScale(dt);
      elapsed -= dt;
    }
    return;
  }
  // Past the whole travel: at the end, facing along the last chord.
  const auto& points = bezierCurve.CurvePoints();
  if (!points.empty()) {
    const int last = static_cast<int>(points.size()) - 1;
    _lastCurveIndex = last;
    const Vector3 end = points[static_cast<size_t>(last)].Position + _bezierInitialPos;
    _cacheTransform->SetLocalPosition(end);
    if (last > 0) {
      _movingDirection = (points[static_cast<size_t>(last)].Position - points[static_cast<size_t>(last - 1)].Position)
                             .Normalized();
      Face(_movingDirection);
    }
  }
  FinishMoving();
}

}  // namespace Lumora::GameFramework
