#include "fx/motion/SimpleBezierCurveController.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TweenMath.h"

namespace Lumora::GameFramework {

using engine::Vector3;

// --- settings ----------------------------------------------------------------------

bool SimpleBezierCurveScaleSettings::TryGetScaleSetting(int index, Vector3& scale) const {
  if (index == 0) {
    scale = m_FirstScale;
    return true;
  }
  if (index >= 1 && index - 1 < static_cast<int>(m_ScaleSettings.size())) {
    scale = m_ScaleSettings[static_cast<size_t>(index - 1)];
    return true;
  }
  scale = Vector3::Zero();
  return false;
}

Vector3 SimpleBezierCurveScaleSettings::GetScaleSettingOrDefault(int index) const {
  Vector3 scale;
  return TryGetScaleSetting(index, scale) ? scale : Vector3::One();
}

Vector3 SimpleBezierCurveScaleSettings::EvaluateScale(int index, float rate) const {
  const float r = std::clamp(rate, 0.0f, 1.0f);
  const Vector3 a = GetScaleSettingOrDefault(index);
  const Vector3 b = GetScaleSettingOrDefault(index + 1);
  return Vector3(a.x + (b.x - a.x) * r, a.y + (b.y - a.y) * r, a.z + (b.z - a.z) * r);
}

Vector3 SimpleBezierCurveDynamicSegment::EvaluateControlPoint(const Vector3& p1, const Vector3& p2,
                                                              const Vector3& ratio, const Vector3& offset) {
  return Vector3(p1.x + ratio.x * (p2.x - p1.x) + offset.x, p1.y + ratio.y * (p2.y - p1.y) + offset.y,
                 p1.z + ratio.z * (p2.z - p1.z) + offset.z);
}

// --- the controller --------------------------------------------------------------------

void SimpleBezierCurveController::OnEnable() {
  if (m_AutoPlayOnEnable) StartAnimation(true);
}

void SimpleBezierCurveController::Update() {
  if (m_AutoRunning) UpdateAnimation(engine::Time::DeltaTime() * m_SpeedScale);
}

void SimpleBezierCurveController::StartAnimation(bool isAutoRunning) {
  m_AutoRunning = isAutoRunning;
  m_ElapsedTime = 0.0f;
  m_LoopTimes = 0;
  m_IsPingPongReversePhase = false;
  m_RemainDelayTime = m_AutoPlayDelay;
  Refresh();
  EvaluateAndUpdate(0.0f);
  ResetRotation();
}

void SimpleBezierCurveController::Refresh() {
  if (!m_Curve) return;
  UpdateTransformReference();
  UpdateDynamicCurve();
  m_Curve->Refresh();
  if (m_UseAverageSpeed) {
    m_Duration = m_DurationParam > 0.0f ? m_Curve->TotalLength() / m_DurationParam : 0.0f;
  } else {
    m_Duration = m_DurationParam;
  }
}

void SimpleBezierCurveController::UpdateTransformReference() {
  if (!m_IsEnableTransformReference || !m_TransformReferenceSettings) return;
  const auto& refs = m_TransformReferenceSettings->m_TransformReferences;
  if (refs.empty()) return;
  m_IsLocalTransform = false;  // reference points are world positions
  Vector3 current = transform()->Position();
  for (size_t i = 0; i < refs.size(); ++i) {
    // A missing reference repeats the one before it.
    if (const engine::Transform* t = refs[i].Get()) current = t->Position();
    m_Curve->SetPathPointAt(static_cast<int>(i), current);
  }
}

void SimpleBezierCurveController::UpdateDynamicCurve() {
  if (!m_IsDynamicCurve || !m_DynamicSegmentSettings) return;
  const auto& segments = m_DynamicSegmentSettings->m_DynamicSegments;
  for (size_t i = 0; i < segments.size(); ++i) {
    const SimpleBezierCurveDynamicSegment& seg = segments[i];
    if (!seg.isEnable) continue;
    const int index = static_cast<int>(i);
    const Vector3 p1 = m_Curve->GetPathPointOrDefaultAt(index);
    const Vector3 p2 = m_Curve->GetPathPointOrDefaultAt(index + 1);
    m_Curve->SetControlPointAt(index, seg.CalculateControlPoint1(p1, p2), seg.CalculateControlPoint2(p1, p2));
  }
}

float SimpleBezierCurveController::Ease(float t) const {
  return engine::TweenMath::EvaluateEase(m_TweenType, t, m_TweenOvershoot, m_TweenPeriod, &m_AnimationCurve);
}

Vector3 SimpleBezierCurveController::Evaluate(float t) const {
  if (!m_Curve) return m_IsLocalTransform ? transform()->LocalPosition() : transform()->Position();
  return m_Curve->Evaluate(Ease(t));
}

Vector3 SimpleBezierCurveController::EvaluateScale(float t) const {
  if (!m_Curve) return Vector3::One();
  if (m_IsEnableGlobalScaleCurve) {
    const float g = m_GlobalScaleCurve.Evaluate(t);
    return Vector3(g, g, g);
  }
  if (m_ScaleSettings) {
    const auto [index, rate] = m_Curve->EvaluateIndexAndRate(t);
    return m_ScaleSettings->EvaluateScale(index, rate);
  }
  return Vector3::One();
}

void SimpleBezierCurveController::EvaluateAndUpdate(float t) {
  if (!m_Curve) return;  // nothing to follow
  engine::Transform* tr = transform();
  const Vector3 q = Evaluate(t);
  const Vector3 current = m_IsLocalTransform ? tr->LocalPosition() : tr->Position();
  const Vector3 d = q - current;
  const bool moved = d.x * d.x + d.y * d.y + d.z * d.z > MIN_POSITION_DELTA_SQR;
  if (moved && m_RotateMode == RotateMode::Rotate3D) {
    const Vector3 up = m_IsLocalTransform ? tr->InverseTransformDirection(tr->Up()) : tr->Up();
    const engine::Quaternion look = engine::Quaternion::LookRotation(d, up);
    if (m_IsLocalTransform) {
      tr->SetLocalRotation(look);
    } else {
      tr->SetRotation(look);
    }
  } else if (moved && m_RotateMode == RotateMode::Rotate2D) {
    const float angle = std::atan2(d.y, d.x) * 57.29578f - 90.0f;
    const Vector3 euler(m_FirstEulerAngles.x, m_FirstEulerAngles.y, angle);
    if (m_IsLocalTransform) {
      tr->SetLocalEulerAngles(euler);
    } else {
      tr->SetEulerAngles(euler);
    }
  }
  if (m_IsLocalTransform) {
    tr->SetLocalPosition(q);
  } else {
    tr->SetPosition(q);
  }
  if (m_IsEnableScale || m_IsEnableGlobalScaleCurve) tr->SetLocalScale(EvaluateScale(t));
}

void SimpleBezierCurveController::ResetRotation() {
  if (m_RotateMode == RotateMode::None) return;
  if (m_IsLocalTransform) {
    transform()->SetLocalEulerAngles(m_FirstEulerAngles);
  } else {
    transform()->SetEulerAngles(m_FirstEulerAngles);
  }
}

void SimpleBezierCurveController::Flip() {
  if (!m_Curve || !m_IsDynamicCurve || !m_DynamicSegmentSettings) return;
  for (SimpleBezierCurveDynamicSegment& seg : m_DynamicSegmentSettings->m_DynamicSegments) {
    seg.c1Offset.x = -seg.c1Offset.x;
    seg.c2Offset.x = -seg.c2Offset.x;
  }
}

bool SimpleBezierCurveController::UpdateAnimation(float elapsedTime) {
  float elapsed = elapsedTime;
  if (m_RemainDelayTime > 0.0f) {
    m_RemainDelayTime -= elapsed;
    if (m_RemainDelayTime >= 0.0f) return false;
    elapsed = -m_RemainDelayTime;  // the overshoot moves at once
    m_RemainDelayTime = 0.0f;
  }
  // Not a number too: nothing would ever be reached.
  if (!(m_Duration >= kMinDuration)) return End();
  m_ElapsedTime += elapsed;
  for (int wraps = 0;;) {
    const float time = m_IsPingPongReversePhase ? m_Duration - m_ElapsedTime : m_ElapsedTime;
    EvaluateAndUpdateTime(std::clamp(time, 0.0f, m_Duration));
    if (m_ElapsedTime < m_Duration) return false;
    ++m_LoopTimes;
    if (m_LoopCount > 0 && m_LoopTimes >= m_LoopCount) return End();
    m_ElapsedTime -= m_Duration;
    if (m_IsPingPong) m_IsPingPongReversePhase = !m_IsPingPongReversePhase;
    if (!(m_ElapsedTime > 0.0f)) return false;
    if (++wraps == kMaxWrapsPerFrame && m_ElapsedTime >= m_Duration) {
      // The passes past them are neither run nor counted; 1e30 s would never wrap away.
      m_ElapsedTime = std::isfinite(m_ElapsedTime) ? std::fmod(m_ElapsedTime, m_Duration) : 0.0f;
    }
  }
}

bool SimpleBezierCurveController::End() {
  StopAnimation();
  if (IsLive(m_OnAnimationEnd)) {
    // The script may destroy the controller: the callback and the name are
    // held here, and nothing of the controller is touched after the call.
    const std::shared_ptr<LuaFunction> callback = m_OnAnimationEnd;
    const std::string owner = gameObject()->Name();
    try {
      callback->Call();
    } catch (const std::exception& e) {
      engine::Logger::Write(engine::LogType::Exception,
                            fmt::format("SimpleBezierCurveController on '{}': end callback: {}", owner, e.what()));
    }
  }
  return true;
}

}  // namespace Lumora::GameFramework
