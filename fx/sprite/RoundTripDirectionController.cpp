/*
 * Turns the object's forward vector away from the flight direction by an angle read from a curve.
 * Awake registers a listener on the mover; each start it raises copies the trip's timings and
 * direction and rewinds the clock. Update then maps elapsed time to a curve point, which
 * SetDirectionByAngle turns into a rotation. Update does nothing until a start has set isPlaying.
 */
#include "fx/sprite/RoundTripDirectionController.h"

#include "core/CommonMath.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "fx/vfx/TrailResets.h"

namespace Lumora::GameFramework {

using engine::Vector3;

void RoundTripDirectionController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("controller", controller);
  s.Field("dirOffsetAngleBase", dirOffsetAngleBase);
  s.Field("dirOffsetCurve", dirOffsetCurve);
  s.Field("curveGoPoint", curveGoPoint);
  s.Field("curvePausePoint", curvePausePoint);
  s.Field("curveBackPoint", curveBackPoint);
}

void RoundTripDirectionController::Awake() {
  isValid = true;
  isPlaying = false;
  if (!controller.Get()) controller = gameObject()->GetComponent<RoundTripCurvePosController>();
  RoundTripCurvePosController* mover = controller.Get();
  if (!mover) {
    isValid = false;
    return;
  }
  engine::Ref<RoundTripDirectionController> self(this);
  m_listener = mover->AddStartListener([self] {
    if (RoundTripDirectionController* me = self.Get()) me->OnRoundTripStart();
  });
}

// isValid is false when Awake found no mover, so there is no listener to take off.
void RoundTripDirectionController::OnDestroy() {
  if (!isValid) return;
  if (RoundTripCurvePosController* mover = controller.Get()) mover->RemoveStartListener(m_listener);
}

void RoundTripDirectionController::OnRoundTripStart() {
  const RoundTripCurvePosController* mover = controller.Get();
  if (!mover) return;
  goTime = mover->GoTime();
  pauseTime = mover->pauseTime;
  backTime = mover->backTime;
  const Vector3 d = mover->targetPos - mover->startPos;
  const float m = d.Magnitude();
  // Endpoints that nearly coincide give a zero direction instead of a division by almost nothing.
  startDir = m < 1e-5f ? Vector3::Zero() : d / m;
  lapseTime = 0.0f;
  isPlaying = true;
}

void RoundTripDirectionController::Update() {
  if (TimeController::isGlobalPause || !isPlaying) return;
  lapseTime += engine::Time::DeltaTime() * TimeController::globalTimeScale;
  const float g = goTime, p = pauseTime, b = backTime;
  float c;
  // Tested first so the last frame lands exactly on curveBackPoint. With non-negative phases it
  // also keeps a zero backTime from reaching the division below.
  if (lapseTime >= g + p + b) {
    c = curveBackPoint;
    isPlaying = false;
  } else if (lapseTime > g + p) {
    // With phases 1, 0.5 and 2 and the default points, time 2.5 gives 0.6 + 1/2 * 0.4 = 0.8.
    c = curvePausePoint + (lapseTime - g - p) / b * (curveBackPoint - curvePausePoint);
  } else if (lapseTime > g) {
    c = curveGoPoint + (lapseTime - g) / p * (curvePausePoint - curveGoPoint);
  } else {
    // No going phase counts as gone.
    c = (g > 0.0f ? lapseTime / g : 1.0f) * curveGoPoint;
  }
  SetDirectionByAngle(c);
}

void RoundTripDirectionController::SetDirectionByAngle(float curvePoint) {
  m_curvePoint = curvePoint;
  transform()->SetForward(
      CommonMath::Vector3RotateOnXZPlane(startDir, dirOffsetCurve.Evaluate(curvePoint) * dirOffsetAngleBase));
}

}  // namespace Lumora::GameFramework
