#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {
namespace {

// The pull left when the content is overStretching past an edge of a view viewSize long.
float RubberDelta(float overStretching, float viewSize) {
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring toward target over about smoothTime seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * exp;
  float result = target + (change + temp) * exp;
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    speed = dt > 0.0f ? (result - target) / dt : 0.0f;
  }
  return result;
}

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void ScrollRect::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("content", m_content);
  s.Field("viewport", m_viewport);
  s.Field("horizontal", horizontal);
  s.Field("vertical", vertical);
  int type = static_cast<int>(movementType);
  s.Field("movementType", type);
  movementType = static_cast<MovementType>(std::clamp(type, 0, 2));
  s.Field("elasticity", elasticity);
  s.Field("inertia", inertia);
  s.Field("decelerationRate", decelerationRate);
  s.Field("scrollSensitivity", scrollSensitivity);
  s.Field("horizontalScrollbar", m_scrollbars[0]);
  s.Field("verticalScrollbar", m_scrollbars[1]);
}

Scrollbar* ScrollRect::horizontalScrollbar() const { return m_scrollbars[0].Get(); }
Scrollbar* ScrollRect::verticalScrollbar() const { return m_scrollbars[1].Get(); }

void ScrollRect::SetScrollbar(int axis, Scrollbar* bar) {
  Unhook(axis);
  m_scrollbars[axis] = bar;
  if (isActiveAndEnabled()) Hook(axis);
}

// The bar holds a weak handle, so a scroll view destroyed first leaves it a
// listener that does nothing.
void ScrollRect::Hook(int axis) {
  Scrollbar* bar = m_scrollbars[axis].Get();
  if (!bar || m_scrollbarListeners[axis] != 0) return;
  Ref<ScrollRect> self(this);
  m_scrollbarListeners[axis] = bar->onValueChanged().AddListener([self, axis](float value) {
    if (ScrollRect* view = self.Get()) view->SetNormalizedPositionOn(axis, value);
  });
}

void ScrollRect::Unhook(int axis) {
  if (m_scrollbarListeners[axis] == 0) return;
  if (Scrollbar* bar = m_scrollbars[axis].Get()) bar->onValueChanged().RemoveListener(m_scrollbarListeners[axis]);
  m_scrollbarListeners[axis] = 0;
}

void ScrollRect::OnEnable() {
  Hook(0);
  Hook(1);
}

void ScrollRect::OnDestroy() {
  Unhook(0);
  Unhook(1);
}

void ScrollRect::UpdateScrollbars(const Vector2& offset) {
  const Vector2 position = normalizedPosition();
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = m_scrollbars[axis].Get();
    if (!bar) continue;
    const float contentSize = axis == 0 ? m_contentBounds.width : m_contentBounds.height;
    const float viewSize = axis == 0 ? m_viewBounds.width : m_viewBounds.height;
    bar->SetSize(contentSize > 0.0f ? std::clamp((viewSize - std::fabs(Axis(offset, axis))) / contentSize, 0.0f, 1.0f)
                                    : 1.0f);
    bar->SetValueWithoutNotify(Axis(position, axis));
  }
}

