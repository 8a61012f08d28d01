/*
 * Keeps the object tree and turns local poses into world ones. Setters store local values and call
 * MarkDirty, which flags the subtree; the matrices are worked out only when next read, parents
 * first. A change mark tells the cached inverse when it is out of date. World setters convert
 * through the parent and then store locally, and SetParent moves a transform between child lists,
 * scene roots and scenes.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/HierarchyEpoch.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Serializer.h"

namespace engine {

Transform* Transform::Root() {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return m_children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first live child with the name is taken and there is no going back: if two children are
    // called "a" and only the second holds "b", "a/b" finds nothing.
    for (Transform* child : current->m_children) {
      if (!child->gameObject()->IsDestroying() && child->gameObject()->Name() == part) {
        next = child;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this transform, and that counts as not found.
  return const_cast<Transform*>(current == this ? nullptr : current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->m_parent) {
    if (t == ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = m_parent ? m_parent->m_children : gameObject()->scene()->RootTransforms();
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = m_parent ? m_parent->m_children : gameObject()->scene()->MutableRootTransforms();
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  siblings.erase(it);
  // The index is clamped after the removal, so it is the final place: moving A to 1 in A, B, C
  // gives B, A, C.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  HierarchyEpoch::Bump();
}

// The huge index relies on the clamp in SetSiblingIndex to become the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Each SetParent call takes the child out of m_children, which is what ends the loop; a range loop
// here would have its iterators invalidated.
void Transform::DetachChildren() {
  while (!m_children.empty()) m_children.back()->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent) return;
  // IsChildOf counts the transform itself, so this also refuses making it its own parent. A cycle
  // would make the walks up the parent chain endless.
  if (parent && parent->IsChildOf(this)) {
    Debug::LogError("Transform.SetParent: a transform cannot become a child of its own descendant");
    return;
  }
  Vector3 worldPos;
  Quaternion worldRot;
  Vector3 worldScale;
  // World values are derived through m_parent, so they have to be read before it changes.
  if (worldPositionStays) {
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }
  GameObject* go = gameObject();
  if (m_parent) {
    m_parent->DetachChild(this);
  } else if (go->scene()) {
    go->scene()->RemoveRoot(this);
  }
  m_parent = parent;
  // A null parent leaves the object in its own scene, where it becomes a root.
  Scene* targetScene = parent ? parent->gameObject()->scene() : go->scene();
  if (targetScene && targetScene != go->scene()) Scene::MoveHierarchy(go, targetScene);
  if (parent) {
    parent->AttachChild(this, parent->ChildCount());
  } else if (go->scene()) {
    go->scene()->AddRoot(this);
  }
  if (worldPositionStays) {
    const Quaternion parentRot = parent ? parent->Rotation() : Quaternion::Identity();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    m_localRotation = parentRot.Inverse() * worldRot;
    m_localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    if (parent) {
      const Vector3 ps = parent->LossyScale();
      // World scale 2 under a parent scale of 4 gives local 0.5. A zero parent axis cannot be
      // divided out, so the world value is stored as it is.
      auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
      m_localScale = Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
    } else {
      m_localScale = worldScale;
    }
  }
  MarkDirty();
  go->RefreshActive();
}

void Transform::AttachChild(Transform* child, int index) {
  index = std::clamp(index, 0, ChildCount());
  m_children.insert(m_children.begin() + index, child);
  HierarchyEpoch::Bump();
}

void Transform::DetachChild(Transform* child) {
  std::erase(m_children, child);
  HierarchyEpoch::Bump();
}

void Transform::SetLocalPosition(const Vector3& p) {
  m_localPosition = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  m_localRotation = q;
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  m_localScale = s;
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  m_localPosition = p;
  m_localRotation = q;
  MarkDirty();
}

void Transform::MarkDirty() {
  // A clean node has clean ancestors, so a dirty node's subtree is dirty already.
  if (m_dirty) return;
  m_dirty = true;
  for (Transform* child : m_children) child->MarkDirty();
}

const Matrix4x4& Transform::UpdateLocalToWorld() const {
  if (m_dirty) {
    const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    // Asking the parent for its matrix cleans it first, which keeps the rule MarkDirty relies on:
    // a clean node has no dirty ancestor.
    m_localToWorld = m_parent ? m_parent->LocalToWorldMatrix() * local : local;
    m_dirty = false;
    ++m_changeMark;
  }
  return m_localToWorld;
}

const Matrix4x4& Transform::UpdateWorldToLocal() const {
  // ChangeMark brings m_localToWorld up to date if needed, so it must come before the inverse is
  // taken. Marks are at least 1 by then, so the initial 0 never matches.
  const uint64_t mark = ChangeMark();
  if (m_worldToLocalMark != mark) {
    m_worldToLocal = m_localToWorld.Inverse();
    m_worldToLocalMark = mark;
  }
  return m_worldToLocal;
}

Vector3 Transform::Position() const {
  if (!m_parent) return m_localPosition;
  return m_parent->LocalToWorldMatrix().MultiplyPoint3x4(m_localPosition);
}

void Transform::SetPosition(const Vector3& p) {
  m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
  MarkDirty();
}

Quaternion Transform::Rotation() const {
  Quaternion q = m_localRotation;
  // Built from the local rotations instead of the matrix, so scale has no part in it.
  for (const Transform* t = m_parent; t; t = t->m_parent) q = t->m_localRotation * q;
  return q;
}

void Transform::SetRotation(const Quaternion& q) {
  m_localRotation = m_parent ? m_parent->Rotation().Inverse() * q : q;
  MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::LossyScale() const {
  Vector3 s = m_localScale;
  // Scales are multiplied axis by axis and rotations between the levels are ignored, so under a
  // rotated, unevenly scaled parent the result is only approximate.
  for (const Transform* t = m_parent; t; t = t->m_parent) s = Vector3::Scale(s, t->m_localScale);
  return s;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return WorldToLocalMatrix().MultiplyVector(v);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  if (relativeTo == Space::World) {
    SetPosition(Position() + delta);
  } else {
    // The delta is turned but not scaled: one unit forward is one world unit even at scale 2.
    SetPosition(Position() + TransformDirection(delta));
  }
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  const Quaternion r = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self) {
    SetLocalRotation(m_localRotation * r);
  } else {
    const Quaternion world = Rotation();
    // The product reduces to r * world, a turn about the world axes applied after the current
    // rotation.
    SetRotation(world * (world.Inverse() * r * world));
  }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  const Vector3 forward = worldPosition - Position();
  // Closer than about a millionth of a unit there is no usable direction, so the rotation is kept.
  if (forward.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::Transfer(Serializer& s) {
  s.Field("localPosition", m_localPosition);
  s.Field("localRotation", m_localRotation);
  s.Field("localScale", m_localScale);
  if (s.IsReading()) {
    m_dirty = false;  // MarkDirty stops at dirty nodes; make sure it reaches the children
    MarkDirty();
  }
}

void Transform::DestroyNow() {
  // A transform goes with its object.
  Debug::LogError("Destroying the transform component is not allowed; destroy its object instead");
  CancelDestroy();
  HierarchyEpoch::Bump();
}

void Transform::SetForward(const Vector3& forward) {
  SetRotation(forward.SqrMagnitude() == 0.0f ? Quaternion::Identity() : Quaternion::LookRotation(forward));
}

// The result depends on `up` alone, so an earlier turn about that axis is lost.
void Transform::SetUp(const Vector3& up) {
  SetRotation(up.SqrMagnitude() == 0.0f ? Quaternion::Identity() : Quaternion::FromToRotation(Vector3::Up(), up));
}

}  // namespace engine
