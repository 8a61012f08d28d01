// GestureSubscription: an owner's handlers on the static gesture events.
// Each handler names its owner, so that Unsubscribe takes exactly that
// owner's handlers off again; a handler whose owner is gone calls nothing.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/Object.h"
#include "engine/gesture/TouchGestures.h"

namespace engine::gesture {

template <class Owner>
class GestureSubscription {
 public:
  using Method = void (Owner::*)(const Gesture&);
  struct Binding {
    GestureEvent* event;
    Method method;
  };

  // One handler per binding; a second call while subscribed does nothing.
  void Subscribe(Owner* owner, std::initializer_list<Binding> bindings) {
    if (subscribed()) return;
    m_bindings.assign(bindings);
    m_owner = owner;
    for (const Binding& b : m_bindings) b.event->Add(Handler{Ref<Owner>(owner), owner, b.method});
  }

  void Unsubscribe() {
    for (const Binding& b : m_bindings) {
      b.event->RemoveLast([key = m_owner](const GestureEvent::Handler& h) {
        const auto* handler = h.template target<Handler>();
        return handler && handler->key == key;
      });
    }
    m_bindings.clear();
    m_owner = nullptr;
  }

  bool subscribed() const { return !m_bindings.empty(); }

 private:
  struct Handler {
    Ref<Owner> owner;
    const Owner* key = nullptr;
    Method method = nullptr;
    void operator()(const Gesture& g) const {
      if (Owner* o = owner.Get()) (o->*method)(g);
    }
  };

  std::vector<Binding> m_bindings;
  const Owner* m_owner = nullptr;
};

}  // namespace engine::gesture
