#include "ui/TouchListener.h"

#include "luabind/Delegate.h"

namespace Lumora::GameFramework {

namespace {

using engine::gesture::GestureEvent;
using engine::gesture::TouchGestures;

void Remove(GestureEvent& e, const GestureEvent::Handler& f) {
  e.RemoveLast([&f](const GestureEvent::Handler& h) { return cobalt::lua::SameDelegate(h, f); });
}

}  // namespace

void TouchListener::AddDragStart(GestureHandler f) { TouchGestures::On_DragStart.Add(std::move(f)); }
void TouchListener::RemoveDragStart(const GestureHandler& f) { Remove(TouchGestures::On_DragStart, f); }
void TouchListener::AddDrag(GestureHandler f) { TouchGestures::On_Drag.Add(std::move(f)); }
void TouchListener::RemoveDrag(const GestureHandler& f) { Remove(TouchGestures::On_Drag, f); }
void TouchListener::AddDragEnd(GestureHandler f) { TouchGestures::On_DragEnd.Add(std::move(f)); }
void TouchListener::RemoveDragEnd(const GestureHandler& f) { Remove(TouchGestures::On_DragEnd, f); }
void TouchListener::AddSwipeStart(GestureHandler f) { TouchGestures::On_SwipeStart.Add(std::move(f)); }
void TouchListener::RemoveSwipeStart(const GestureHandler& f) { Remove(TouchGestures::On_SwipeStart, f); }
void TouchListener::AddSwipe(GestureHandler f) { TouchGestures::On_Swipe.Add(std::move(f)); }
void TouchListener::RemoveSwipe(const GestureHandler& f) { Remove(TouchGestures::On_Swipe, f); }
void TouchListener::AddSwipeEnd(GestureHandler f) { TouchGestures::On_SwipeEnd.Add(std::move(f)); }
void TouchListener::RemoveSwipeEnd(const GestureHandler& f) { Remove(TouchGestures::On_SwipeEnd, f); }
void TouchListener::AddSimpleTapEnd(GestureHandler f) { TouchGestures::On_SimpleTap.Add(std::move(f)); }
void TouchListener::RemoveSimpleTapEnd(const GestureHandler& f) { Remove(TouchGestures::On_SimpleTap, f); }
void TouchListener::AddPinch(GestureHandler f) { TouchGestures::On_Pinch.Add(std::move(f)); }
void TouchListener::RemovePinch(const GestureHandler& f) { Remove(TouchGestures::On_Pinch, f); }
void TouchListener::AddPinchEnd(GestureHandler f) { TouchGestures::On_PinchEnd.Add(std::move(f)); }
void TouchListener::RemovePinchEnd(const GestureHandler& f) { Remove(TouchGestures::On_PinchEnd, f); }
void TouchListener::AddLongTapStart(GestureHandler f) { TouchGestures::On_LongTapStart.Add(std::move(f)); }
void TouchListener::RemoveLongTapStart(const GestureHandler& f) { Remove(TouchGestures::On_LongTapStart, f); }
void TouchListener::AddLongTapEnd(GestureHandler f) { TouchGestures::On_LongTapEnd.Add(std::move(f)); }
void TouchListener::RemoveLongTapEnd(const GestureHandler& f) { Remove(TouchGestures::On_LongTapEnd, f); }
void TouchListener::AddLongTap(GestureHandler f) { TouchGestures::On_LongTap.Add(std::move(f)); }
void TouchListener::RemoveLongTap(const GestureHandler& f) { Remove(TouchGestures::On_LongTap, f); }
void TouchListener::AddTouchCancel(GestureHandler f) { TouchGestures::On_Cancel.Add(std::move(f)); }
void TouchListener::RemoveTouchCancel(const GestureHandler& f) { Remove(TouchGestures::On_Cancel, f); }
void TouchListener::AddTouchDown(GestureHandler f) { TouchGestures::On_TouchStart.Add(std::move(f)); }
void TouchListener::RemoveTouchDown(const GestureHandler& f) { Remove(TouchGestures::On_TouchStart, f); }
void TouchListener::AddTouchUp(GestureHandler f) { TouchGestures::On_TouchUp.Add(std::move(f)); }
void TouchListener::RemoveTouchUp(const GestureHandler& f) { Remove(TouchGestures::On_TouchUp, f); }

}  // namespace Lumora::GameFramework
