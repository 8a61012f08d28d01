#include "facade/EngineExtension.h"

#include <algorithm>
#include <cmath>

#include "assets/ResourceModule.h"
#include "engine/LayerMask.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/TweenPackage.h"
#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

using engine::Quaternion;

namespace {

using Vector3 = engine::Vector3;

Vector3 WithX(Vector3 v, float x) {
  v.x = x;
  return v;
}
Vector3 WithY(Vector3 v, float y) {
  v.y = y;
  return v;
}
Vector3 WithZ(Vector3 v, float z) {
  v.z = z;
  return v;
}

void Out(const Vector3& v, float& x, float& y, float& z) {
  x = v.x;
  y = v.y;
  z = v.z;
}

void SetLayerBelow(engine::Transform* t, int layer) {
  t->gameObject()->SetLayer(layer);
  for (engine::Transform* child : t->Children()) SetLayerBelow(child, layer);
}

// The Euler angles that looking at endPos would give, the object left as it was.
Vector3 LookAtAngles(engine::Transform& t, const Vector3& endPos) {
  const Vector3 before = t.EulerAngles();
  t.LookAt(endPos);
  const Vector3 after = t.EulerAngles();
  t.SetEulerAngles(before);
  return after;
}

}  // namespace

engine::Transform& EngineExtension::TransformOf(Component* cmpt) { return *Need(cmpt).transform(); }

engine::RectTransform& EngineExtension::RectOf(Component* cmpt) {
  auto* rect = dynamic_cast<RectTransform*>(&TransformOf(cmpt));
  return Need(rect);
}

// ---------------------------------------------------------------- objects, parenting and order

void EngineExtension::Release(GameObject* go) {
  if (!go) return;
  if (ResourceModule* module = ResourceModule::Instance()) {
    module->Release(go, false);
  } else {
    engine::Object::Destroy(go);
  }
}

void EngineExtension::InitTransform(Component* cmpt) {
  Transform& t = TransformOf(cmpt);
  t.SetLocalPosition(Vector3::Zero());
  t.SetLocalRotation(Quaternion::Identity());
  t.SetLocalScale(Vector3::One());
}

void EngineExtension::SetParentAndInitTrans(Component* cmpt, Component* parent) {
  SetParentPure(cmpt, parent);
  InitTransform(cmpt);
}

void EngineExtension::SetParentAndInitTrans(GameObject* obj, Component* parent) {
  SetParentAndInitTrans(Need(obj).transform(), parent);
}

void EngineExtension::SetParentPure(Component* cmpt, Component* parent) {
  TransformOf(cmpt).SetParent(Need(parent).transform());
}

void EngineExtension::SetParentPure(GameObject* obj, Component* parent) {
  SetParentPure(Need(obj).transform(), parent);
}

void EngineExtension::SetAsFrontSibling(Transform* tran, Transform* target) {
  Transform& t = Need(tran);
  Transform& to = Need(target);
  int index = to.GetSiblingIndex();
  if (t.Parent() == to.Parent()) {
    // Taking tran out first moves target one place up.
    if (t.GetSiblingIndex() < index) --index;
  } else {
    t.SetParent(to.Parent());
  }
  t.SetSiblingIndex(index);
}

// ---------------------------------------------------------------- local position

void EngineExtension::SetLocalPositionZero(Component* cmpt) { TransformOf(cmpt).SetLocalPosition(Vector3::Zero()); }

void EngineExtension::SetLocalPositionEx(Component* cmpt, float x, float y, float z) {
  TransformOf(cmpt).SetLocalPosition({x, y, z});
}

void EngineExtension::SetLocalPosition(Component* cmpt, const Vector3& pos) { TransformOf(cmpt).SetLocalPosition(pos); }

void EngineExtension::SetLocalPositionX(Component* cmpt, float x) {
  Transform& t = TransformOf(cmpt);
  t.SetLocalPosition(WithX(t.LocalPosition(), x));
}

void EngineExtension::SetLocalPositionY(Component* cmpt, float y) {
  Transform& t = TransformOf(cmpt);
  t.SetLocalPosition(WithY(t.LocalPosition(), y));
}

void EngineExtension::SetLocalPositionZ(Component* cmpt, float z) {
  Transform& t = TransformOf(cmpt);
  t.SetLocalPosition(WithZ(t.LocalPosition(), z));
}

void EngineExtension::SetLocalPositionFromTarget(Component* cmpt, Transform* target) {
  TransformOf(cmpt).SetLocalPosition(Need(target).LocalPosition());
}

