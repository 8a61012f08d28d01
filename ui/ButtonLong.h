// ButtonLong: an extended button that, while held, raises numbered hold
// events at delays read from a curve (the count as time), an end event when
// the hold stops (a click, a pointer exit, disabling, or m_number events),
// and swallows the click after a hold with at least one event. The hold
// starts with any press, interactable or not. Game time is the scaled time
// at the start of the frame. Main thread.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/UIEvent.h"
#include "ui/ButtonEx.h"

namespace Lumora::GameFramework {

class ButtonLong : public ButtonEx {
 public:
  class LongCallback : public engine::UIEvent<int> {};

  std::string TypeName() const override { return "ButtonLong"; }
  // m_number, m_curve and the authored listeners of the two events; the
  // hold itself is run-time state and starts idle in every copy.
  void Transfer(engine::Serializer& s) override;

  // Each creates its event on first use.
  void AddLongListener(std::function<void(int)> action);
  void AddLongEndListener(std::function<void(int)> action);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  int m_number = 1;  // hold events after which the hold ends; 0 or less: no limit
  engine::AnimationCurve m_curve;
  std::optional<LongCallback> onPressAndHold;
  std::optional<LongCallback> onPressAndHoldEnd;
  bool m_isLong = false;
  int m_curNub = 0;
  float m_nextTime = 0.0f;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  // False once the end listener destroyed the button.
  bool EndHold();
  // An event with authored listeners exists from the moment they are read.
  static void TransferHoldEvent(engine::Serializer& s, std::string_view key, std::vector<engine::PersistentCall>& calls,
                                std::optional<LongCallback>& event);

  std::vector<engine::PersistentCall> m_holdCalls;
  std::vector<engine::PersistentCall> m_holdEndCalls;
};

}  // namespace Lumora::GameFramework
