// EventsScrollRect: the engine's scroll view with a script callback after
// each of its own drag and scroll steps (each callback set by assignment).
#pragma once

#include <functional>

#include "engine/ui/ScrollRect.h"

namespace Lumora::GameFramework {

class EventsScrollRect : public engine::ScrollRect {
 public:
  using Callback = std::function<void(engine::PointerEventData*)>;

  std::string TypeName() const override { return "EventsScrollRect"; }

  void OnBeginDrag(engine::PointerEventData& e) override {
    engine::ScrollRect::OnBeginDrag(e);
    Raise(onDragBegin, e);
  }
  void OnDrag(engine::PointerEventData& e) override {
    engine::ScrollRect::OnDrag(e);
    Raise(onDrag, e);
  }
  void OnEndDrag(engine::PointerEventData& e) override {
    engine::ScrollRect::OnEndDrag(e);
    Raise(onDragEnd, e);
  }
  void OnInitializePotentialDrag(engine::PointerEventData& e) override {
    engine::ScrollRect::OnInitializePotentialDrag(e);
    Raise(onDragInitializePotential, e);
  }
  void OnScroll(engine::PointerEventData& e) override {
    engine::ScrollRect::OnScroll(e);
    Raise(onScroll, e);
  }

  Callback onDragBegin;
  Callback onDrag;
  Callback onDragEnd;
  Callback onDragInitializePotential;
  Callback onScroll;

 private:
  static void Raise(const Callback& f, engine::PointerEventData& e) {
    if (!f) return;
    const Callback call = f;  // it may replace itself
    call(&e);
  }
};

}  // namespace Lumora::GameFramework
