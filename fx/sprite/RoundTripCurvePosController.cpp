#include "fx/sprite/RoundTripCurvePosController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "fx/vfx/TrailResets.h"

namespace Lumora::GameFramework {

using engine::Vector3;

void RoundTripCurvePosController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("isStartPlay", isStartPlay);
  s.Field("isEnablePlay", isEnablePlay);
  s.Field("goSpeed", goSpeed);
  s.Field("pauseTime", pauseTime);
  s.Field("backTime", backTime);
  s.Field("startPos", startPos);
  s.Field("targetPos", targetPos);
  s.Field("backTarget", backTarget);
  s.Field("goDistanceMax", goDistanceMax);
  s.Field("goOffsetMax", goOffsetMax);
  s.Field("goProgressCurve", goProgressCurve);
  s.Field("goOffsetCurve", goOffsetCurve);
  s.Field("offsetAttenCurve", offsetAttenCurve);
  s.Field("backProgressCurve", backProgressCurve);
  s.Field("verletKusarigama", verletKusarigama);
  s.Field("goRigidityBase", goRigidityBase);
  s.Field("goRigidityCurve", goRigidityCurve);
  s.Field("goSegmentLengthBase", goSegmentLengthBase);
  s.Field("goSegmentLengthCurve", goSegmentLengthCurve);
  s.Field("goSegmentLengthMaxBase", goSegmentLengthMaxBase);
  s.Field("goSegmentLengthMaxCurve", goSegmentLengthMaxCurve);
}

int RoundTripCurvePosController::AddStartListener(std::function<void()> listener) {
  const int id = m_nextListenerId++;
  m_startListeners.push_back({id, std::move(listener)});
  return id;
}

void RoundTripCurvePosController::RemoveStartListener(int id) {
  std::erase_if(m_startListeners, [id](const Listener& l) { return l.id == id; });
}

// The callbacks are called through copies (a script may set another or
// clear its own) and may destroy the mover, its listeners with it: the raise
// ends there, and nothing of the mover is touched after a call.
void RoundTripCurvePosController::RaiseStart() {
  const engine::Ref<RoundTripCurvePosController> self(this);
  if (const auto call = onStart) {
    call();
    if (!self) return;
  }
  const auto listeners = m_startListeners;  // a listener may remove itself
  for (const auto& l : listeners) {
    if (l.run) l.run();
    if (!self) return;
  }
}

void RoundTripCurvePosController::Start() {
  if (!verletKusarigama.Get()) verletKusarigama = gameObject()->GetComponent<LineRendererVerletKusarigama>();
  if (isStartPlay && !isEnablePlay) StartPlay();
}

void RoundTripCurvePosController::OnEnable() {
  if (isEnablePlay) StartPlay();
}

void RoundTripCurvePosController::StartPlay() {
  isHasTriggerStart = false;
  isHasTriggerBack = false;
  lapseTime = 0.0f;
  isPlaying = true;
  distance = (targetPos - startPos).Magnitude();
  // A trip to its own start, or at no speed, has no going phase (not 0 / 0).
  goTime = (distance > 0.0f && goSpeed > 0.0f) ? distance / goSpeed : 0.0f;
  if (!std::isfinite(goTime)) goTime = 0.0f;
  distanceRate = distance > 0.0f ? std::min(distance / goDistanceMax, 1.0f) : 0.0f;
  if (std::isnan(distanceRate)) distanceRate = 0.0f;
  const engine::Vector2 d(targetPos.x - startPos.x, targetPos.z - startPos.z);
  const float m = d.Magnitude();
  const engine::Vector2 u = m < 1e-5f ? engine::Vector2::Zero() : d / m;
  goOffsetDir = Vector3(u.y, 0.0f, -u.x);
  RaiseStart();
}

void RoundTripCurvePosController::StartPlay(float goTimeValue, float pauseTimeValue, float backTimeValue,
                                            const Vector3& start, const Vector3& target, engine::Transform* startNode,
                                            engine::Transform* backTargetValue) {
  backTarget = backTargetValue;
  backTime = backTimeValue;
  startPos = start;
  targetPos = target;
  pauseTime = pauseTimeValue;
  goSpeed = (target - start).Magnitude() / goTimeValue;
  if (LineRendererVerletKusarigama* chain = verletKusarigama.Get()) chain->SetStartNode(startNode);
  StartPlay();
}

Vector3 RoundTripCurvePosController::BackTargetPosition() const {
  const engine::Transform* t = backTarget.Get();
  return t ? t->Position() : startPos;
}

void RoundTripCurvePosController::Update() {
  if (TimeController::isGlobalPause || !isPlaying) return;
  lapseTime += engine::Time::DeltaTime() * TimeController::globalTimeScale;
  const float g = goTime, p = pauseTime, b = backTime;
  if (lapseTime >= g + p + b) {
    isPlaying = false;
    transform()->SetPosition(BackTargetPosition());
    if (const auto call = onEnd) call();
  } else if (lapseTime > g + p) {
    UpdateBackPosition((lapseTime - g - p) / b);
    if (!isHasTriggerBack) {
      isHasTriggerBack = true;
      if (const auto call = onBack) call();
    }
  } else if (lapseTime > g) {
    transform()->SetPosition(targetPos);
  } else {
    UpdateWhenGoing(g > 0.0f ? lapseTime / g : 1.0f);
    if (!isHasTriggerStart) {
      isHasTriggerStart = true;
      RaiseStart();
    }
  }
}

void RoundTripCurvePosController::UpdateWhenGoing(float progress) {
  const float a = offsetAttenCurve.Evaluate(progress) * distanceRate;
  const float m = std::clamp(goProgressCurve.Evaluate(progress), 0.0f, 1.0f);
  const float f = goOffsetCurve.Evaluate(progress) * goOffsetMax;
  const Vector3 position = startPos + (targetPos - startPos) * m + goOffsetDir * (a * f);
  transform()->SetPosition(position);
  LineRendererVerletKusarigama* chain = verletKusarigama.Get();
  if (!chain) return;
  chain->rigidity = static_cast<int>(std::ceil(goRigidityCurve.Evaluate(progress) * static_cast<float>(goRigidityBase)));
  const Vector3 d = position - startPos;
  const float len = d.Magnitude();
  const Vector3 w = len < 1e-5f ? Vector3::Zero() : d / len;
  chain->SetAcceleration(Vector3(w.z, w.y, -w.x));
  chain->segmentLength = goSegmentLengthCurve.Evaluate(progress) * goSegmentLengthBase;
  chain->segmentLengthMax = goSegmentLengthMaxCurve.Evaluate(progress) * goSegmentLengthMaxBase;
}

void RoundTripCurvePosController::UpdateBackPosition(float progress) {
  const float r = std::clamp(backProgressCurve.Evaluate(progress), 0.0f, 1.0f);
  transform()->SetPosition(targetPos + (BackTargetPosition() - targetPos) * r);
}

}  // namespace Lumora::GameFramework
