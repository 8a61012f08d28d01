// SliderInt: the slider the scripts use for whole numbers. Values are ints,
// clamped to minValue..maxValue; the fill and handle rectangles, the drag and
// the keyboard moves are the engine slider's (its shared layout and pointer
// helpers). normalizedValue rounds min + fraction x range half to even.
// Main thread.
#pragma once

#include "engine/Vector.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIEvent.h"

namespace Lumora::GameFramework {

class SliderInt : public engine::Selectable,
                  public engine::IDragHandler,
                  public engine::IInitializePotentialDragHandler,
                  public engine::IMoveHandler {
 public:
  using Direction = engine::Slider::Direction;
  using Axis = engine::Slider::Axis;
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
  // includeRectLayouts: the rectangles below the slider are turned and mirrored as the engine slider's.
  void SetDirection(Direction direction, bool includeRectLayouts);
  Axis axis() const { return engine::Slider::AxisOf(m_Direction); }
  bool reverseValue() const { return engine::Slider::IsReversed(m_Direction); }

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
  bool MayDrag(const engine::PointerEventData& eventData) const;
  void UpdateDrag(const engine::PointerEventData& eventData);

  int m_MinValue = 0;
  int m_MaxValue = 1;
  int m_Value = 0;
  Direction m_Direction = Direction::LeftToRight;
  engine::Ref<engine::RectTransform> m_FillRect;
  engine::Ref<engine::RectTransform> m_HandleRect;
  SliderIntEvent m_OnValueChanged;
  engine::Vector2 m_Offset;  // where the press grabbed the handle
};

}  // namespace Lumora::GameFramework
