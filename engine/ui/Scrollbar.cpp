#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

float& Along(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Along(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void Scrollbar::Transfer(Serializer& s) {
  Selectable::Transfer(s);
  s.Field("handleRect", m_handleRect);
  int direction = static_cast<int>(m_direction);
  s.Field("direction", direction);
  m_direction = static_cast<Direction>(std::clamp(direction, 0, 3));
  s.Field("value", m_value);
  s.Field("size", m_size);
  s.Field("numberOfSteps", m_numberOfSteps);
  m_value = std::clamp(m_value, 0.0f, 1.0f);
  m_size = std::clamp(m_size, 0.0f, 1.0f);
  m_numberOfSteps = std::clamp(m_numberOfSteps, 0, 11);
}

RectTransform* Scrollbar::handleRect() const { return m_handleRect.Get(); }

void Scrollbar::SetHandleRect(RectTransform* handle) {
  m_handleRect = handle;
  UpdateVisuals();
}

void Scrollbar::SetDirection(Direction d) {
  m_direction = d;
  UpdateVisuals();
}

float Scrollbar::value() const {
  if (m_numberOfSteps > 1) {
    const float steps = static_cast<float>(m_numberOfSteps - 1);
    return std::round(m_value * steps) / steps;
  }
  return m_value;
}

void Scrollbar::Set(float v, bool notify) {
  if (std::isnan(v)) return;
  const float before = value();
  m_value = std::clamp(v, 0.0f, 1.0f);
  if (before == value()) return;
  UpdateVisuals();
  if (notify) m_onValueChanged.Invoke(value());
}

void Scrollbar::SetSize(float v) {
  if (std::isnan(v)) return;
  m_size = std::clamp(v, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
  m_numberOfSteps = std::clamp(n, 0, 11);
  UpdateVisuals();
}

void Scrollbar::OnEnable() { UpdateVisuals(); }

RectTransform* Scrollbar::container() const {
  RectTransform* handle = handleRect();
  return handle && handle->Parent() ? dynamic_cast<RectTransform*>(handle->Parent()) : nullptr;
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect();
  if (!handle) return;
  Vector2 min = Vector2::Zero();
  Vector2 max(1.0f, 1.0f);
  const float movement = value() * (1.0f - m_size);
  if (reversed()) {
    Along(min, axis()) = 1.0f - movement - m_size;
    Along(max, axis()) = 1.0f - movement;
  } else {
    Along(min, axis()) = movement;
    Along(max, axis()) = movement + m_size;
  }
  handle->SetAnchorMin(min);
  handle->SetAnchorMax(max);
}

bool Scrollbar::MayDrag(const PointerEventData& eventData) const {
  return IsActive() && IsInteractable() && eventData.button == InputButton::Left;
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  RectTransform* handle = handleRect();
  if (!MayDrag(eventData) || !handle) return;
  if (RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position, eventData.enterEventCamera())) {
    return;
  }
  // Beside the handle: one page towards the press.
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position,
                                                                eventData.pressEventCamera(), local)) {
    return;
  }
  float step = Along(local, axis()) < 0.0f ? -m_size : m_size;
  if (reversed()) step = -step;
  SetValue(value() + step);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* handle = handleRect();
  if (!MayDrag(eventData) || !handle || !container()) return;
  // Where the press grabbed the handle: the drag begins only after a move.
  m_offset = Vector2::Zero();
  Vector2 local;
  if (RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.pressPosition,
                                                         eventData.pressEventCamera()) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.pressPosition,
                                                               eventData.pressEventCamera(), local)) {
    m_offset = local - handle->rect().Center();
  }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  UpdateDrag(eventData);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* handle = handleRect();
  RectTransform* parent = container();
  if (!handle || !parent) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, eventData.position,
                                                                eventData.pressEventCamera(), local)) {
    return;
  }
  const Rect area = parent->rect();
  const Rect own = handle->rect();
  // The handle's lower corner, were its centre under the grab point.
  const Vector2 centre = local - m_offset - Vector2(area.x, area.y);
  const Vector2 corner = centre - (Vector2(own.width, own.height) - handle->sizeDelta()) * 0.5f;
  const float remaining = (axis() == 0 ? area.width : area.height) * (1.0f - m_size);
  if (remaining <= 0.0f) return;
  const float share = Along(corner, axis()) / remaining;
  SetValue(reversed() ? 1.0f - share : share);
}

}  // namespace engine
