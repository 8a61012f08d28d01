/*
 * Small independent components that drive their own object's transform from another object or from
 * fixed settings. The continuous ones write again each frame in Update or LateUpdate, while
 * TransformFollowOnce copies on enable or at start. They share no state; a lost target makes the
 * two Active-style followers switch themselves off, whereas the one-time copy just does nothing.
 */
#include "fx/motion/Followers.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

using engine::Vector3;

// --- FollowImageFillAmount --------------------------------------------------------

void FollowImageFillAmount::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("imageEx", imageEx);
  s.Field("parentRect", parentRect);
  s.Field("isFlipped", isFlipped);
}

// The cast gives null when the object has no RectTransform, and Update then leaves it alone.
void FollowImageFillAmount::Start() {
  rectTransform = dynamic_cast<engine::RectTransform*>(transform());
}

void FollowImageFillAmount::Update() {
  const ImageEx* image = imageEx.Get();
  const engine::RectTransform* track = parentRect.Get();
  engine::RectTransform* own = rectTransform.Get();
  if (!gameObject()->activeInHierarchy() || !image || !track || !own) return;
  const float w = track->rect().width;
  // Clamped so that the marker cannot leave the track, whatever fill amount the image reports.
  const float f = std::clamp(image->fillAmount(), 0.0f, 1.0f);
  // Goes from a at fill 0 to b at fill 1, measured from the middle of the track. With width 200
  // and fill 0.25, a is 100 and b is -100, which gives posX 50; flipped it gives -50.
  const float a = isFlipped ? -w / 2.0f : w / 2.0f;
  const float b = -a;
  posX = a + (b - a) * f;
  // Read back to keep y, since just x follows the fill.
  const engine::Vector2 p = own->anchoredPosition();
  own->SetAnchoredPosition(engine::Vector2(posX, p.y));
}

// --- KeepRotationController ---------------------------------------------------------

void KeepRotationController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("rotation", rotation);
}

// Sets the world rotation again each time, so turning the parent does not turn this object for
// good.
void KeepRotationController::LateUpdate() { transform()->SetRotation(quaternion); }

// --- PositionFollowController ---------------------------------------------------------

void PositionFollowController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("target", target);
  s.Field("offset", offset);
  s.Field("isActive", isActive);
}

// A null target is accepted here; the next LateUpdate finds it missing and clears isActive.
void PositionFollowController::Active(engine::Transform* t, float x, float y, float z) {
  target = t;
  offset = Vector3(x, y, z);
  isActive = true;
}

void PositionFollowController::LateUpdate() {
  if (!isActive) return;
  const engine::Transform* t = target.Get();
  if (!t) {
    // Following stays off until Active is called or isActive is set again; a target that is merely
    // assigned does not restart it.
    isActive = false;
    return;
  }
  // The offset is added along the world axes and does not turn with the target: a target at (1, 2,
  // 3) with offset (0, 2, 0) puts this object at (1, 4, 3).
  transform()->SetPosition(t->Position() + offset);
}

// --- RotationFixed ----------------------------------------------------------------------

void RotationFixed::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("m_isLocal", m_isLocal);
  s.Field("m_rotation", m_rotation);
}

void RotationFixed::LateUpdate() {
  engine::Transform* t = transform();
  const Vector3 now = m_isLocal ? t->LocalEulerAngles() : t->EulerAngles();
  const Vector3 d = now - m_rotation;
  // Skips the write when the angles already match. The limit is on the squared distance, so it
  // stands for a difference of about 0.00001. Angles are compared as plain numbers, so 0 and 360
  // count as different.
  if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) return;
  if (m_isLocal) {
    t->SetLocalEulerAngles(m_rotation);
  } else {
    t->SetEulerAngles(m_rotation);
  }
}

// --- SimpleRotateController ----------------------------------------------------------------

void SimpleRotateController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("rotateAxis", rotateAxis);
  s.Field("speed", speed);
}

// Scaling by delta time makes the turn independent of the frame rate: speed 90 with a delta of
// 0.02 turns by 1.8. The step is the right-hand factor, so the axis is taken in the object's own
// frame; swapping the factors would use the parent's.
void SimpleRotateController::Update() {
  engine::Transform* t = transform();
  t->SetLocalRotation(t->LocalRotation() *
                      engine::Quaternion::AngleAxis(speed * engine::Time::DeltaTime(), rotateAxis));
}

// --- TransformFollowController -------------------------------------------------------------

void TransformFollowController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("target", target);
  s.Field("isActive", isActive);
  s.Field("isUpdateRotation", isUpdateRotation);
  s.Field("isUpdatePosY", isUpdatePosY);
  s.Field("posY", posY);
}

// Follows the target's height too, so a posY left from the other overload has no effect.
void TransformFollowController::Active(engine::Transform* t, bool updateRotation) {
  target = t;
  isUpdatePosY = true;
  isUpdateRotation = updateRotation;
  isActive = true;
}

// Holds the height at y while x and z follow: a target at (4, 7, 2) with y 1 gives (4, 1, 2).
void TransformFollowController::Active(engine::Transform* t, float y, bool updateRotation) {
  target = t;
  isUpdatePosY = false;
  posY = y;
  isUpdateRotation = updateRotation;
  isActive = true;
}

void TransformFollowController::LateUpdate() {
  if (!isActive) return;
  const engine::Transform* t = target.Get();
  if (!t) {
    isActive = false;
    return;
  }
  const Vector3 p = t->Position();
  transform()->SetPosition(Vector3(p.x, isUpdatePosY ? p.y : posY, p.z));
  if (isUpdateRotation) transform()->SetRotation(t->Rotation());
}

// --- TransformFollowOnce --------------------------------------------------------------------

void TransformFollowOnce::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("target", target);
  s.Field("isFollowOnEnable", isFollowOnEnable);
  s.Field("isFollowPos", isFollowPos);
  s.Field("posOffset", posOffset);
  s.Field("isFollowRot", isFollowRot);
  s.Field("isFollowScale", isFollowScale);
}

// The parts are independent of one another. Position and rotation are copied in world space but
// scale is local, so under parents of different scale the two objects can still differ in size.
void TransformFollowOnce::FollowOnce() {
  const engine::Transform* t = target.Get();
  if (!t) return;
  if (isFollowPos) transform()->SetPosition(t->Position() + posOffset);
  if (isFollowRot) transform()->SetRotation(t->Rotation());
  if (isFollowScale) transform()->SetLocalScale(t->LocalScale());
}

void TransformFollowOnce::OnEnable() {
  if (isFollowOnEnable) FollowOnce();
}

// The opposite test to OnEnable, so one flag picks between copying on each enable and copying at
// Start, and the two hooks never both copy for the same setting.
void TransformFollowOnce::Start() {
  if (!isFollowOnEnable) FollowOnce();
}

}  // namespace Lumora::GameFramework
