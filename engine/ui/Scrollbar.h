// Scrollbar: a handle that slides inside its parent rectangle (the
// container) to show and set a value from 0 to 1; `size` is the share of the
// container the handle covers. The handle is placed by its anchors along the
// bar's direction. Dragging the handle sets the value (the grab point stays
// under the pointer); a press on the bar beside the handle pages one `size`
// towards the press. A change raises onValueChanged; SetValueWithoutNotify
// (what a scroll view uses to follow its content) does not.
#pragma once

#include "engine/Object.h"
#include "engine/Vector.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  class ScrollEvent : public UIEvent<float> {};

  std::string TypeName() const override { return "Scrollbar"; }
  void Transfer(Serializer& s) override;

  RectTransform* handleRect() const;
  void SetHandleRect(RectTransform* handle);
  Direction direction() const { return m_direction; }
  void SetDirection(Direction d);
  // 0 or 1 on the horizontal or vertical axis.
  int axis() const { return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1; }

  // Clamped to [0, 1]; with numberOfSteps > 1, snapped to its steps.
  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return m_size; }
  void SetSize(float v);
  int numberOfSteps() const { return m_numberOfSteps; }
  void SetNumberOfSteps(int n);

  ScrollEvent& onValueChanged() { return m_onValueChanged; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  // The handle's parent, where the handle slides.
  RectTransform* container() const;
  bool reversed() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }
  bool MayDrag(const PointerEventData& eventData) const;
  void UpdateDrag(const PointerEventData& eventData);

  Ref<RectTransform> m_handleRect;
  Direction m_direction = Direction::LeftToRight;
  float m_value = 0.0f;
  float m_size = 0.2f;
  int m_numberOfSteps = 0;
  ScrollEvent m_onValueChanged;
  Vector2 m_offset;  // where the handle was grabbed, from its centre
};

}  // namespace engine
