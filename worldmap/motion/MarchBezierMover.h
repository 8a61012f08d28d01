// MarchBezierMover: moves a march (a scene object) along a named curve of a
// curve asset, placed at an origin the scripts pass; rescales the object at
// anchors that ask for it and calls the scripts' finish callback when the
// march ends. The asset (Init) and the curve's name (StartMoving) may come in
// either order: whichever completes the pair starts the march. Times are the
// engine's real time and unscaled frame time. The derived movers decide how
// the object travels. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "worldmap/motion/BezierCurve.h"
#include "worldmap/motion/BezierCurveConfig.h"

namespace engine {
class Transform;
}

namespace Lumora::GameFramework {

class MarchBezierMover : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MarchBezierMover"; }

  // Keeps the asset when it is loaded from the same path; otherwise forgets
  // the curve and the asset and loads the asset at path (packaged data,
  // normal priority). Of two loads in flight only the last one's asset is taken.
  void Init(const std::string& bezierCurveConfigPath, bool isAsyncLoad, std::function<void()> onMoveFinished);
  void StartMoving(const std::string& bezierCurveName, float bezierInitialX, float bezierInitialY,
                   float bezierInitialZ);
  // The object stays where it is.
  void StopMoving() { _isMoving = false; }
  // Restores the scale from StartMoving, stops, then calls the finish
  // callback (which stays set for later marches).
  void FinishMoving();

  bool IsMoving() const { return _isMoving; }
  const std::shared_ptr<BezierCurve>& Curve() const { return _bezierCurve; }

  // The mover's state, in the order the asset tools list it; the test
  // component writes the asset and the callback directly.
  engine::Ref<BezierCurveConfig> _bezierCurveConfig;
  std::string _bezierCurveConfigPath;
  std::string _bezierCurveName;
  engine::Transform* _cacheTransform = nullptr;
  std::shared_ptr<BezierCurve> _bezierCurve;  // shared read-only with the asset
  std::function<void()> _onMoveFinished;
  int32_t _lastCurveIndex = 0;
  int32_t _lastAnchorIndex = 0;
  engine::Vector3 _bezierInitialPos;
  engine::Vector3 _movingDirection;
  float _startMovingTime = 0.0f;
  bool _isMoving = false;
  engine::Vector3 _defaultScale{1.0f, 1.0f, 1.0f};
  engine::Vector3 _currentScale{1.0f, 1.0f, 1.0f};
  engine::Vector3 _targetScale{1.0f, 1.0f, 1.0f};
  float _scalingDuration = 0.0f;
  float _scalingTime = 0.0f;
  bool _isScaling = false;

 protected:
  void Awake() override;
  void Update() override;

  virtual void OnAwake() {}
  virtual void OnUpdate() {}
  // Places the object at curve point 0 and loads that anchor's rescale.
  virtual void OnBezierCurveReadied(BezierCurve& bezierCurve);

  void InitBezierCurve(const std::string& name);
  // At curve point i (plus the origin), facing the chord to point i + 1;
  // returns the point's anchor.
  int SetPositionAndOrientationOnCurve(BezierCurve& curve, int curveIndex);
  void SetScaleParams(const BezierCurve& curve, int anchorIndex);
  void UpdateScale(float deltaTime);
  void HandleAnchorIndexChange(int anchorIndex);
  // Turns the object to look along dir; a zero dir keeps its facing.
  void Face(const engine::Vector3& dir);
  static float Now();

 private:
  void OnConfigLoaded(engine::DataAsset* asset);
  engine::Lifetime m_load;
};

}  // namespace Lumora::GameFramework
