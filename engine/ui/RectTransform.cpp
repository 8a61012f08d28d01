#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"

namespace engine {
namespace {

bool SameBits(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

ObjectId IdOf(const Transform* t) { return t ? t->Id() : ObjectId{}; }

}  // namespace

// --- keeping up with the outside --------------------------------------------

Rect RectTransform::ParentRect() const {
  if (const RectTransform* parent = AsRectTransform(Parent())) return parent->rect();
  return Rect();
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  const Vector2 anchor = m_anchorMin + Vector2::Scale(m_anchorMax - m_anchorMin, m_pivot);
  return parentRect.Min() + Vector2::Scale(parentRect.Size(), anchor);
}

void RectTransform::SyncChanged() const {
  // What a sync absorbs moves the change mark: a move through the plain
  // transform interface, a new parent, a move or new parent above. A
  // parent's new size does not, but it reaches the children at once
  // (PropagateToChildren), as does the anchored position read from data.
  const uint64_t mark = ChangeMark();
  const_cast<RectTransform*>(this)->SyncMutable();
  // A sync that moved the rectangle is checked again on the next read.
  if (ChangeMark() == mark) m_syncedMark = mark;
}

void RectTransform::SyncMutable() {
  const Rect parentRect = ParentRect();  // brings the parent chain up to date first
  const Vector3 local = LocalPosition();
  const ObjectId parentId = IdOf(Parent());
  if (!m_needsApply && !SameBits(local, m_writtenLocal)) {
    // Moved through the plain transform interface: the new place wins.
    m_anchoredPosition = Vector2(local) - AnchorReference(parentRect);
    m_writtenLocal = local;
    m_syncedParent = parentId;
    const bool resized = !(parentRect == m_syncedParentRect);
    m_syncedParentRect = parentRect;
    if (resized) PropagateToChildren();
    NotifyIfResized();
    return;
  }
  if (m_needsApply || !(parentId == m_syncedParent) || !(parentRect == m_syncedParentRect)) {
    m_needsApply = false;
    m_syncedParent = parentId;
    m_syncedParentRect = parentRect;
    Apply();
    PropagateToChildren();
    NotifyIfResized();
  }
}

void RectTransform::Apply() {
  const Vector2 xy = AnchorReference(m_syncedParentRect) + m_anchoredPosition;
  WriteLocalPosition(Vector3(xy.x, xy.y, LocalPosition().z));
}

void RectTransform::WriteLocalPosition(const Vector3& p) {
  if (!SameBits(p, LocalPosition())) SetLocalPosition(p);
  m_writtenLocal = LocalPosition();
}

void RectTransform::PropagateToChildren() {
  for (Transform* child : Children()) {
    if (RectTransform* rt = AsRectTransform(child)) rt->SyncMutable();
  }
}

void RectTransform::NotifyIfResized() {
  const Vector2 size = Vector2::Scale(m_syncedParentRect.Size(), m_anchorMax - m_anchorMin) + m_sizeDelta;
  if (size.x == m_toldSize.x && size.y == m_toldSize.y) return;
  m_toldSize = size;
  GameObject* go = gameObject();
  if (!go || go->IsDestroying()) return;
  // A listener may add or remove components; walk the ones there now by reference.
  std::vector<Ref<Component>> listeners;
  for (const auto& c : go->Components()) {
    if (dynamic_cast<IRectTransformDimensionsListener*>(c.get())) listeners.emplace_back(c.get());
  }
  for (const Ref<Component>& ref : listeners) {
    Component* c = ref.Get();
    if (!c || c->IsDestroying()) continue;
    dynamic_cast<IRectTransformDimensionsListener*>(c)->OnRectTransformDimensionsChange();
  }
}

void RectTransform::ForceUpdateRectTransforms() {
  SyncMutable();
  for (Transform* child : Children()) {
    if (RectTransform* rt = AsRectTransform(child)) rt->ForceUpdateRectTransforms();
  }
}

// --- properties ---------------------------------------------------------------

Vector2 RectTransform::anchorMin() const {
  Sync();
  return m_anchorMin;
}

Vector2 RectTransform::anchorMax() const {
  Sync();
  return m_anchorMax;
}

Vector2 RectTransform::pivot() const {
  Sync();
  return m_pivot;
}

Vector2 RectTransform::sizeDelta() const {
  Sync();
  return m_sizeDelta;
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return m_anchoredPosition;
}

Vector3 RectTransform::anchoredPosition3D() const {
  Sync();
  return Vector3(m_anchoredPosition.x, m_anchoredPosition.y, LocalPosition().z);
}

void RectTransform::SetAnchorMin(const Vector2& v) {
  SyncMutable();
  m_anchorMin = v;
  Apply();
  PropagateToChildren();
  NotifyIfResized();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
  SyncMutable();
  m_anchorMax = v;
  Apply();
  PropagateToChildren();
  NotifyIfResized();
}

void RectTransform::SetPivot(const Vector2& v) {
  SyncMutable();
  m_pivot = v;
  Apply();
  PropagateToChildren();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
  SyncMutable();
  m_sizeDelta = v;
  Apply();
  PropagateToChildren();
  NotifyIfResized();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
  SyncMutable();
  m_anchoredPosition = v;
  Apply();
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
  SyncMutable();
  m_anchoredPosition = Vector2(v.x, v.y);
  const Vector2 xy = AnchorReference(m_syncedParentRect) + m_anchoredPosition;
  WriteLocalPosition(Vector3(xy.x, xy.y, v.z));
}

Vector2 RectTransform::offsetMin() const {
  Sync();
  return m_anchoredPosition - Vector2::Scale(m_sizeDelta, m_pivot);
}

Vector2 RectTransform::offsetMax() const {
  Sync();
  return m_anchoredPosition + Vector2::Scale(m_sizeDelta, Vector2::One() - m_pivot);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
  SyncMutable();
  const Vector2 offset = v - (m_anchoredPosition - Vector2::Scale(m_sizeDelta, m_pivot));
  m_sizeDelta -= offset;
  m_anchoredPosition += Vector2::Scale(offset, Vector2::One() - m_pivot);
  Apply();
  PropagateToChildren();
  NotifyIfResized();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  SyncMutable();
  const Vector2 offset = v - (m_anchoredPosition + Vector2::Scale(m_sizeDelta, Vector2::One() - m_pivot));
  m_sizeDelta += offset;
  m_anchoredPosition += Vector2::Scale(offset, m_pivot);
  Apply();
  PropagateToChildren();
  NotifyIfResized();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3(r.XMin(), r.YMin(), 0.0f), Vector3(r.XMin(), r.YMax(), 0.0f), Vector3(r.XMax(), r.YMax(), 0.0f),
          Vector3(r.XMax(), r.YMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  const Matrix4x4& m = LocalToWorldMatrix();
  for (Vector3& c : corners) c = m.MultiplyPoint3x4(c);
  return corners;
}

const RectTransform::WorldPlane& RectTransform::UpdateWorldPlane() const {
  const uint64_t mark = ChangeMark();
  const Quaternion rotation = Rotation();
  m_plane = {Position(), rotation * Vector3::Back(), rotation * Vector3::Forward()};
  m_planeMark = mark;
  return m_plane;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  SyncMutable();
  const int i = static_cast<int>(axis);
  const float span = m_syncedParentRect.Size()[i] * (m_anchorMax[i] - m_anchorMin[i]);
  m_sizeDelta[i] = size - span;
  Apply();
  PropagateToChildren();
  NotifyIfResized();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  SyncMutable();
  const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  m_anchorMin[i] = anchor;
  m_anchorMax[i] = anchor;
  m_sizeDelta[i] = size;
  m_anchoredPosition[i] = fromEnd ? -inset - size * (1.0f - m_pivot[i]) : inset + size * m_pivot[i];
  Apply();
  PropagateToChildren();
  NotifyIfResized();
}

void RectTransform::Transfer(Serializer& s) {
  if (s.IsWriting()) SyncMutable();
  Transform::Transfer(s);
  s.Field("anchorMin", m_anchorMin);
  s.Field("anchorMax", m_anchorMax);
  s.Field("pivot", m_pivot);
  s.Field("sizeDelta", m_sizeDelta);
  const bool hasAnchored = s.IsWriting() || s.Node().contains("anchoredPosition");
  s.Field("anchoredPosition", m_anchoredPosition);
  if (s.IsReading()) {
    const Rect parentRect = ParentRect();
    // Hand-written data may place a rectangle by its local position alone.
    if (!hasAnchored && s.Node().contains("localPosition")) {
      m_anchoredPosition = Vector2(LocalPosition()) - AnchorReference(parentRect);
    }
    m_needsApply = true;
    SyncMutable();
  }
}

// --- screen points --------------------------------------------------------------

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, const Vector2& screenPoint) {
  if (camera) return camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
  return Ray(Vector3(screenPoint.x, screenPoint.y, -1000.0f), Vector3::Forward());
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
  if (!camera) return Vector2(worldPoint.x, worldPoint.y);
  return Vector2(camera->WorldToScreenPoint(worldPoint));
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
  worldPoint = Vector3::Zero();
  if (!rect) return false;
  rect->rect();  // brings the placement up to date
  const Ray ray = ScreenPointToRay(camera, screenPoint);
  const RectTransform::WorldPlane& plane = rect->worldPlane();
  const float denom = Vector3::Dot(plane.normal, ray.direction);
  if (std::fabs(denom) < 1e-6f) return false;
  const float t = Vector3::Dot(plane.position - ray.origin, plane.normal) / denom;
  // A camera sees only what lies in front of it.
  if (camera && t < 0.0f) return false;
  worldPoint = ray.GetPoint(t);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
  localPoint = Vector2::Zero();
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  localPoint = Vector2(rect->InverseTransformPoint(world));
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  return rect->rect().Contains(local);
}

}  // namespace engine
