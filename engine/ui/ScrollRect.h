// ScrollRect: a scroll view that moves its content rectangle inside its
// viewport by drags and the wheel. Movement types: unrestricted, elastic
// (the content may be pulled past the edges and springs back over
// `elasticity` seconds; past an edge a drag moves it less and less) and
// clamped. After a drag the content glides on with its velocity, which
// `decelerationRate` scales down per second. The spring, glide and velocity
// run in LateUpdate on unscaled time. Bounds are the content's corners in
// the viewport's space; content smaller than the viewport is padded about
// its pivot. Scroll bars follow the content in LateUpdate (their value the
// normalised position, their size the share shown) and move it when set;
// children of the viewport take pointer hits only inside it.
#pragma once

#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/Vector.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  class ScrollRectEvent : public UIEvent<Vector2> {};

  std::string TypeName() const override { return "ScrollRect"; }
  void Transfer(Serializer& s) override;

  RectTransform* content() const;
  void SetContent(RectTransform* content);
  // The viewport, else the scroll view's own rectangle.
  RectTransform* viewRect() const;
  void SetViewport(RectTransform* viewport);

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;

  Vector2 velocity() const { return m_velocity; }
  void SetVelocity(const Vector2& v) { m_velocity = v; }
  bool dragging() const { return m_dragging; }
  // 0 at the content's left or bottom edge, 1 at its right or top.
  Vector2 normalizedPosition();
  void SetNormalizedPosition(const Vector2& value);
  void StopMovement() { m_velocity = Vector2::Zero(); }
  // Raised with the normalised position whenever the content moves.
  ScrollRectEvent& onValueChanged() { return m_onValueChanged; }

  Scrollbar* horizontalScrollbar() const;
  void SetHorizontalScrollbar(Scrollbar* bar) { SetScrollbar(0, bar); }
  Scrollbar* verticalScrollbar() const;
  void SetVerticalScrollbar(Scrollbar* bar) { SetScrollbar(1, bar); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void UpdateBounds();
  ScrollRectEvent m_onValueChanged;
  Vector2 CalculateOffset(const Vector2& delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetScrollbar(int axis, Scrollbar* bar);
  void Hook(int axis);
  void Unhook(int axis);
  void SetNormalizedPositionOn(int axis, float value);
  void UpdateScrollbars(const Vector2& offset);

  Ref<RectTransform> m_content;
  Ref<RectTransform> m_viewport;
  Vector2 m_velocity;
  bool m_dragging = false;
  Vector2 m_pointerStartLocalCursor;
  Vector2 m_contentStartPosition;
  Vector2 m_prevPosition;
  Rect m_viewBounds;
  Rect m_contentBounds;
  Ref<Scrollbar> m_scrollbars[2];
  int m_scrollbarListeners[2] = {0, 0};  // 0: none hooked
};

}  // namespace engine
