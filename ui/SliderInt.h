// SliderInt: the slider the scripts use for whole numbers. Values are ints,
// clamped to minValue..maxValue; the fill and handle rectangles are laid out
// along the direction, a drag or a keyboard move changes the value.
// normalizedValue rounds min + fraction x range half to even. Main thread.
#pragma once

#include "engine/Vector.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Lumora::GameFramework {

class SliderInt : public engine::Selectable,
                  public engine::IDragHandler,
                  public engine::IInitializePotentialDragHandler,
                  public engine::IMoveHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  class SliderIntEvent : public engine::UIEvent<int> {};

  SliderInt() = default;
  std::string TypeName() const override { return "SliderInt"; }
  void Transfer(engine::Serializer& s) override;

  int minValue() const { return m_MinValue; }
  void SetMinValue(int v);
  int maxValue() const { return m_MaxValue; }
  void SetMaxValue(int v);
  int value() const { return m_Value; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  // (value - min) / (max - min); 0 when min equals max.
  float normalizedValue() const;
  // Below 0 or NaN as 0, above 1 as 1.
  void SetNormalizedValue(float fraction);
  static constexpr int stepSize() { return 1; }

  Direction direction() const { return m_Direction; }
  void SetDirection(Direction direction) { SetDirection(direction, false); }
  // includeRectLayouts: the fill and handle rectangles are mirrored when the direction reverses.
  void SetDirection(Direction direction, bool includeRectLayouts);
  Axis axis() const;
  bool reverseValue() const;

  engine::RectTransform* fillRect() const { return m_FillRect.Get(); }
  void SetFillRect(engine::RectTransform* rect);
  engine::RectTransform* handleRect() const { return m_HandleRect.Get(); }
  void SetHandleRect(engine::RectTransform* rect);

  SliderIntEvent& onValueChanged() { return m_OnValueChanged; }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
  void OnMove(engine::AxisEventData& eventData) override;

  // Rounds half to even; NaN or below 0 counts as 0, above 1 as 1.
  static int ValueForFraction(int min, int max, float fraction);

 protected:
  void OnEnable() override;

 private:
  void Set(int v, bool notify);
  void UpdateVisuals();
  // The pointer over the fill's or handle's parent sets the value.
  void UpdateDrag(const engine::PointerEventData& eventData);

  int m_MinValue = 0;
  int m_MaxValue = 1;
  int m_Value = 0;
  Direction m_Direction = Direction::LeftToRight;
  engine::Ref<engine::RectTransform> m_FillRect;
  engine::Ref<engine::RectTransform> m_HandleRect;
  SliderIntEvent m_OnValueChanged;
};

}  // namespace Lumora::GameFramework
