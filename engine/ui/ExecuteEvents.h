// Delivering an event to the components of an object that implement its
// handler interface. Only enabled behaviours on active objects take events;
// an exception from a handler is logged and ends only that handler.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/EventData.h"

namespace engine {

class ExecuteEvents {
 public:
  template <typename Handler, typename Data>
  using Method = void (Handler::*)(Data&);

  // Calls the method on every handler of the object; true when there was one.
  // A destroyed object or one being destroyed reads as absent.
  template <typename Handler, typename Data, typename Arg>
  static bool Execute(GameObject* target, Data& data, Method<Handler, Arg> method);

  // Execute on the object, else the nearest parent that handles it; gives the
  // object that did, or null when none did or its handlers destroyed it.
  template <typename Handler, typename Data, typename Arg>
  static GameObject* ExecuteHierarchy(GameObject* root, Data& data, Method<Handler, Arg> method);

  template <typename Handler>
  static bool CanHandleEvent(const GameObject* go);
  // The object itself or the nearest parent that can handle the event; null when none.
  template <typename Handler>
  static GameObject* GetEventHandler(GameObject* root);

 private:
  static bool ShouldSendToComponent(const Component* c);
  static void ReportException(const Component* c, const char* what);
};

template <typename Handler, typename Data, typename Arg>
bool ExecuteEvents::Execute(GameObject* target, Data& data, Method<Handler, Arg> method) {
  if (!target || target->IsDestroying()) return false;
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target->Components()) {
    if (c->IsDestroying() || !ShouldSendToComponent(c.get())) continue;
    if (dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
  }
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    if (!c) continue;  // destroyed by an earlier handler
    Handler* h = dynamic_cast<Handler*>(c);
    try {
      (h->*method)(static_cast<Arg&>(data));
    } catch (const std::exception& e) {
      ReportException(c, e.what());
    } catch (...) {
      ReportException(c, "unknown exception");
    }
  }
  return !handlers.empty();
}

template <typename Handler, typename Data, typename Arg>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, Data& data, Method<Handler, Arg> method) {
  for (Transform* t = root ? root->transform() : nullptr; t; t = t->Parent()) {
    GameObject* go = t->gameObject();
    const Ref<GameObject> handled(go);
    if (Execute<Handler>(go, data, method)) return handled.Get();
  }
  return nullptr;
}

template <typename Handler>
bool ExecuteEvents::CanHandleEvent(const GameObject* go) {
  if (!go) return false;
  for (const auto& c : go->Components()) {
    if (c->IsDestroying() || !ShouldSendToComponent(c.get())) continue;
    if (dynamic_cast<Handler*>(c.get())) return true;
  }
  return false;
}

template <typename Handler>
GameObject* ExecuteEvents::GetEventHandler(GameObject* root) {
  for (Transform* t = root ? root->transform() : nullptr; t; t = t->Parent()) {
    if (CanHandleEvent<Handler>(t->gameObject())) return t->gameObject();
  }
  return nullptr;
}

}  // namespace engine
