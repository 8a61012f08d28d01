#include "ui/SliderInt.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

void SliderInt::SetDirection(Direction direction, bool includeRectLayouts) {
  const Direction before = m_Direction;
  m_Direction = direction;
  if (includeRectLayouts && before != direction) {
    engine::Slider::FlipRectLayouts(dynamic_cast<RectTransform*>(transform()), before, direction);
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
  engine::Slider::PlaceFillAndHandle(m_FillRect.Get(), m_HandleRect.Get(), m_Direction, normalizedValue());
}

bool SliderInt::MayDrag(const engine::PointerEventData& eventData) const {
  return IsActive() && IsInteractable() && eventData.button == engine::InputButton::Left;
}

void SliderInt::UpdateDrag(const engine::PointerEventData& eventData) {
  if (std::optional<float> n = engine::Slider::FractionUnderPointer(m_FillRect.Get(), m_HandleRect.Get(), m_Direction,
                                                                    m_Offset, eventData)) {
    SetNormalizedValue(*n);
  }
}

void SliderInt::OnPointerDown(engine::PointerEventData& eventData) {
  engine::Selectable::OnPointerDown(eventData);
  if (!MayDrag(eventData)) return;
  m_Offset = Vector2::Zero();
  if (std::optional<Vector2> grab = engine::Slider::GrabOffset(m_HandleRect.Get(), eventData)) {
    m_Offset = *grab;
  } else {
    UpdateDrag(eventData);
  }
}

void SliderInt::OnDrag(engine::PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  UpdateDrag(eventData);
}

void SliderInt::OnInitializePotentialDrag(engine::PointerEventData& eventData) { eventData.useDragThreshold = false; }

void SliderInt::OnMove(engine::AxisEventData& eventData) {
  if (!IsActive() || !IsInteractable()) return;
  const int step = engine::Slider::MoveStep(m_Direction, eventData.moveDir);
  if (step != 0) SetValue(m_Value + step);
}

}  // namespace Lumora::GameFramework