engine::Vector3 EngineExtension::GetLocalPosition(Component* cmpt) { return TransformOf(cmpt).LocalPosition(); }

void EngineExtension::GetLocalPositionEx(Component* cmpt, float& x, float& y, float& z) {
  Out(TransformOf(cmpt).LocalPosition(), x, y, z);
}

float EngineExtension::GetLocalPositionX(Component* cmpt) { return TransformOf(cmpt).LocalPosition().x; }

float EngineExtension::GetLocalPositionY(Component* cmpt) { return TransformOf(cmpt).LocalPosition().y; }

// ---------------------------------------------------------------- world position

void EngineExtension::SetPostionZero(Component* cmpt) { TransformOf(cmpt).SetPosition(Vector3::Zero()); }

void EngineExtension::SetPositionEx(Component* cmpt, float x, float y, float z) {
  TransformOf(cmpt).SetPosition({x, y, z});
}

void EngineExtension::SetPositionEx(GameObject* go, float x, float y, float z) {
  Need(go).transform()->SetPosition({x, y, z});
}

void EngineExtension::SetPosition(Component* cmpt, const Vector3& pos) { TransformOf(cmpt).SetPosition(pos); }

void EngineExtension::SetPositionX(Component* cmpt, float x) {
  Transform& t = TransformOf(cmpt);
  t.SetPosition(WithX(t.Position(), x));
}

void EngineExtension::SetPositionY(Component* cmpt, float y) {
  Transform& t = TransformOf(cmpt);
  t.SetPosition(WithY(t.Position(), y));
}

void EngineExtension::SetPositionZ(Component* cmpt, float z) {
  Transform& t = TransformOf(cmpt);
  t.SetPosition(WithZ(t.Position(), z));
}

void EngineExtension::SetPositionFromTarget(Component* cmpt, Transform* target) {
  TransformOf(cmpt).SetPosition(Need(target).Position());
}

void EngineExtension::SetPosRotByTarget(Transform* tran, Transform* target) {
  Transform& t = Need(tran);
  const Transform& from = Need(target);
  t.SetPosition(from.Position());
  t.SetRotation(from.Rotation());
}

void EngineExtension::MovePercentToTargetPos(Transform* tran, float targetX, float targetY, float targetZ,
                                             float percent, float& finalPosX, float& finalPosY, float& finalPosZ) {
  Transform& t = Need(tran);
  const float p = engine::Mathf::Clamp01(percent);
  const Vector3 current = t.Position();
  const Vector3 target(targetX, targetY, targetZ);
  const Vector3 next = current + (target - current) * p;
  t.SetPosition(next);
  Out(next, finalPosX, finalPosY, finalPosZ);
}

engine::Vector3 EngineExtension::GetPosition(Component* cmpt) { return TransformOf(cmpt).Position(); }

engine::Vector3 EngineExtension::GetPosition(GameObject* obj) { return Need(obj).transform()->Position(); }

void EngineExtension::GetPositionEx(Component* cmpt, float& x, float& y, float& z) {
  Out(TransformOf(cmpt).Position(), x, y, z);
}

float EngineExtension::GetPositionX(Component* cmpt) { return TransformOf(cmpt).Position().x; }

float EngineExtension::GetPositionY(Component* cmpt) { return TransformOf(cmpt).Position().y; }

void EngineExtension::GetPositionOffset(Transform* tran, float offsetX, float offsetY, float offsetZ, float& x,
                                        float& y, float& z) {
  const Vector3 p = Need(tran).Position();
  OffsetPositionInSelf(tran, p.x, p.y, p.z, offsetX, offsetY, offsetZ, x, y, z);
}

void EngineExtension::OffsetPositionInSelf(Transform* tran, float posX, float posY, float posZ, float offsetX,
                                           float offsetY, float offsetZ, float& x, float& y, float& z) {
  const Transform& t = Need(tran);
  const Vector3 result = Vector3(posX, posY, posZ) + t.Right() * offsetX + t.Up() * offsetY + t.Forward() * offsetZ;
  Out(result, x, y, z);
}

// ---------------------------------------------------------------- scale

void EngineExtension::SetLocalScaleZero(Component* cmpt) { TransformOf(cmpt).SetLocalScale(Vector3::Zero()); }

void EngineExtension::SetLocalScaleOne(Component* cmpt) { TransformOf(cmpt).SetLocalScale(Vector3::One()); }

void EngineExtension::SetLocalScaleEx(Component* cmpt, float x, float y, float z) {
  TransformOf(cmpt).SetLocalScale({x, y, z});
}

