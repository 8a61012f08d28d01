// EventTriggerListener: script callbacks on thirteen event kinds of the
// event trigger, plus a click without movement (onPointClick, at pointer-up
// when the release is exactly at the press). Each override calls only its
// own list; initialise-potential-drag, scroll, submit and cancel keep the
// trigger's authored entries. Nothing is passed on. Every static operation
// goes through Get, so removing or clearing on a bare object adds one. A
// callback that destroys the listener at once ends the event there.
#pragma once

#include <functional>
#include <utility>

#include "engine/Vector.h"
#include "engine/ui/EventTrigger.h"
#include "luabind/Delegate.h"

namespace Lumora::GameFramework {

class EventTriggerListener : public engine::EventTrigger {
 public:
  // (the listener's object, the event data)
  using VoidDelegate = std::function<void(engine::GameObject*, engine::BaseEventData*)>;
  using VoidList = cobalt::lua::Multicast<void(engine::GameObject*, engine::BaseEventData*)>;
  using Field = VoidList EventTriggerListener::*;

  std::string TypeName() const override { return "EventTriggerListener"; }

  // The object's listener; one is added when it has none (or only a destroyed one).
  static EventTriggerListener* Get(engine::GameObject* go);
  static EventTriggerListener* Get(const engine::Component* component);

  // The Add, Remove and Clear of every kind, by its field.
  template <Field F>
  static void Add(engine::GameObject* go, VoidDelegate f) {
    if (EventTriggerListener* l = Get(go)) (l->*F).Add(std::move(f));
  }
  template <Field F>
  static void Remove(engine::GameObject* go, const VoidDelegate& f) {
    if (EventTriggerListener* l = Get(go)) (l->*F).Remove(f);
  }
  template <Field F>
  static void Clear(engine::GameObject* go) {
    if (EventTriggerListener* l = Get(go)) (l->*F).Clear();
  }

  void OnPointerClick(engine::PointerEventData& e) override { Raise(onClick, e); }
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override { Raise(onEnter, e); }
  void OnPointerExit(engine::PointerEventData& e) override { Raise(onExit, e); }
  void OnMove(engine::AxisEventData& e) override { Raise(onMove, e); }
  void OnBeginDrag(engine::PointerEventData& e) override { Raise(onBeginDrag, e); }
  void OnDrag(engine::PointerEventData& e) override { Raise(onDrag, e); }
  void OnEndDrag(engine::PointerEventData& e) override { Raise(onEndDrag, e); }
  void OnDrop(engine::PointerEventData& e) override { Raise(onDrop, e); }
  void OnSelect(engine::BaseEventData& e) override { Raise(onSelect, e); }
  void OnDeselect(engine::BaseEventData& e) override { Raise(onDeselect, e); }
  void OnUpdateSelected(engine::BaseEventData& e) override { Raise(onUpdateSelect, e); }

  VoidList onClick;
  VoidList onPointClick;
  VoidList onDown;
  VoidList onUp;
  VoidList onEnter;
  VoidList onExit;
  VoidList onMove;
  VoidList onBeginDrag;
  VoidList onDrag;
  VoidList onEndDrag;
  VoidList onDrop;
  VoidList onSelect;
  VoidList onDeselect;
  VoidList onUpdateSelect;
  engine::Vector2 _clickPoint;

 private:
  // False once a callback destroyed the listener at once (alone or with its
  // object); the rest of the list is skipped then.
  bool Raise(const VoidList& list, engine::BaseEventData& e) {
    if (list.Count() == 0) return true;
    const engine::Ref<EventTriggerListener> self(this);
    list.InvokeWhile([&self] { return self.Get() != nullptr; }, gameObject(), &e);
    return self.Get() != nullptr;
  }
};

}  // namespace Lumora::GameFramework
