#include "fx/sprite/BattleBulletController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

using engine::Vector3;

namespace {

Vector3 UnitOrZero(const Vector3& v) {
  const float m = v.Magnitude();
  return m < 1e-5f ? Vector3::Zero() : v / m;
}

}  // namespace

void BattleBulletController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("isIgnoreGlobalPause", isIgnoreGlobalPause);
  s.Field("curveList", curveList);
}

void BattleBulletController::Init(const Vector3& start, const Vector3& end, float time) {
  lapseTime = 0.0f;
  startPos = start;
  endPos = end;
  duration = time;
  isFlying = true;
}

void BattleBulletController::StartLineFly(float startX, float startY, float startZ, float endX, float endY,
                                          float endZ, float time, int curveIndex) {
  if (time <= 0.0f) time = engine::Time::DeltaTime();
  curve.reset();
  flyType = FlyType::Line;
  const AnimationCurveList* list = curveList.Get();
  if (curveIndex > 0 && list && list->curves && static_cast<int>(list->curves->size()) >= curveIndex)
    curve = (*list->curves)[static_cast<size_t>(curveIndex - 1)];
  const Vector3 start(startX, startY, startZ);
  const Vector3 end(endX, endY, endZ);
  Init(start, end, time);
  const Vector3 d = end - start;
  const float m = d.Magnitude();
  transform()->SetForward(m > 1e-5f ? d / m : Vector3::Zero());
  UpdateTransform();
}

Vector3 BattleBulletController::JumpPosAt(float time) {
  const float h2 = std::fabs(parabolaHeight + startPos.y - endPos.y);
  Vector3 p;
  CommonPhysic::ComputeAcceleratedJumpPos(startPos, endPos, parabolaHeight, h2, duration, time, p, jumpComputeData);
  return p;
}

void BattleBulletController::StartParabolaFly(float startX, float startY, float startZ, float endX, float endY,
                                              float endZ, float angle, float time) {
  if (time <= 0.0f) time = engine::Time::DeltaTime();
  flyType = FlyType::Parabola;
  parabolaAngle = angle;
  const Vector3 start(startX, startY, startZ);
  const Vector3 end(endX, endY, endZ);
  Init(start, end, time);
  parabolaHeight = (end - start).Magnitude() * std::tan(angle / 180.0f);
  jumpComputeData.Reset();
  JumpPosAt(0.0f);
  parabolaTime1 = jumpComputeData.jumpUpTime;
  const Vector3 top = JumpPosAt(parabolaTime1);
  startForward = UnitOrZero(top - start);
  endForward = UnitOrZero(end - top);
  midForward = UnitOrZero(Vector3(end.x - start.x, 0.0f, end.z - start.z));
  UpdateTransform();
}

void BattleBulletController::Update() {
  if (isGlobalPause && !isIgnoreGlobalPause) return;
  if (!isFlying) return;
  lapseTime += engine::Time::DeltaTime() * globalSpeed;
  UpdateTransform();
}

void BattleBulletController::UpdateTransform() {
  if (flyType == FlyType::Parabola) {
    currentPos = JumpPosAt(lapseTime);
    Vector3 facing;
    if (lapseTime < parabolaTime1) {
      const float u = parabolaTime1 > 0.0f ? std::clamp(lapseTime / parabolaTime1, 0.0f, 1.0f) : 1.0f;
      facing = Vector3::LerpUnclamped(startForward, midForward, u);
    } else {
      const float rest = duration - parabolaTime1;
      const float u = rest > 0.0f ? std::clamp((lapseTime - parabolaTime1) / rest, 0.0f, 1.0f) : 1.0f;
      facing = Vector3::LerpUnclamped(midForward, endForward, u);
    }
    transform()->SetForward(UnitOrZero(facing));
  } else if (flyType == FlyType::Line) {
    float u = duration > 0.0f ? std::clamp(lapseTime / duration, 0.0f, 1.0f) : 1.0f;
    if (curve) u = std::clamp(curve->Evaluate(u), 0.0f, 1.0f);
    currentPos = startPos + (endPos - startPos) * u;
  }
  transform()->SetPosition(currentPos);
  if (lapseTime >= duration) DoEnd();
}

void BattleBulletController::DoEnd() {
  isFlying = false;
  // Through a copy: the script may destroy the bullet or set another onEnd.
  // Nothing of the bullet is touched after it (here or in the callers).
  if (const auto call = onEnd) call();
}

}  // namespace Lumora::GameFramework