void EngineExtension::SetLocalScale(Component* cmpt, const Vector3& scale) { TransformOf(cmpt).SetLocalScale(scale); }

void EngineExtension::SetLocalScaleVal(Component* cmpt, float val) { TransformOf(cmpt).SetLocalScale({val, val, val}); }

void EngineExtension::SetLocalScaleX(Component* cmpt, float x) {
  Transform& t = TransformOf(cmpt);
  t.SetLocalScale(WithX(t.LocalScale(), x));
}

void EngineExtension::SetLocalScaleY(Component* cmpt, float y) {
  Transform& t = TransformOf(cmpt);
  t.SetLocalScale(WithY(t.LocalScale(), y));
}

void EngineExtension::SetLocalScaleZ(Component* cmpt, float z) {
  Transform& t = TransformOf(cmpt);
  t.SetLocalScale(WithZ(t.LocalScale(), z));
}

engine::Vector3 EngineExtension::GetLocalScale(Component* cmpt) { return TransformOf(cmpt).LocalScale(); }

void EngineExtension::GetLocalScaleEx(Component* cmpt, float& x, float& y, float& z) {
  Out(TransformOf(cmpt).LocalScale(), x, y, z);
}

float EngineExtension::GetLocalScaleX(Component* cmpt) { return TransformOf(cmpt).LocalScale().x; }

void EngineExtension::ShowHideByScale(Component* cmpt, bool isShow) {
  if (isShow) {
    SetLocalScaleOne(cmpt);
  } else {
    SetLocalScaleZero(cmpt);
  }
}

// ---------------------------------------------------------------- rotation and Euler angles

void EngineExtension::SetRotation(Transform* tran, float x, float y, float z, float w) {
  Need(tran).SetRotation(Quaternion(x, y, z, w));
}

void EngineExtension::SetLocalRotationOne(Component* cmpt) { TransformOf(cmpt).SetRotation(Quaternion::Identity()); }

void EngineExtension::SetLocalEulerAngle(Component* cmpt, float x, float y, float z) {
  TransformOf(cmpt).SetLocalRotation(Quaternion::Euler(x, y, z));
}

void EngineExtension::SetTargetAngle(Transform* target, float xAngle, float yAngle, float zAngle) {
  SetLocalEulerAngle(target, xAngle, yAngle, zAngle);
}

void EngineExtension::SetLocalEulerAngleOrigin(Component* cmpt, const Vector3& v3) {
  TransformOf(cmpt).SetLocalEulerAngles(v3);
}

void EngineExtension::SetLocalEulerAngleY(Component* cmpt, float y) {
  Transform& t = TransformOf(cmpt);
  t.SetLocalEulerAngles(WithY(t.LocalEulerAngles(), y));
}

void EngineExtension::SetLocalEulerAngleZ(Component* cmpt, float z) {
  Transform& t = TransformOf(cmpt);
  t.SetLocalEulerAngles(WithZ(t.LocalEulerAngles(), z));
}

engine::Vector3 EngineExtension::GetLocalEulerAngleOrigin(Component* cmpt) {
  return TransformOf(cmpt).LocalEulerAngles();
}

void EngineExtension::GetLocalEulerAngle(Component* cmpt, float& x, float& y, float& z) {
  Out(TransformOf(cmpt).LocalEulerAngles(), x, y, z);
}

engine::Vector3 EngineExtension::GetEulerAngle(Component* cmpt) { return TransformOf(cmpt).EulerAngles(); }

float EngineExtension::GetEulerAngleY(Component* cmpt) { return GetEulerAngle(cmpt).y; }

float EngineExtension::GetLocalEulerAngleX(Component* cmpt) { return TransformOf(cmpt).LocalEulerAngles().x; }

float EngineExtension::GetLocalEulerAngleY(Component* cmpt) { return TransformOf(cmpt).LocalEulerAngles().y; }

float EngineExtension::GetLocalEulerAngleZ(Component* cmpt) { return TransformOf(cmpt).LocalEulerAngles().z; }

void EngineExtension::RotateAxisY(Component* cmpt, float y, Transform::Space relativeTo) {
  TransformOf(cmpt).Rotate({0.0f, y, 0.0f}, relativeTo);
}

void EngineExtension::LookAt(Transform* target, float x, float y, float z) { Need(target).LookAt({x, y, z}); }

// ---------------------------------------------------------------- directions and facing

void EngineExtension::GetForwardXYZ(Transform* tran, float& x, float& y, float& z) {
  Out(Need(tran).Forward(), x, y, z);
}

void EngineExtension::GetUpXYZ(Transform* tran, float& x, float& y, float& z) { Out(Need(tran).Up(), x, y, z); }

