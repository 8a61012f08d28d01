// SimpleBezierCurveController: moves its object along a SimpleBezierCurve
// over a duration (given, or the curve's length over an average speed),
// eased, after a start delay, with loops and ping-pong, optionally turned
// along the path (3D look rotation or a 2D angle in the xy plane) and scaled
// along it. Path points may come from reference objects (the curve then is
// in world space for good) and control points from per-segment rules.
//
// Per frame, while auto-running, it advances by the frame time times
// SpeedScale. An advance that outlasts the delay moves by the overshoot at
// once; a pass that ends inside an advance starts the next pass with the
// remainder in the same call, at most kMaxWrapsPerFrame passes a call (the
// time past them is dropped). The end stops the controller and calls the end
// callback (Lua), which it keeps; the callback may destroy the controller.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/FixedStep.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "fx/motion/SimpleBezierCurve.h"
#include "luabind/LuaFunction.h"

namespace Lumora::GameFramework {

class SimpleBezierCurveScaleSettings {
 public:
  // Index 0: m_FirstScale; k >= 1: entry k - 1 when present.
  bool TryGetScaleSetting(int index, engine::Vector3& scale) const;
  engine::Vector3 GetScaleSettingOrDefault(int index) const;
  // From the scale of path point index to that of index + 1, rate clamped to 0..1.
  engine::Vector3 EvaluateScale(int index, float rate) const;

  std::vector<engine::Vector3> m_ScaleSettings;
  engine::Vector3 m_FirstScale = engine::Vector3::One();
};

class SimpleBezierCurveTransformReferenceSettings {
 public:
  std::vector<engine::Ref<engine::Transform>>& GetTransformReferences() { return m_TransformReferences; }
  std::vector<engine::Ref<engine::Transform>> m_TransformReferences;
};

class SimpleBezierCurveDynamicSegment {
 public:
  engine::Vector3 CalculateControlPoint1(const engine::Vector3& p1, const engine::Vector3& p2) const {
    return EvaluateControlPoint(p1, p2, c1Ratio, c1Offset);
  }
  engine::Vector3 CalculateControlPoint2(const engine::Vector3& p1, const engine::Vector3& p2) const {
    return EvaluateControlPoint(p1, p2, c2Ratio, c2Offset);
  }
  // p1 + ratio * (p2 - p1) + offset, component by component.
  static engine::Vector3 EvaluateControlPoint(const engine::Vector3& p1, const engine::Vector3& p2,
                                              const engine::Vector3& ratio, const engine::Vector3& offset);

  engine::Vector3 c1Ratio = engine::Vector3::Zero();
  engine::Vector3 c1Offset = engine::Vector3::Zero();
  engine::Vector3 c2Ratio = engine::Vector3::One();
  engine::Vector3 c2Offset = engine::Vector3::Zero();
  bool isEnable = true;
};

class SimpleBezierCurveDynamicSegmentSettings {
 public:
  std::vector<SimpleBezierCurveDynamicSegment>& GetDynamicSegments() { return m_DynamicSegments; }
  std::vector<SimpleBezierCurveDynamicSegment> m_DynamicSegments;
};

class SimpleBezierCurveController : public engine::Behaviour {
 public:
  enum class RotateMode : int32_t { None = 0, Rotate3D = 1, Rotate2D = 2 };
  static constexpr float MIN_POSITION_DELTA_SQR = 1e-8f;
  // Shorter durations (a template's 1e-10) end as a duration of 0 does: the
  // elapsed time would never wrap in float.
  static constexpr float kMinDuration = 1e-4f;
  // Wraps a frame takes at most, as the engine's fixed steps; past them the
  // time is dropped to what is left of a pass.
  static constexpr int kMaxWrapsPerFrame = engine::FixedStep::kMaxStepsPerFrame;

  std::string TypeName() const override { return "SimpleBezierCurveController"; }

