#include "worldmap/motion/BezierFlyerStep.h"

#include "core/MathUtils.h"
#include "engine/Quaternion.h"
#include "engine/Serializer.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

void BezierFlyerStep::Transfer(engine::Serializer& s) {
  BezierFlyer::Transfer(s);
  s.Field("RotateTime", RotateTime);
}

bool BezierFlyerStep::SetCurveName(const std::string& curveName, float ratio) {
  m_ended = false;
  m_turning = false;
  if (!BezierFlyer::SetCurveName(curveName, ratio)) return false;
  // The first update heads for the next curve point.
  m_length = 0.0f;
  return true;
}

void BezierFlyerStep::DoUpdate() {
  if (!m_curve || m_ended) return;
  const int count = static_cast<int>(m_curve->CurvePoints().size());
  if (count == 0) return;
  engine::Transform* root = RootTransform();
  float step = Speed * m_speedFactor * engine::Time::DeltaTime();
  // Chords of zero length move nothing: a curve of one repeated point would
  // otherwise loop for ever. Nor does a frame go round a loop more than once:
  // a step of 1e30 (or an endless one) never shrinks by a chord.
  int emptyChords = 0;
  int chords = 0;
  while (step > 0.0f) {
    if (step < m_length) {
      root->SetLocalPosition(root->LocalPosition() + m_direction * step);
      m_length -= step;
      break;
    }
    root->SetLocalPosition(root->LocalPosition() + m_direction * m_length);
    step -= m_length;
    emptyChords = m_length > 0.0f ? 0 : emptyChords + 1;
    if (emptyChords > count) break;
    if (++chords > count) {
      // The rest of the way is dropped; the next frame starts on the next chord.
      m_length = 0.0f;
      break;
    }
    ++m_curveIndex;
    if (m_curveIndex >= count) {
      if (!m_curve->Loop) {
        // Stays at the last point; the turn in progress stays where it is.
        m_curveIndex = count - 1;
        m_ended = true;
        return;
      }
      m_curveIndex = 0;
    }
    const BezierCurve::CurvePoint& p = m_curve->GetCurvePoint(m_curveIndex);
    SetCurvePoint(p);
    const engine::Vector3 chord = p.Position + m_initPosition - root->LocalPosition();
    m_length = chord.Magnitude();
    m_direction = chord.Normalized();
    if (m_direction.SqrMagnitude() == 0.0f) continue;
    m_rotateFrom = root->LocalEulerAngles();
    engine::Vector3 to = engine::Quaternion::LookRotation(m_direction).EulerAngles();
    to.z = p.Angle;
    to = MathUtils::ClosestRotate(m_rotateFrom, to);
    m_rotateDelta = to - m_rotateFrom;
    m_rotateStartTime = engine::Time::RealtimeSinceStartup();
    m_turning = true;
  }
  if (!m_turning) return;
  const float elapsed = engine::Time::RealtimeSinceStartup() - m_rotateStartTime;
  if (RotateTime <= 0.0f || elapsed >= RotateTime) {
    // The turn's last step lands on its end.
    root->SetLocalEulerAngles(m_rotateFrom + m_rotateDelta);
    m_turning = false;
    return;
  }
  root->SetLocalEulerAngles(m_rotateFrom + m_rotateDelta * (elapsed / RotateTime));
}

}  // namespace Lumora::GameFramework
