#include "ui/SliderInt.h"

#include <algorithm>
#include <cmath>

#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

using engine::RectTransform;
using engine::Vector2;

void SliderInt::Transfer(engine::Serializer& s) {
  engine::Selectable::Transfer(s);
  s.Field("m_MinValue", m_MinValue);
  s.Field("m_MaxValue", m_MaxValue);
  s.Field("m_Value", m_Value);
  int direction = static_cast<int>(m_Direction);
  s.Field("m_Direction", direction);
  m_Direction = static_cast<Direction>(std::clamp(direction, 0, 3));
  s.Field("m_FillRect", m_FillRect);
  s.Field("m_HandleRect", m_HandleRect);
  m_Value = std::clamp(m_Value, std::min(m_MinValue, m_MaxValue), std::max(m_MinValue, m_MaxValue));
}

void SliderInt::OnEnable() {
  engine::Selectable::OnEnable();
  UpdateVisuals();
}

void SliderInt::SetMinValue(int v) {
  if (v == m_MinValue) return;
  m_MinValue = v;
  Set(m_Value, true);
  UpdateVisuals();
}

void SliderInt::SetMaxValue(int v) {
  if (v == m_MaxValue) return;
  m_MaxValue = v;
  Set(m_Value, true);
  UpdateVisuals();
}

void SliderInt::Set(int v, bool notify) {
  const int clamped = std::clamp(v, std::min(m_MinValue, m_MaxValue), std::max(m_MinValue, m_MaxValue));
  if (clamped == m_Value) return;
  m_Value = clamped;
  UpdateVisuals();
  if (notify) m_OnValueChanged.Invoke(m_Value);
}

float SliderInt::normalizedValue() const {
  if (m_MinValue == m_MaxValue) return 0.0f;
  return static_cast<float>(m_Value - m_MinValue) / static_cast<float>(m_MaxValue - m_MinValue);
}

int SliderInt::ValueForFraction(int min, int max, float fraction) {
  if (!(fraction > 0.0f)) fraction = 0.0f;  // NaN too
  if (fraction > 1.0f) fraction = 1.0f;
  // In float, as the value is a float fraction: 0.35 of 10 is exactly 3.5 there.
  const float raw = static_cast<float>(min) + fraction * static_cast<float>(max - min);
  return static_cast<int>(std::nearbyint(raw));  // the default rounding mode: half to even
}

void SliderInt::SetNormalizedValue(float fraction) { SetValue(ValueForFraction(m_MinValue, m_MaxValue, fraction)); }

SliderInt::Axis SliderInt::axis() const {
  return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? Axis::Horizontal
                                                                                         : Axis::Vertical;
}

bool SliderInt::reverseValue() const {
  return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
}

void SliderInt::SetDirection(Direction direction, bool includeRectLayouts) {
  const Axis oldAxis = axis();
  const bool oldReverse = reverseValue();
  m_Direction = direction;
  if (includeRectLayouts) {
    // Mirror the rectangles so that the layout reads the same from the new start.
    auto flip = [&](RectTransform* rt) {
      if (!rt) return;
      const int a = static_cast<int>(axis());
      Vector2 min = rt->anchorMin(), max = rt->anchorMax(), pivot = rt->pivot(), pos = rt->anchoredPosition();
      if (axis() != oldAxis) {
        std::swap(min.x, min.y);
        std::swap(max.x, max.y);
        std::swap(pivot.x, pivot.y);
        std::swap(pos.x, pos.y);
      }
      if (reverseValue() != oldReverse) {
        auto& mn = a == 0 ? min.x : min.y;
        auto& mx = a == 0 ? max.x : max.y;
        const float lo = 1.0f - mx, hi = 1.0f - mn;
        mn = lo;
        mx = hi;
        (a == 0 ? pivot.x : pivot.y) = 1.0f - (a == 0 ? pivot.x : pivot.y);
        (a == 0 ? pos.x : pos.y) = -(a == 0 ? pos.x : pos.y);
      }
      rt->SetAnchorMin(min);
      rt->SetAnchorMax(max);
      rt->SetPivot(pivot);
      rt->SetAnchoredPosition(pos);
    };
    flip(m_FillRect.Get());
    flip(m_HandleRect.Get());
  }
  UpdateVisuals();
}

