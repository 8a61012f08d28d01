#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

float& Along(Vector2& v, Slider::Axis axis) { return axis == Slider::Axis::Horizontal ? v.x : v.y; }
float Along(const Vector2& v, Slider::Axis axis) { return axis == Slider::Axis::Horizontal ? v.x : v.y; }

RectTransform* ParentRect(const RectTransform* rect) {
  return rect && rect->Parent() ? dynamic_cast<RectTransform*>(rect->Parent()) : nullptr;
}

float& OnAxis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
Vector2 Swapped(const Vector2& v) { return Vector2(v.y, v.x); }

// Mirrors the rectangle on an axis (0 x, 1 y): its pivot, and unless
// keepPositioning its anchors and anchored position; everything below it is
// mirrored whole.
void FlipLayoutOnAxis(RectTransform* rect, int axis, bool keepPositioning) {
  for (Transform* child : std::vector<Transform*>(rect->Children())) {
    if (auto* childRect = dynamic_cast<RectTransform*>(child)) FlipLayoutOnAxis(childRect, axis, false);
  }
  Vector2 pivot = rect->pivot();
  OnAxis(pivot, axis) = 1.0f - OnAxis(pivot, axis);
  rect->SetPivot(pivot);
  if (keepPositioning) return;
  Vector2 position = rect->anchoredPosition();
  OnAxis(position, axis) = -OnAxis(position, axis);
  rect->SetAnchoredPosition(position);
  Vector2 min = rect->anchorMin();
  Vector2 max = rect->anchorMax();
  const float low = OnAxis(min, axis);
  OnAxis(min, axis) = 1.0f - OnAxis(max, axis);
  OnAxis(max, axis) = 1.0f - low;
  rect->SetAnchorMin(min);
  rect->SetAnchorMax(max);
}

// Swaps the rectangle's axes: its pivot and size, and unless keepPositioning
// its anchors and anchored position; everything below it swaps whole.
void FlipLayoutAxes(RectTransform* rect, bool keepPositioning) {
  for (Transform* child : std::vector<Transform*>(rect->Children())) {
    if (auto* childRect = dynamic_cast<RectTransform*>(child)) FlipLayoutAxes(childRect, false);
  }
  rect->SetPivot(Swapped(rect->pivot()));
  rect->SetSizeDelta(Swapped(rect->sizeDelta()));
  if (keepPositioning) return;
  rect->SetAnchoredPosition(Swapped(rect->anchoredPosition()));
  const Vector2 min = rect->anchorMin();
  const Vector2 max = rect->anchorMax();
  rect->SetAnchorMin(Swapped(min));
  rect->SetAnchorMax(Swapped(max));
}

}  // namespace

