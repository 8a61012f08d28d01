// TouchListener: where scripts subscribe to screen gestures (the gesture
// package's events) and to the PC input module's keyboard and mouse events.
// Add subscribes (twice: runs twice), Remove takes out the latest equal
// subscription; no state of its own. Keyboard and mouse subscriptions fire
// only where the input module is registered. Main thread.
#pragma once

#include "engine/gesture/TouchGestures.h"
#include "ui/InputModule.h"

namespace Lumora::GameFramework {

class TouchListener {
 public:
  using GestureHandler = engine::gesture::GestureEvent::Handler;

  static void AddDragStart(GestureHandler f);
  static void RemoveDragStart(const GestureHandler& f);
  static void AddDrag(GestureHandler f);
  static void RemoveDrag(const GestureHandler& f);
  static void AddDragEnd(GestureHandler f);
  static void RemoveDragEnd(const GestureHandler& f);
  static void AddSwipeStart(GestureHandler f);
  static void RemoveSwipeStart(const GestureHandler& f);
  static void AddSwipe(GestureHandler f);
  static void RemoveSwipe(const GestureHandler& f);
  static void AddSwipeEnd(GestureHandler f);
  static void RemoveSwipeEnd(const GestureHandler& f);
  static void AddSimpleTapEnd(GestureHandler f);
  static void RemoveSimpleTapEnd(const GestureHandler& f);
  static void AddPinch(GestureHandler f);
  static void RemovePinch(const GestureHandler& f);
  static void AddPinchEnd(GestureHandler f);
  static void RemovePinchEnd(const GestureHandler& f);
  static void AddLongTapStart(GestureHandler f);
  static void RemoveLongTapStart(const GestureHandler& f);
  static void AddLongTapEnd(GestureHandler f);
  static void RemoveLongTapEnd(const GestureHandler& f);
  static void AddLongTap(GestureHandler f);
  static void RemoveLongTap(const GestureHandler& f);
  static void AddTouchCancel(GestureHandler f);
  static void RemoveTouchCancel(const GestureHandler& f);
  static void AddTouchDown(GestureHandler f);
  static void RemoveTouchDown(const GestureHandler& f);
  static void AddTouchUp(GestureHandler f);
  static void RemoveTouchUp(const GestureHandler& f);

  static void AddMouseScrollWheel(InputModule::FloatList::Callback f) { InputModule::AddMouseScrollWheel(std::move(f)); }
  static void RemoveMouseScrollWheel(const InputModule::FloatList::Callback& f) {
    InputModule::RemoveMouseScrollWheel(f);
  }
  static void AddMouseScrollWheelEnd(InputModule::VoidList::Callback f) {
    InputModule::AddMouseScrollWheelEnd(std::move(f));
  }
  static void RemoveMouseScrollWheelEnd(const InputModule::VoidList::Callback& f) {
    InputModule::RemoveMouseScrollWheelEnd(f);
  }
  static void AddAxisMove(InputModule::AxisList::Callback f) { InputModule::AddAxisMove(std::move(f)); }
  static void RemoveAxisMove(const InputModule::AxisList::Callback& f) { InputModule::RemoveAxisMove(f); }
  static void AddAxisMoveBegin(InputModule::AxisList::Callback f) { InputModule::AddAxisMoveBegin(std::move(f)); }
  static void RemoveAxisMoveBegin(const InputModule::AxisList::Callback& f) { InputModule::RemoveAxisMoveBegin(f); }
  static void AddAxisMoveEnd(InputModule::VoidList::Callback f) { InputModule::AddAxisMoveEnd(std::move(f)); }
  static void RemoveAxisMoveEnd(const InputModule::VoidList::Callback& f) { InputModule::RemoveAxisMoveEnd(f); }
  static void AddKeyDown(InputModule::KeyList::Callback f) { InputModule::AddKeyDown(std::move(f)); }
  static void RemoveKeyDown(const InputModule::KeyList::Callback& f) { InputModule::RemoveKeyDown(f); }
  static void AddKeyUp(InputModule::KeyList::Callback f) { InputModule::AddKeyUp(std::move(f)); }
  static void RemoveKeyUp(const InputModule::KeyList::Callback& f) { InputModule::RemoveKeyUp(f); }
  static void AddKeyOn(InputModule::KeyList::Callback f) { InputModule::AddKeyOn(std::move(f)); }
  static void RemoveKeyOn(const InputModule::KeyList::Callback& f) { InputModule::RemoveKeyOn(f); }
};

}  // namespace Lumora::GameFramework