  SimpleBezierCurve* Curve() const { return m_Curve.get(); }
  float Duration() const { return m_Duration; }
  float SpeedScale() const { return m_SpeedScale; }
  void SetSpeedScale(float scale) { m_SpeedScale = scale; }

  void StartAnimation(bool isAutoRunning);
  void StopAnimation() { m_AutoRunning = false; }
  void SetOnAnimationEnd(std::shared_ptr<LuaFunction> luaFunction) { m_OnAnimationEnd = std::move(luaFunction); }
  void Refresh();
  // True exactly when the animation ended in this call (then the controller
  // may be gone: the end callback ran last).
  bool UpdateAnimation(float elapsedTime);
  void EvaluateAndUpdate(float t);
  void EvaluateAndUpdateTime(float time) { EvaluateAndUpdate(Quotient(time)); }
  float Ease(float t) const;
  // The eased position at t; without a curve, the object's current position.
  engine::Vector3 Evaluate(float t) const;
  engine::Vector3 EvaluateTime(float time) const { return Evaluate(Quotient(time)); }
  engine::Vector3 EvaluateScale(float t) const;
  engine::Vector3 EvaluateScaleTime(float time) const { return EvaluateScale(Quotient(time)); }
  void ResetRotation();
  // Mirrors the dynamic control points (x of both offsets) for right-to-left
  // layouts; they apply from the next refresh.
  void Flip();

  bool IsAutoRunning() const { return m_AutoRunning; }
  bool IsPingPongReversePhase() const { return m_IsPingPongReversePhase; }
  int LoopTimes() const { return m_LoopTimes; }
  float ElapsedTime() const { return m_ElapsedTime; }

  std::unique_ptr<SimpleBezierCurve> m_Curve = std::make_unique<SimpleBezierCurve>();
  bool m_IsDynamicCurve = false;
  bool m_IsEnableControlPointRatio = false;  // an editor setting; nothing reads it at run time
  bool m_IsEnableTransformReference = false;
  std::unique_ptr<SimpleBezierCurveDynamicSegmentSettings> m_DynamicSegmentSettings =
      std::make_unique<SimpleBezierCurveDynamicSegmentSettings>();
  std::unique_ptr<SimpleBezierCurveScaleSettings> m_ScaleSettings = std::make_unique<SimpleBezierCurveScaleSettings>();
  std::unique_ptr<SimpleBezierCurveTransformReferenceSettings> m_TransformReferenceSettings =
      std::make_unique<SimpleBezierCurveTransformReferenceSettings>();
  engine::Vector3 m_FirstEulerAngles = engine::Vector3::Zero();
  bool m_UseAverageSpeed = true;
  float m_DurationParam = 1.0f;
  float m_Duration = 1.0f;
  bool m_IsLocalTransform = false;
  RotateMode m_RotateMode = RotateMode::None;
  bool m_IsEnableScale = false;
  bool m_IsEnableGlobalScaleCurve = false;
  engine::AnimationCurve m_GlobalScaleCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
  bool m_AutoPlayOnEnable = true;
  float m_AutoPlayDelay = 0.0f;
  int m_LoopCount = 1;
  bool m_IsPingPong = false;
  int m_TweenType = 1;
  engine::AnimationCurve m_AnimationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float m_TweenOvershoot = 1.0f;
  float m_TweenPeriod = 0.3f;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float Quotient(float time) const { return m_Duration > 0.0f ? time / m_Duration : 0.0f; }
  void UpdateTransformReference();
  void UpdateDynamicCurve();
  bool End();

  float m_SpeedScale = 1.0f;
  bool m_AutoRunning = false;
  float m_ElapsedTime = 0.0f;
  int m_LoopTimes = 0;
  float m_RemainDelayTime = 0.0f;
  std::shared_ptr<LuaFunction> m_OnAnimationEnd;
  bool m_IsPingPongReversePhase = false;
};

}  // namespace Lumora::GameFramework
