// Slider: a value between a minimum and a maximum (0 and 1 by default),
// optionally whole numbers, shown by a fill and a handle laid out along one
// of four directions. Setting the value clamps it; a change updates the fill
// and handle and raises onValueChanged (SetValueWithoutNotify does not).
//
// Layout: the fill's anchors span from the start edge to the value (a filled
// image takes the value as its fill amount instead), the handle's anchors sit
// at the value; across the axis both span their parent. A press on the
// handle keeps the grab point under the pointer while dragging; a press
// beside it jumps there. The arrow keys of the slider's axis move one step
// (1 for whole numbers, a tenth of the range otherwise).
//
// The layout and pointer helpers are static so that sliders of other value
// types (whole numbers as ints) share them.
#pragma once

#include <optional>

#include "engine/Object.h"
#include "engine/Vector.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;
class Transform;

class Slider : public Selectable,
               public IInitializePotentialDragHandler,
               public IDragHandler,
               public IMoveHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  class SliderEvent : public UIEvent<float> {};

  std::string TypeName() const override { return "Slider"; }
  void Transfer(Serializer& s) override;

  float value() const { return m_value; }
  // Clamped to [minValue, maxValue] (rounded when wholeNumbers); NaN is ignored.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float minValue() const { return m_minValue; }
  float maxValue() const { return m_maxValue; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return m_wholeNumbers; }
  void SetWholeNumbers(bool whole);
  // The value as a share of the range (0 when the range is empty).
  float normalizedValue() const;
  // The share of the range, clamped to [0, 1]; NaN is ignored.
  void SetNormalizedValue(float fraction);
  // What one key press moves.
  float stepSize() const { return m_wholeNumbers ? 1.0f : (m_maxValue - m_minValue) * 0.1f; }

  Direction direction() const { return m_direction; }
  void SetDirection(Direction direction) { SetDirection(direction, false); }
  // includeRectLayouts: the slider's rectangles below it are mirrored (and
  // turned for a change of axis) so that the layout reads the same from the
  // new start.
  void SetDirection(Direction direction, bool includeRectLayouts);
  Axis axis() const { return AxisOf(m_direction); }
  bool reverseValue() const { return IsReversed(m_direction); }

  RectTransform* fillRect() const;
  void SetFillRect(RectTransform* rect);
  RectTransform* handleRect() const;
  void SetHandleRect(RectTransform* rect);

  SliderEvent& onValueChanged() { return m_onValueChanged; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnMove(AxisEventData& eventData) override;

  // --- shared with sliders of other value types ------------------------------
  static Axis AxisOf(Direction d) {
    return d == Direction::LeftToRight || d == Direction::RightToLeft ? Axis::Horizontal : Axis::Vertical;
  }
  static bool IsReversed(Direction d) { return d == Direction::RightToLeft || d == Direction::TopToBottom; }
  // Places the fill and the handle (either may be null) for a share of the range.
  static void PlaceFillAndHandle(RectTransform* fill, RectTransform* handle, Direction d, float normalized);
  // Turns and mirrors the rectangles below root for a change of direction.
  static void FlipRectLayouts(RectTransform* root, Direction from, Direction to);
  // A press: where it grabbed the handle (from the handle's pivot) when it is
  // on the handle; none when it is beside it.
  static std::optional<Vector2> GrabOffset(RectTransform* handle, const PointerEventData& eventData);
  // The share of the range under the pointer, in the area the handle (else
  // the fill) slides in; none when the area has no length or the pointer's
  // ray misses it.
  static std::optional<float> FractionUnderPointer(RectTransform* fill, RectTransform* handle, Direction d,
                                                   const Vector2& grabOffset, const PointerEventData& eventData);
  // The key press's step along the direction: +1, -1, or 0 across the axis.
  static int MoveStep(Direction d, MoveDirection move);

 protected:
  void OnEnable() override;

 private:
  float Clamp(float v) const;
  void Set(float value, bool notify);
  void UpdateVisuals();
  bool MayDrag(const PointerEventData& eventData) const;
  void UpdateDrag(const PointerEventData& eventData);

  Ref<RectTransform> m_fillRect;
  Ref<RectTransform> m_handleRect;
  Direction m_direction = Direction::LeftToRight;
  float m_value = 0.0f;
  float m_minValue = 0.0f;
  float m_maxValue = 1.0f;
  bool m_wholeNumbers = false;
  SliderEvent m_onValueChanged;
  Vector2 m_offset;  // where the press grabbed the handle
};

}  // namespace engine
