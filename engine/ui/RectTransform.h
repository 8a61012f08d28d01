// The UI rectangle: a transform placed relative to its parent's rectangle by
// anchors (normalised points of the parent rectangle), a pivot (normalised
// point of its own rectangle), a size delta (size beyond the anchors' span)
// and an anchored position (pivot relative to the anchors' reference point).
//
// The anchored position is what the rectangle keeps: when the parent's
// rectangle changes or the transform moves to another parent without keeping
// its world position, the local position is derived again from it. A local or
// world position set through the plain transform interface (or a re-parenting
// that keeps the world position) is taken over into the anchored position the
// next time the rectangle is read.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Ray.h"
#include "engine/Rect.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

namespace engine {

class Camera;

// Components told when the rectangle of their object changes size (its
// anchors, size delta or parent's rectangle moved it), after the change.
class IRectTransformDimensionsListener {
 public:
  virtual ~IRectTransformDimensionsListener() = default;
  virtual void OnRectTransformDimensionsChange() = 0;
};

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  RectTransform() { m_isRectTransform = true; }

  std::string TypeName() const override { return "RectTransform"; }
  void Transfer(Serializer& s) override;

  Vector2 anchorMin() const;
  void SetAnchorMin(const Vector2& v);
  Vector2 anchorMax() const;
  void SetAnchorMax(const Vector2& v);
  Vector2 pivot() const;
  void SetPivot(const Vector2& v);
  Vector2 sizeDelta() const;
  void SetSizeDelta(const Vector2& v);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(const Vector2& v);
  // The anchored position with the local z.
  Vector3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(const Vector3& v);
  // Lower-left corner relative to the lower-left anchor, upper-right corner
  // relative to the upper-right anchor.
  Vector2 offsetMin() const;
  void SetOffsetMin(const Vector2& v);
  Vector2 offsetMax() const;
  void SetOffsetMax(const Vector2& v);

  // The rectangle in local space, relative to the pivot.
  Rect rect() const {
    Sync();
    const Vector2 size = Vector2::Scale(m_syncedParentRect.Size(), m_anchorMax - m_anchorMin) + m_sizeDelta;
    return Rect(-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y);
  }

  // Corners in local and world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  // The rectangle's plane in world space, for ray tests: the world position,
  // the normal (rotation * back) and the way the face looks (rotation *
  // forward). Kept while the transform's change mark stands, since every
  // change of a rotation or position here or above moves the mark.
  struct WorldPlane {
    Vector3 position;
    Vector3 normal;
    Vector3 facing;
  };
  const WorldPlane& worldPlane() const { return ChangeMark() == m_planeMark ? m_plane : UpdateWorldPlane(); }

  // Sets the size along an axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one edge of the parent, inset from it, with the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Brings this rectangle and everything below it up to date now (after the
  // plain transform interface moved things around).
  void ForceUpdateRectTransforms();

 private:
  // Absorbs outside changes (local position, parent, parent rectangle);
  // nothing while the transform's change mark stands.
  void Sync() const {
    if (ChangeMark() != m_syncedMark) SyncChanged();
  }
  void SyncChanged() const;
  const WorldPlane& UpdateWorldPlane() const;
  void SyncMutable();
  // The parent's rectangle in the parent's local space; zero without a RectTransform parent.
  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  // Writes the local position from the anchored position.
  void Apply();
  void WriteLocalPosition(const Vector3& p);
  // Children follow a change of this rectangle.
  void PropagateToChildren();
  // Tells the listeners on the object when the size differs from the one last told.
  void NotifyIfResized();

  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_pivot{0.5f, 0.5f};
  Vector2 m_sizeDelta{100.0f, 100.0f};
  Vector2 m_anchoredPosition{0.0f, 0.0f};

  // What the rectangle last saw of the outside, to notice changes.
  Vector3 m_writtenLocal{0.0f, 0.0f, 0.0f};
  ObjectId m_syncedParent;
  Rect m_syncedParentRect;
  bool m_needsApply = false;  // set after reading data: the anchored position wins
  mutable uint64_t m_syncedMark = 0;  // the change mark of the last sync that found nothing moving
  Vector2 m_toldSize{100.0f, 100.0f};  // the size the listeners last heard of
  mutable WorldPlane m_plane;
  mutable uint64_t m_planeMark = 0;  // the change mark m_plane was made at; 0: never
};

// The transform as a RectTransform, or null: a dynamic_cast without the walk of the class tree.
inline RectTransform* AsRectTransform(Transform* t) {
  return t && t->IsRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}
inline const RectTransform* AsRectTransform(const Transform* t) {
  return t && t->IsRectTransform() ? static_cast<const RectTransform*>(t) : nullptr;
}

// Screen points and rectangles. Without a camera screen space is the overlay
// canvas's world space (pixels, origin bottom-left) and a screen point is
// projected along the view axis; with one the point's ray from that camera
// is met with the rectangle's plane.
class RectTransformUtility {
 public:
  // The point where the screen point's ray meets the rectangle's plane, in the
  // rectangle's local space; (0, 0) and false when the ray does not meet it.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                 const Camera* camera, Vector2& localPoint);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                 Vector2& localPoint) {
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, nullptr, localPoint);
  }
  // The same point in world space; (0, 0, 0) and false without a hit.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                 const Camera* camera, Vector3& worldPoint);
  // Min edges inclusive, max edges exclusive.
  static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                           const Camera* camera = nullptr);
  // The ray a screen point stands for: from the camera, or straight into the screen.
  static Ray ScreenPointToRay(const Camera* camera, const Vector2& screenPoint);
  // A world point on screen: through the camera, or its x and y.
  static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

}  // namespace engine
