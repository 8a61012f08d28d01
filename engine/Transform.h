// Position, rotation and scale of a scene object, and the object hierarchy.
// World values are derived from the parent chain and cached until a local
// value up the chain changes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"

namespace engine {

class Transform : public Component {
 public:
  std::string TypeName() const override { return "Transform"; }
  void Transfer(Serializer& s) override;

  // Hierarchy.
  Transform* Parent() const { return m_parent; }
  // worldPositionStays keeps the world position, rotation and (as far as it can) scale.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root();
  int ChildCount() const { return static_cast<int>(m_children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return m_children; }
  // A direct child by name, or a path "a/b" below this transform.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  // Local values.
  const Vector3& LocalPosition() const { return m_localPosition; }
  void SetLocalPosition(const Vector3& p);
  const Quaternion& LocalRotation() const { return m_localRotation; }
  void SetLocalRotation(const Quaternion& q);
  const Vector3& LocalScale() const { return m_localScale; }
  void SetLocalScale(const Vector3& s);
  Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);
  // Tells the cache a write of this pose is coming (loops over many scattered transforms).
  void PrefetchPose() const { __builtin_prefetch(&m_localPosition, 1); }

  // World values.
  Vector3 Position() const;
  void SetPosition(const Vector3& p);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 LossyScale() const;
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  // The look rotation along `forward` with world up; a zero vector gives identity.
  void SetForward(const Vector3& forward);
  // The rotation that takes world up to `up`; a zero vector gives identity.
  void SetUp(const Vector3& up);
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }

  // Clean reads are a flag test here; working a matrix out anew is out of line.
  const Matrix4x4& LocalToWorldMatrix() const {
    if (m_dirty) [[unlikely]] return UpdateLocalToWorld();
    return m_localToWorld;
  }
  // The inverse of LocalToWorldMatrix, kept until the world matrix changes.
  const Matrix4x4& WorldToLocalMatrix() const {
    if (m_dirty || m_worldToLocalMark != m_changeMark) [[unlikely]] return UpdateWorldToLocal();
    return m_worldToLocal;
  }
  // Changes whenever the world matrix is worked out anew (this transform or
  // one above it moved): a cache of something derived from the world matrix
  // is valid while the mark it was made with is still the mark.
  uint64_t ChangeMark() const {
    if (m_dirty) [[unlikely]] UpdateLocalToWorld();
    return m_changeMark;
  }
  // Set for a RectTransform: rectangles ask it of their parents on every read.
  bool IsRectTransform() const { return m_isRectTransform; }
  Vector3 TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Rotation().Inverse() * d; }
  Vector3 TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(const Vector3& v) const;

  enum class Space { World, Self };
  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::Up());

 protected:
  void DestroyNow() override;
  bool m_isRectTransform = false;

 private:
  friend class GameObject;
  void MarkDirty();
  const Matrix4x4& UpdateLocalToWorld() const;
  const Matrix4x4& UpdateWorldToLocal() const;
  void AttachChild(Transform* child, int index);
  void DetachChild(Transform* child);

  // The pose and its dirty flag share a cache line: a pose write touches no other.
  Vector3 m_localPosition = Vector3::Zero();
  Quaternion m_localRotation = Quaternion::Identity();
  Vector3 m_localScale = Vector3::One();
  mutable bool m_dirty = true;
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  mutable Matrix4x4 m_localToWorld = Matrix4x4::Identity();
  mutable uint64_t m_changeMark = 0;
  mutable Matrix4x4 m_worldToLocal = Matrix4x4::Identity();
  mutable uint64_t m_worldToLocalMark = 0;  // the change mark m_worldToLocal was made at; 0: never
};

}  // namespace engine