void EngineExtension::GetRightXYZ(Transform* tran, float& x, float& y, float& z) { Out(Need(tran).Right(), x, y, z); }

void EngineExtension::SetForward(Transform* tran, float x, float y, float z) {
  Need(tran).SetForward(Vector3(x, y, z).Normalized());
}

void EngineExtension::SetUpXYZ(Transform* tran, float x, float y, float z) {
  Need(tran).SetUp(Vector3(x, y, z).Normalized());
}

void EngineExtension::SetTargetDirection(Transform* target, float forwardX, float forwardY, float forwardZ,
                                         float& yAngleAfterSet) {
  SetForward(target, forwardX, forwardY, forwardZ);
  yAngleAfterSet = target->EulerAngles().y;
}

void EngineExtension::FaceToDirection(Transform* target, const Vector3& dir) {
  Transform& t = Need(target);
  t.SetLocalRotation(Quaternion::Euler(0.0f, ClockwiseAngle(Vector3::Forward(), dir), 0.0f));
}

void EngineExtension::FaceToDirection(Transform* target, float x, float y, float z) {
  FaceToDirection(target, Vector3(x, y, z));
}

void EngineExtension::FaceToDirection(Transform* target, const Vector3& endPos, float& x, float& y, float& z) {
  Out(LookAtAngles(Need(target), endPos), x, y, z);
}

void EngineExtension::FaceToDirection(Transform* target, const Vector3& endPos, float time) {
  Transform& t = Need(target);
  const Vector3 angles = LookAtAngles(t, endPos);
  engine::TweenPackage::Cancel(t.gameObject());
  engine::TweenPackage::Rotate(t.gameObject(), angles, time);
}

void EngineExtension::RotateHorizontalToDirectionXZ(Transform* tran, float dirX, float dirZ) {
  Transform& t = Need(tran);
  const Vector3 f = WithY(t.Forward(), 0.0f);
  const Vector3 d(dirX, 0.0f, dirZ);
  const float a = Vector3::SignedAngle(f, d, Vector3::Up());
  const Vector3 e = t.LocalEulerAngles();
  t.SetLocalEulerAngles(WithY(e, e.y + a));
}

float EngineExtension::ClockwiseAngle(const Vector3& from, const Vector3& to) {
  const Vector3 f = from.Normalized();
  const Vector3 t = to.Normalized();
  const float d = std::clamp(Vector3::Dot(f, t), -1.0f, 1.0f);
  const float angle = std::acos(d) * 57.29578f;
  const float crossY = f.z * t.x - f.x * t.z;
  return crossY < 0.0f ? -angle : angle;
}

// ---------------------------------------------------------------- distances and angles

float EngineExtension::DistanceLocalToPos(Transform* trans, const Vector3& pos) {
  return Vector3::Distance(Need(trans).LocalPosition(), pos);
}

float EngineExtension::DistanceToPos(Transform* trans, const Vector3& pos) {
  return Vector3::Distance(Need(trans).Position(), pos);
}

float EngineExtension::DistanceToTarget(Transform* trans, Transform* target) {
  return Vector3::Distance(Need(trans).Position(), Need(target).Position());
}

float EngineExtension::SqrDisToPos(Transform* trans, const Vector3& pos) {
  return (Need(trans).Position() - pos).SqrMagnitude();
}

float EngineExtension::AngleYLocalToPos(Transform* trans, const Vector3& pos) {
  const Vector3 local = Need(trans).LocalPosition();
  return std::atan2(pos.z - local.z, pos.x - local.x) * engine::Mathf::Rad2Deg;
}

// ---------------------------------------------------------------- layers and paths

void EngineExtension::SetLayer(GameObject* go, int layerIndex) { Need(go).SetLayer(layerIndex); }

void EngineExtension::SetLayerRecursively(GameObject* go, const std::string& layerName) {
  SetLayerRecursively(Need(go).transform(), layerName);
}

void EngineExtension::SetLayerRecursively(Transform* transform, const std::string& layerName) {
  Transform& t = Need(transform);
  SetLayerBelow(&t, engine::LayerMask::NameToLayer(layerName));
}

std::vector<std::string> EngineExtension::GetPath(Component* cmpt, Transform* parent) {
  std::vector<std::string> names;
  const Transform* t = &TransformOf(cmpt);
  while (t->Parent() && t->Parent() != parent) {
    names.push_back(t->gameObject()->Name());
    t = t->Parent();
  }
  std::reverse(names.begin(), names.end());
  return names;
}

}  // namespace Lumora::GameFramework