RectTransform* ScrollRect::content() const { return m_content.Get(); }
void ScrollRect::SetContent(RectTransform* content) { m_content = content; }

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = m_viewport.Get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::SetViewport(RectTransform* viewport) { m_viewport = viewport; }

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  RectTransform* c = content();
  m_viewBounds = view ? view->rect() : Rect();
  if (!c || !view) {
    m_contentBounds = Rect();
    return;
  }
  const auto corners = c->GetWorldCorners();
  Vector2 lo(INFINITY, INFINITY);
  Vector2 hi(-INFINITY, -INFINITY);
  for (const Vector3& w : corners) {
    const Vector3 p = view->InverseTransformPoint(w);
    lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
    hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
  }
  // Content smaller than the view fills it, placed by its pivot.
  const Vector2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = (axis == 0 ? m_viewBounds.width : m_viewBounds.height) - (Axis(hi, axis) - Axis(lo, axis));
    if (excess > 0.0f) {
      Axis(lo, axis) -= excess * Axis(pivot, axis);
      Axis(hi, axis) += excess * (1.0f - Axis(pivot, axis));
    }
  }
  m_contentBounds = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Vector2 viewMin(m_viewBounds.XMin(), m_viewBounds.YMin());
  const Vector2 viewMax(m_viewBounds.XMax(), m_viewBounds.YMax());
  const Vector2 min = Vector2(m_contentBounds.XMin(), m_contentBounds.YMin()) + delta;
  const Vector2 max = Vector2(m_contentBounds.XMax(), m_contentBounds.YMax()) + delta;
  const bool enabled[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabled[axis]) continue;
    if (Axis(min, axis) > Axis(viewMin, axis)) {
      Axis(offset, axis) = Axis(viewMin, axis) - Axis(min, axis);
    } else if (Axis(max, axis) < Axis(viewMax, axis)) {
      Axis(offset, axis) = Axis(viewMax, axis) - Axis(max, axis);
    }
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content();
  if (!c) return;
  const Vector2 now = c->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
    m_onValueChanged.Invoke(normalizedPosition());
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  m_velocity = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !content()) return;
  UpdateBounds();
  m_pointerStartLocalCursor = Vector2::Zero();
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, eventData.pressEventCamera(),
                                                           m_pointerStartLocalCursor);
  m_contentStartPosition = content()->anchoredPosition();
  m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!m_dragging || eventData.button != InputButton::Left || !isActiveAndEnabled() || !content()) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                eventData.pressEventCamera(), local)) {
    return;
  }
  UpdateBounds();
  Vector2 position = m_contentStartPosition + (local - m_pointerStartLocalCursor);
  const Vector2 offset = CalculateOffset(position - content()->anchoredPosition());
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, m_viewBounds.width);
    if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, m_viewBounds.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!isActiveAndEnabled() || !content()) return;
  UpdateBounds();
  Vector2 delta = eventData.scrollDelta;
  delta.y *= -1.0f;  // the wheel up moves the content down
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0.0f;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0.0f;
  }
  Vector2 position = content()->anchoredPosition() + delta * scrollSensitivity;
  if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - content()->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
  Unhook(0);
  Unhook(1);
  m_dragging = false;
  m_velocity = Vector2::Zero();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content();
  if (!c) return;
  UpdateBounds();
  const float dt = Time::UnscaledDeltaTime();
  const Vector2 offset = CalculateOffset(Vector2::Zero());
  if (!m_dragging && (offset != Vector2::Zero() || m_velocity != Vector2::Zero())) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
        float speed = Axis(m_velocity, axis);
        Axis(position, axis) = SmoothDamp(Axis(position, axis), Axis(position, axis) + Axis(offset, axis), speed,
                                          elasticity, dt);
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
        Axis(m_velocity, axis) = speed;
      } else if (inertia) {
        Axis(m_velocity, axis) *= std::pow(decelerationRate, dt);
        if (std::fabs(Axis(m_velocity, axis)) < 1.0f) Axis(m_velocity, axis) = 0.0f;
        Axis(position, axis) += Axis(m_velocity, axis) * dt;
      } else {
        Axis(m_velocity, axis) = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (m_dragging && inertia && dt > 0.0f) {
    const Vector2 newVelocity = (c->anchoredPosition() - m_prevPosition) * (1.0f / dt);
    m_velocity = Vector2(Mathf::Lerp(m_velocity.x, newVelocity.x, dt * 10.0f),
                         Mathf::Lerp(m_velocity.y, newVelocity.y, dt * 10.0f));
  }
  m_prevPosition = c->anchoredPosition();
  UpdateScrollbars(CalculateOffset(Vector2::Zero()));
}

Vector2 ScrollRect::normalizedPosition() {
  UpdateBounds();
  Vector2 result;
  for (int axis = 0; axis < 2; ++axis) {
    const float contentSize = axis == 0 ? m_contentBounds.width : m_contentBounds.height;
    const float viewSize = axis == 0 ? m_viewBounds.width : m_viewBounds.height;
    const float contentMin = axis == 0 ? m_contentBounds.XMin() : m_contentBounds.YMin();
    const float viewMin = axis == 0 ? m_viewBounds.XMin() : m_viewBounds.YMin();
    if (contentSize <= viewSize) {
      Axis(result, axis) = viewMin > contentMin ? 1.0f : 0.0f;
    } else {
      Axis(result, axis) = (viewMin - contentMin) / (contentSize - viewSize);
    }
  }
  return result;
}

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
  RectTransform* c = content();
  if (!c) return;
  UpdateBounds();
  Vector2 position = c->anchoredPosition();
  for (int axis = 0; axis < 2; ++axis) {
    const float contentSize = axis == 0 ? m_contentBounds.width : m_contentBounds.height;
    const float viewSize = axis == 0 ? m_viewBounds.width : m_viewBounds.height;
    const float contentMin = axis == 0 ? m_contentBounds.XMin() : m_contentBounds.YMin();
    const float viewMin = axis == 0 ? m_viewBounds.XMin() : m_viewBounds.YMin();
    const float hidden = contentSize - viewSize;
    const float wantedMin = viewMin - Axis(value, axis) * hidden;
    Axis(position, axis) += wantedMin - contentMin;
  }
  m_velocity = Vector2::Zero();
  SetContentAnchoredPosition(position);
}

void ScrollRect::SetNormalizedPositionOn(int axis, float value) {
  RectTransform* c = content();
  if (!c) return;
  UpdateBounds();
  const float contentSize = axis == 0 ? m_contentBounds.width : m_contentBounds.height;
  const float viewSize = axis == 0 ? m_viewBounds.width : m_viewBounds.height;
  const float contentMin = axis == 0 ? m_contentBounds.XMin() : m_contentBounds.YMin();
  const float viewMin = axis == 0 ? m_viewBounds.XMin() : m_viewBounds.YMin();
  Vector2 position = c->anchoredPosition();
  Axis(position, axis) += viewMin - value * (contentSize - viewSize) - contentMin;
  SetContentAnchoredPosition(position);
}

}  // namespace engine
