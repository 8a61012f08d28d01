#include "engine/ui/EventTrigger.h"

#include <exception>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

EventTrigger::TriggerEvent& EventTrigger::AddEntry(EventTriggerType id) {
  m_triggers.push_back(Entry{id, {}});
  return m_triggers.back().callback;
}

void EventTrigger::Execute(EventTriggerType id, BaseEventData& data) {
  // By index: a listener may add entries meanwhile.
  for (size_t i = 0; i < m_triggers.size(); ++i) {
    if (m_triggers[i].eventID != id) continue;
    const TriggerEvent callback = m_triggers[i].callback;
    try {
      callback.Invoke(&data);
    } catch (const std::exception& e) {
      Logger::Write(LogType::Exception, fmt::format("EventTrigger on '{}': {}", gameObject()->Name(), e.what()), {},
                    gameObject()->Name());
    }
  }
}

}  // namespace engine
