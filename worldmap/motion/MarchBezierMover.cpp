#include "worldmap/motion/MarchBezierMover.h"

#include <fmt/format.h>

#include <algorithm>

#include "assets/LoadModule.h"
#include "core/Debuger.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

using engine::Vector3;

float MarchBezierMover::Now() { return engine::Time::RealtimeSinceStartup(); }

void MarchBezierMover::Awake() {
  _cacheTransform = transform();
  OnAwake();
}

void MarchBezierMover::Update() {
  if (_isMoving && _bezierCurve) OnUpdate();
}

void MarchBezierMover::Init(const std::string& bezierCurveConfigPath, bool isAsyncLoad,
                            std::function<void()> onMoveFinished) {
  _onMoveFinished = std::move(onMoveFinished);
  if (_bezierCurveConfig.Get() && bezierCurveConfigPath == _bezierCurveConfigPath) return;
  _bezierCurve.reset();
  _bezierCurveConfig.Reset();
  _bezierCurveConfigPath = bezierCurveConfigPath;
  // A load still in flight for an earlier path is no longer wanted.
  m_load.Renew();
  LoadModule* loads = LoadModule::Instance();
  if (!loads) {
    Debuger::LogError(fmt::format("MarchBezierMover: no loading module for '{}'", bezierCurveConfigPath));
    return;
  }
  loads->LoadAsset<engine::DataAsset>(
      bezierCurveConfigPath, m_load.Guard([this](engine::DataAsset* asset) { OnConfigLoaded(asset); }), isAsyncLoad,
      LoadPriority::NORMAL, true);
}

void MarchBezierMover::OnConfigLoaded(engine::DataAsset* asset) {
  if (!asset) return;  // stays without a curve
  _bezierCurveConfig = BezierCurveConfig::FromDataAsset(asset);
  InitBezierCurve(_bezierCurveName);
}

void MarchBezierMover::StartMoving(const std::string& bezierCurveName, float bezierInitialX, float bezierInitialY,
                                   float bezierInitialZ) {
  _isMoving = true;
  _startMovingTime = Now();
  _bezierInitialPos = Vector3(bezierInitialX, bezierInitialY, bezierInitialZ);
  _isScaling = false;
  _defaultScale = _cacheTransform ? _cacheTransform->LocalScale() : transform()->LocalScale();
  _bezierCurveName = bezierCurveName;
  InitBezierCurve(bezierCurveName);
}

void MarchBezierMover::FinishMoving() {
  _isScaling = false;
  if (_cacheTransform) _cacheTransform->SetLocalScale(_defaultScale);
  _isMoving = false;
  if (_onMoveFinished) {
    auto callback = _onMoveFinished;  // may set a new one while it runs
    callback();
  }
}

void MarchBezierMover::InitBezierCurve(const std::string& name) {
  BezierCurveConfig* config = _bezierCurveConfig.Get();
  if (!config || name.empty()) return;
  std::shared_ptr<BezierCurve> curve = config->FindMainCurve(name);
  if (!curve) return;
  _bezierCurve = std::move(curve);
  OnBezierCurveReadied(*_bezierCurve);
}

void MarchBezierMover::OnBezierCurveReadied(BezierCurve& bezierCurve) {
  const int anchor = SetPositionAndOrientationOnCurve(bezierCurve, 0);
  _lastAnchorIndex = anchor;
  SetScaleParams(bezierCurve, anchor);
}

void MarchBezierMover::Face(const Vector3& dir) {
  if (dir.SqrMagnitude() < 1e-12f || !_cacheTransform) return;
  _cacheTransform->SetLocalRotation(engine::Quaternion::LookRotation(dir, Vector3::Up()));
}

int MarchBezierMover::SetPositionAndOrientationOnCurve(BezierCurve& curve, int curveIndex) {
  if (!curve.IsFlattened()) curve.Refresh();
  const int count = static_cast<int>(curve.CurvePoints().size());
  if (count == 0) return 0;
  curveIndex = std::clamp(curveIndex, 0, count - 1);
  const BezierCurve::CurvePoint& point = curve.GetCurvePoint(curveIndex);
  const Vector3 position = point.Position + _bezierInitialPos;
  Vector3 direction = _movingDirection;
  if (curveIndex + 1 < count) {
    direction = (curve.GetCurvePoint(curveIndex + 1).Position + _bezierInitialPos - position).Normalized();
  }
  if (_cacheTransform) _cacheTransform->SetLocalPosition(position);
  Face(direction);
  _movingDirection = direction;
  _lastCurveIndex = curveIndex;
  return point.AnchorIndex;
}

void MarchBezierMover::SetScaleParams(const BezierCurve& curve, int anchorIndex) {
  if (anchorIndex < 0 || anchorIndex >= curve.PointCount()) return;
  const BezierCurve::Point& anchor = curve.GetPoint(anchorIndex);
  if (!anchor.IsScaling) return;
  _currentScale = _cacheTransform ? _cacheTransform->LocalScale() : Vector3::One();
  _targetScale = anchor.Scale;
  _scalingDuration = anchor.ScalingDuration;
  _scalingTime = 0.0f;
  _isScaling = true;
}

void MarchBezierMover::UpdateScale(float deltaTime) {
  if (!_isScaling || !_cacheTransform) return;
  if (_scalingDuration <= 0.0f) {
    _cacheTransform->SetLocalScale(_targetScale);
    _currentScale = _targetScale;
    _isScaling = false;
    return;
  }
  _scalingTime += deltaTime;
  const float t = _scalingTime / _scalingDuration;
  _cacheTransform->SetLocalScale(_currentScale + (_targetScale - _currentScale) * engine::Mathf::Clamp01(t));
  if (t >= 1.0f) {
    _currentScale = _targetScale;
    _isScaling = false;
  }
}

void MarchBezierMover::HandleAnchorIndexChange(int anchorIndex) {
  if (anchorIndex == _lastAnchorIndex) return;
  _lastAnchorIndex = anchorIndex;
  if (_bezierCurve) SetScaleParams(*_bezierCurve, anchorIndex);
}

}  // namespace Lumora::GameFramework
