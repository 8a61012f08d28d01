/*
 * Keeps one process-wide list of receivers and delivers each event by matching the target object
 * and function name. Send works on a copy of the matching entries, so handlers may change the list
 * while it runs.
 */
#include "engine/AnimationEvent.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

std::vector<AnimationEventReceivers::Entry>& AnimationEventReceivers::Entries() {
  static std::vector<Entry> entries;
  return entries;
}

void AnimationEventReceivers::Register(Component* receiver, const std::string& functionName, Handler handler) {
  if (!receiver) return;
  auto& entries = Entries();
  // Entries of destroyed receivers are dropped here, so the list does not keep growing with them.
  std::erase_if(entries, [](const Entry& e) { return !e.receiver; });
  for (Entry& e : entries) {
    if (e.receiver.Get() == receiver && e.functionName == functionName) {
      // A new shared handler is made instead of assigning into the old one, which a running Send
      // may still be executing.
      e.handler = std::make_shared<Handler>(std::move(handler));
      return;
    }
  }
  entries.push_back({Ref<Component>(receiver), functionName, std::make_shared<Handler>(std::move(handler))});
}

void AnimationEventReceivers::Unregister(Component* receiver) {
  std::erase_if(Entries(), [receiver](const Entry& e) { return !e.receiver || e.receiver.Get() == receiver; });
}

int AnimationEventReceivers::Send(GameObject* target, const AnimationEvent& event) {
  if (!target) return 0;
  // A handler may register or unregister receivers: walk a copy.
  std::vector<Entry> due;
  for (const Entry& e : Entries()) {
    Component* c = e.receiver.Get();
    if (c && c->gameObject() == target && e.functionName == event.functionName) due.push_back(e);
  }
  int called = 0;
  for (const Entry& e : due) {
    // An earlier handler may have destroyed this receiver since the copy was taken. One that was
    // merely unregistered is still called.
    if (!e.receiver) continue;
    // Counted before the call, so a handler that throws is included.
    ++called;
    try {
      (*e.handler)(event);
    } catch (const std::exception& ex) {
      Debug::LogError("AnimationEvent " + event.functionName + " on " + target->Name() + ": " + ex.what());
    } catch (...) {
      Debug::LogError("AnimationEvent " + event.functionName + " on " + target->Name() + ": unknown exception");
    }
  }
  return called;
}

void AnimationEventReceivers::Clear() { Entries().clear(); }

}  // namespace engine
