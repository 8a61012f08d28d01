// The facade's animation entries: clip events, speeds over object trees,
// number-tween formatters, tween groups, the movement tweens of the tween
// package, instancing support and the gyroscope.
#include <cmath>
#include <memory>
#include <string>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/DevicePlatform.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/PlayableDirector.h"
#include "engine/SystemInfo.h"
#include "engine/Transform.h"
#include "engine/TweenPackage.h"
#include "facade/ComponentTree.h"
#include "facade/LuaHelper.h"
#include "fx/avatar/AvatarRigEventCtrl.h"
#include "fx/avatar/CustomAnimatorController.h"
#include "fx/sprite/AnimatorEventCtrl.h"
#include "fx/tween/MatrixTween.h"
#include "luabind/LuaFunction.h"
#include "ui/UITweenNumber.h"

namespace Lumora::GameFramework {

using engine::Vector3;

// Forwards script calls to the animation, tween and device code and keeps no state of its own.
// Entries that take an object do nothing when it is null, except the two movement tweens, which
// have a handle to return and throw instead. The speed and formatter setters walk the object's
// transform tree once per call, so components added later are not affected. The tween group
// entries share one manager lookup, and the device entries ask for the current platform on each
// call.
void LuaHelper::ClearAnimatorEvent() {
  AnimatorEventCtrl::ClearAnimatorEvent();
  // The rig side is only switched off here, whereas ClearAllAnimatorEvent calls the clear-all of
  // both controllers.
  AvatarRigEventCtrl::EnableAnimatorEvent(false);
}

void LuaHelper::ClearAllAnimatorEvent() {
  AnimatorEventCtrl::ClearAllAnimatorEvent();
  AvatarRigEventCtrl::ClearAllAnimatorEvent();
}

void LuaHelper::SetAnimatorTrigger(engine::Animator* anim, const std::string& triggerName) {
  if (anim) anim->SetTrigger(triggerName);
}

void LuaHelper::ClearAnimationAllClip(engine::Animation* anim) {
  if (!anim) return;
  // Names first: removing while enumerating the states would skip some.
  std::vector<std::string> names;
  // The names are copied as strings, so the removal loop does not depend on state pointers that a
  // removal may have made invalid.
  for (const engine::AnimationState* state : anim->States()) names.push_back(state->name());
  for (const std::string& name : names) anim->RemoveClip(name);
}

// Speed is set state by state, so only clips present at the time of the call are changed.
void LuaHelper::SetAnimationSpeed(engine::Animation* anim, float speed) {
  if (!anim) return;
  for (engine::AnimationState* state : anim->States()) state->SetSpeed(speed);
}

// The value is passed on as it is and not multiplied into the old speed: a call with 2 and then
// one with 0.5 ends at 0.5, not 1.
void LuaHelper::SetPlaySpeed(engine::GameObject* obj, float speed) {
  if (!obj) return;
  for (engine::Animation* anim : ComponentsInTree<engine::Animation>(obj->transform())) SetAnimationSpeed(anim, speed);
  for (engine::Animator* animator : ComponentsInTree<engine::Animator>(obj->transform())) animator->SetSpeed(speed);
  for (engine::ParticleSystem* ps : ComponentsInTree<engine::ParticleSystem>(obj->transform())) {
    ps->main().SetSimulationSpeed(speed);
  }
}

void LuaHelper::SetTimelineSpeed(engine::GameObject* obj, float speed) {
  if (!obj) return;
  for (engine::PlayableDirector* director : ComponentsInTree<engine::PlayableDirector>(obj->transform())) {
    // A director without a valid graph is skipped and the speed is not remembered for it, so the
    // call has to be repeated once its graph exists.
    if (director->graphValid()) director->SetRootPlayableSpeed(speed);
  }
}
float LuaHelper::GetCustomAnimatorControllerSpeed() { return CustomAnimatorController::GlobalSpeed(); }

void LuaHelper::SetCustomAnimatiorControllerSpeed(float speed) { CustomAnimatorController::SetGlobalSpeed(speed); }

void LuaHelper::SetTweenNumberFormatTextFunc(engine::GameObject* obj, std::shared_ptr<LuaFunction> formatTextFunc) {
  if (!obj) return;
  // The pointer is copied and not moved, because the next tween in the loop needs it too.
  for (UITweenNumber* tween : ComponentsInTree<UITweenNumber>(obj->transform())) tween->SetFormatTextFunc(formatTextFunc);
}

namespace {
// Folds a null object and an object without a manager into one nullptr, so the four callers need a
// single test.
UITween::MatrixTweenManager* TweenManagerOf(engine::GameObject* obj) {
  return obj ? obj->GetComponent<UITween::MatrixTweenManager>() : nullptr;
}
}  // namespace

void LuaHelper::TweenManagerPlay(engine::GameObject* obj, int groupId) {
  if (UITween::MatrixTweenManager* m = TweenManagerOf(obj)) m->PlayForward(groupId, nullptr);
}

void LuaHelper::TweenManagerPlayBack(engine::GameObject* obj, int groupId) {
  if (UITween::MatrixTweenManager* m = TweenManagerOf(obj)) m->PlayBackwards(groupId, nullptr);
}

void LuaHelper::TweenManagerStop(engine::GameObject* obj, int groupId) {
  if (UITween::MatrixTweenManager* m = TweenManagerOf(obj)) m->Clean(groupId);
}

void LuaHelper::TweenManagerStopAll(engine::GameObject* obj) {
  if (UITween::MatrixTweenManager* m = TweenManagerOf(obj)) m->Clean();
}

engine::TweenHandle LuaHelper::MoveByPath(engine::GameObject* ob, const Vector3& point1, const Vector3& point2,
                                          const Vector3& point3, const Vector3& point4, float time) {
  if (!ob) throw engine::NullReferenceError("MoveByPath: ob is null or destroyed");
  return engine::TweenPackage::MoveByPath(ob, point1, point2, point3, point4, time);
}

engine::TweenHandle LuaHelper::MoveLocal(engine::GameObject* targetGameObject, float targetX, float targetY,
                                         float targetZ, float moveTime, float& rotateAngle) {
  if (!targetGameObject) throw engine::NullReferenceError("MoveLocal: targetGameObject is null or destroyed");
  // The angle is taken before the tween starts, so it is measured from where the object stands
  // now. It stays unwritten when the null check throws, and targetY plays no part in it.
  rotateAngle = HeadingAngle(targetGameObject->transform(), targetX, targetZ);
  return engine::TweenPackage::MoveLocal(targetGameObject, {targetX, targetY, targetZ}, moveTime);
}

bool LuaHelper::IsSupportsInstancing() { return engine::SystemInfo::Current().supportsInstancing; }

bool LuaHelper::IsSupportGyroscope() { return engine::DevicePlatform::Current().SupportsGyroscope(); }

// Hands out the address of the platform's own gyroscope, so the caller must not delete it.
engine::Gyroscope* LuaHelper::GetGyroscope() { return &engine::DevicePlatform::Current().GetGyroscope(); }

void LuaHelper::ToggleGyroscope(bool isEnable) { engine::DevicePlatform::Current().GetGyroscope().SetEnabled(isEnable); }

float LuaHelper::GetPhoneGameRotAngle() {
  // Turns the right axis by the device attitude; the result is how far that axis leans out of the
  // XY plane, from -90 to 90 degrees. For v = (0.6, 0, 0.8) the projection is (0.6, 0, 0) and the
  // angle about 53.1.
  const Vector3 v = (engine::DevicePlatform::Current().GetGyroscope().attitude() * Vector3::Right()).Normalized();
  // Kept when v points straight along Z: its projection is then the zero vector, which has no
  // direction to measure against.
  float magnitude = 90.0f;
  // The engine's equality: squared distance below 1e-10 in floats.
  if (!(v == Vector3::Forward()) && !(v == Vector3::Back())) magnitude = Vector3::Angle(v, {v.x, v.y, 0.0f});
  // Angle has no sign, so z supplies it: v = (0, 0, -1) gives -90.
  return v.z >= 0.0f ? magnitude : -magnitude;
}

}  // namespace Lumora::GameFramework