void Slider::Transfer(Serializer& s) {
  Selectable::Transfer(s);
  s.Field("fillRect", m_fillRect);
  s.Field("handleRect", m_handleRect);
  int direction = static_cast<int>(m_direction);
  s.Field("direction", direction);
  m_direction = static_cast<Direction>(std::clamp(direction, 0, 3));
  s.Field("minValue", m_minValue);
  s.Field("maxValue", m_maxValue);
  s.Field("wholeNumbers", m_wholeNumbers);
  s.Field("value", m_value);
  m_value = Clamp(m_value);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

RectTransform* Slider::fillRect() const { return m_fillRect.Get(); }

void Slider::SetFillRect(RectTransform* rect) {
  m_fillRect = rect;
  UpdateVisuals();
}

RectTransform* Slider::handleRect() const { return m_handleRect.Get(); }

void Slider::SetHandleRect(RectTransform* rect) {
  m_handleRect = rect;
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  const float lo = std::min(m_minValue, m_maxValue);
  const float hi = std::max(m_minValue, m_maxValue);
  v = std::clamp(v, lo, hi);
  return m_wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
  if (std::isnan(value)) return;
  const float v = Clamp(value);
  if (v == m_value) return;
  m_value = v;
  UpdateVisuals();
  if (notify) m_onValueChanged.Invoke(v);
}

void Slider::SetMinValue(float v) {
  if (std::isnan(v) || v == m_minValue) return;
  m_minValue = v;
  Set(m_value, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (std::isnan(v) || v == m_maxValue) return;
  m_maxValue = v;
  Set(m_value, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  if (whole == m_wholeNumbers) return;
  m_wholeNumbers = whole;
  Set(m_value, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  const float range = m_maxValue - m_minValue;
  return range == 0.0f ? 0.0f : (m_value - m_minValue) / range;
}

void Slider::SetNormalizedValue(float fraction) {
  if (std::isnan(fraction)) return;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  SetValue(m_minValue + fraction * (m_maxValue - m_minValue));
}

void Slider::SetDirection(Direction direction, bool includeRectLayouts) {
  const Direction before = m_direction;
  m_direction = direction;
  if (includeRectLayouts && before != direction) {
    FlipRectLayouts(dynamic_cast<RectTransform*>(transform()), before, direction);
  }
  UpdateVisuals();
}

void Slider::UpdateVisuals() { PlaceFillAndHandle(m_fillRect.Get(), m_handleRect.Get(), m_direction, normalizedValue()); }

bool Slider::MayDrag(const PointerEventData& eventData) const {
  return IsActive() && IsInteractable() && eventData.button == InputButton::Left;
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!MayDrag(eventData)) return;
  m_offset = Vector2::Zero();
  if (std::optional<Vector2> grab = GrabOffset(m_handleRect.Get(), eventData)) {
    m_offset = *grab;
  } else {
    UpdateDrag(eventData);
  }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  UpdateDrag(eventData);
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  if (std::optional<float> n = FractionUnderPointer(m_fillRect.Get(), m_handleRect.Get(), m_direction, m_offset,
                                                    eventData)) {
    SetNormalizedValue(*n);
  }
}

void Slider::OnMove(AxisEventData& eventData) {
  if (!IsActive() || !IsInteractable()) return;
  const int step = MoveStep(m_direction, eventData.moveDir);
  if (step == 0) return;
  Set(m_value + static_cast<float>(step) * stepSize(), true);
}

// ---------------------------------------------------------------- shared

void Slider::PlaceFillAndHandle(RectTransform* fill, RectTransform* handle, Direction d, float normalized) {
  const Axis axis = AxisOf(d);
  const bool reverse = IsReversed(d);
  if (fill) {
    Vector2 min = Vector2::Zero();
    Vector2 max(1.0f, 1.0f);
    Image* image = fill->gameObject()->GetComponent<Image>();
    if (image && image->type() == Image::Type::Filled) {
      image->SetFillAmount(normalized);
    } else if (reverse) {
      Along(min, axis) = 1.0f - normalized;
    } else {
      Along(max, axis) = normalized;
    }
    fill->SetAnchorMin(min);
    fill->SetAnchorMax(max);
  }
  if (handle) {
    Vector2 min = Vector2::Zero();
    Vector2 max(1.0f, 1.0f);
    Along(min, axis) = Along(max, axis) = reverse ? 1.0f - normalized : normalized;
    handle->SetAnchorMin(min);
    handle->SetAnchorMax(max);
  }
}

void Slider::FlipRectLayouts(RectTransform* root, Direction from, Direction to) {
  if (!root) return;
  // The slider's own rectangle keeps its place: only its pivot (and size, for a turn) change.
  if (AxisOf(from) != AxisOf(to)) FlipLayoutAxes(root, true);
  if (IsReversed(from) != IsReversed(to)) FlipLayoutOnAxis(root, static_cast<int>(AxisOf(to)), true);
}

std::optional<Vector2> Slider::GrabOffset(RectTransform* handle, const PointerEventData& eventData) {
  if (!handle || !ParentRect(handle)) return std::nullopt;
  const Camera* camera = eventData.pressEventCamera();
  if (!RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position, camera)) return std::nullopt;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position, camera, local)) {
    return std::nullopt;
  }
  return local;
}

std::optional<float> Slider::FractionUnderPointer(RectTransform* fill, RectTransform* handle, Direction d,
                                                  const Vector2& grabOffset, const PointerEventData& eventData) {
  RectTransform* area = ParentRect(handle);
  if (!area) area = ParentRect(fill);
  if (!area) return std::nullopt;
  const Axis axis = AxisOf(d);
  const Rect r = area->rect();
  const float length = Along(Vector2(r.width, r.height), axis);
  if (!(length > 0.0f)) return std::nullopt;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, eventData.pressEventCamera(),
                                                               local)) {
    return std::nullopt;
  }
  const Vector2 fromStart = local - Vector2(r.x, r.y) - grabOffset;
  const float share = std::clamp(Along(fromStart, axis) / length, 0.0f, 1.0f);
  return IsReversed(d) ? 1.0f - share : share;
}

int Slider::MoveStep(Direction d, MoveDirection move) {
  int step = 0;
  if (AxisOf(d) == Axis::Horizontal) {
    if (move == MoveDirection::Left) step = -1;
    if (move == MoveDirection::Right) step = 1;
  } else {
    if (move == MoveDirection::Down) step = -1;
    if (move == MoveDirection::Up) step = 1;
  }
  return IsReversed(d) ? -step : step;
}

}  // namespace engine
