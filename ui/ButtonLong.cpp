#include "ui/ButtonLong.h"

#include <utility>

#include "engine/Serializer.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

void ButtonLong::Transfer(engine::Serializer& s) {
  ButtonEx::Transfer(s);
  s.Field("m_number", m_number);
  s.Field("m_curve", m_curve);
  TransferHoldEvent(s, "onPressAndHold", m_holdCalls, onPressAndHold);
  TransferHoldEvent(s, "onPressAndHoldEnd", m_holdEndCalls, onPressAndHoldEnd);
}

void ButtonLong::TransferHoldEvent(engine::Serializer& s, std::string_view key,
                                   std::vector<engine::PersistentCall>& calls, std::optional<LongCallback>& event) {
  if (s.IsWriting()) {
    if (event) engine::PersistentCalls::Transfer(s, key, calls, *event);
    return;
  }
  const bool had = event.has_value();
  if (!had) event.emplace();
  engine::PersistentCalls::Transfer(s, key, calls, *event);
  // Nothing valid authored: the event still waits for its first listener.
  if (!had && event->GetListenerCount() == 0) event.reset();
}

void ButtonLong::AddLongListener(std::function<void(int)> action) {
  if (!onPressAndHold) onPressAndHold.emplace();
  onPressAndHold->AddListener(std::move(action));
}

void ButtonLong::AddLongEndListener(std::function<void(int)> action) {
  if (!onPressAndHoldEnd) onPressAndHoldEnd.emplace();
  onPressAndHoldEnd->AddListener(std::move(action));
}

void ButtonLong::OnPointerDown(engine::PointerEventData& eventData) {
  ButtonEx::OnPointerDown(eventData);
  m_isLong = true;
  m_curNub = 0;
  m_nextTime = engine::Time::GameTime() + m_curve.Evaluate(0.0f);
}

// A listener may destroy the button (or its object) at once: after each
// raise the button checks self and stops quietly once it is gone.

void ButtonLong::Update() {
  if (!m_isLong || engine::Time::GameTime() < m_nextTime) return;
  ++m_curNub;
  m_nextTime = engine::Time::GameTime() + m_curve.Evaluate(static_cast<float>(m_curNub));
  if (onPressAndHold) {
    const engine::Ref<ButtonLong> self(this);
    onPressAndHold->Invoke(m_curNub);
    if (!self) return;
  }
  if (m_number > 0 && m_curNub >= m_number) EndHold();
}

bool ButtonLong::EndHold() {
  if (!m_isLong) return true;
  m_isLong = false;
  if (!onPressAndHoldEnd) return true;
  const engine::Ref<ButtonLong> self(this);
  onPressAndHoldEnd->Invoke(m_curNub);
  return self.Get() != nullptr;
}

void ButtonLong::OnPointerClick(engine::PointerEventData& eventData) {
  if (m_isLong) {
    if (!EndHold()) return;
    if (m_curNub > 0) return;
  }
  ButtonEx::OnPointerClick(eventData);
}

void ButtonLong::OnPointerExit(engine::PointerEventData& eventData) {
  ButtonEx::OnPointerExit(eventData);
  EndHold();
}

void ButtonLong::OnDisable() {
  ButtonEx::OnDisable();
  EndHold();
}

}  // namespace Lumora::GameFramework