void SliderInt::SetFillRect(RectTransform* rect) {
  m_FillRect = rect;
  UpdateVisuals();
}

void SliderInt::SetHandleRect(RectTransform* rect) {
  m_HandleRect = rect;
  UpdateVisuals();
}

void SliderInt::UpdateVisuals() {
  const int a = static_cast<int>(axis());
  const float n = normalizedValue();
  if (RectTransform* fill = m_FillRect.Get()) {
    Vector2 min = fill->anchorMin(), max = fill->anchorMax();
    // The fill spans from the start edge to the value.
    if (reverseValue()) {
      (a == 0 ? min.x : min.y) = 1.0f - n;
      (a == 0 ? max.x : max.y) = 1.0f;
    } else {
      (a == 0 ? min.x : min.y) = 0.0f;
      (a == 0 ? max.x : max.y) = n;
    }
    fill->SetAnchorMin(min);
    fill->SetAnchorMax(max);
  }
  if (RectTransform* handle = m_HandleRect.Get()) {
    Vector2 min = handle->anchorMin(), max = handle->anchorMax();
    const float at = reverseValue() ? 1.0f - n : n;
    (a == 0 ? min.x : min.y) = at;
    (a == 0 ? max.x : max.y) = at;
    handle->SetAnchorMin(min);
    handle->SetAnchorMax(max);
  }
}

void SliderInt::UpdateDrag(const engine::PointerEventData& eventData) {
  RectTransform* moving = m_HandleRect.Get() ? m_HandleRect.Get() : m_FillRect.Get();
  if (!moving || !moving->Parent()) return;
  auto* area = dynamic_cast<RectTransform*>(moving->Parent());
  if (!area) return;
  const engine::Rect r = area->rect();
  const int a = static_cast<int>(axis());
  const float length = a == 0 ? r.width : r.height;
  if (length <= 0.0f) return;
  Vector2 local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position,
                                                                       eventData.pressEventCamera(), local)) {
    return;
  }
  float t = ((a == 0 ? local.x - r.x : local.y - r.y)) / length;
  t = std::clamp(t, 0.0f, 1.0f);
  SetNormalizedValue(reverseValue() ? 1.0f - t : t);
}

void SliderInt::OnPointerDown(engine::PointerEventData& eventData) {
  if (eventData.button != engine::InputButton::Left || !IsActive() || !IsInteractable()) {
    engine::Selectable::OnPointerDown(eventData);
    return;
  }
  engine::Selectable::OnPointerDown(eventData);
  UpdateDrag(eventData);
}

void SliderInt::OnDrag(engine::PointerEventData& eventData) {
  if (eventData.button != engine::InputButton::Left || !IsActive() || !IsInteractable()) return;
  UpdateDrag(eventData);
}

void SliderInt::OnInitializePotentialDrag(engine::PointerEventData& eventData) { eventData.useDragThreshold = false; }

void SliderInt::OnMove(engine::AxisEventData& eventData) {
  if (!IsActive() || !IsInteractable()) return;
  using engine::MoveDirection;
  const MoveDirection d = eventData.moveDir;
  const bool horizontal = axis() == Axis::Horizontal;
  int step = 0;
  if (horizontal && d == MoveDirection::Left) step = -1;
  if (horizontal && d == MoveDirection::Right) step = 1;
  if (!horizontal && d == MoveDirection::Down) step = -1;
  if (!horizontal && d == MoveDirection::Up) step = 1;
  if (step == 0) return;
  if (reverseValue()) step = -step;
  SetValue(m_Value + step);
}

}  // namespace Lumora::GameFramework
