// Exported keyboard, mouse and gesture input: GooglePCInputHelper,
// TouchListener, the gesture package's Gesture and Finger records and its
// module TouchGestures (SwipeDirection, the fifteen handler delegates), the
// recognisers (BackFingerGestureListener, UIPinchListener with its
// delegate, SimulateSwipeController, InteractiveSlide), the 3D interactions
// (BeautyInteractive, SimpleInteractive3D), GooglePlayGamesPlatformManager
// and HotKeyFunc.
#include <string>

#include "engine/gesture/TouchGestures.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"
#include "ui/GestureListeners.h"
#include "ui/GooglePlayGamesPlatformManager.h"
#include "ui/InputManager.h"
#include "ui/InputModule.h"
#include "ui/Interactive3D.h"
#include "ui/TouchListener.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using engine::gesture::Finger;
using engine::gesture::Gesture;
using engine::gesture::SwipeDirection;

namespace {

using PlatformManager = GooglePlayGamesPlatformManager;

// Wraps the accessor so that the manager is asked for on each call and no pointer is stored on the
// binding side.
PlatformManager* PlatformInstance() { return PlatformManager::Instance(); }
// Turns a method into a property-style getter, so scripts read IsAnyValidPlatform as a value and
// do not call it.
bool AnyValidPlatformOf(const PlatformManager& m) { return m.IsAnyValidPlatform(); }
// Reading the member through a function that returns a copy lets it be bound as a getter, so
// scripts cannot overwrite the detected platform. The same holds for isChromeOS.
bool IsPCOf(const PlatformManager& m) { return m.isPC; }
bool IsChromeOSOf(const PlatformManager& m) { return m.isChromeOS; }

// Binds the seven fields that Finger and Gesture have in common. T cannot be deduced from the
// argument, so callers spell out both template parameters. A field added here must exist on both
// records, or one of the two instantiations fails to compile.
template <typename C, typename T>
void FingerFields(C& c) {
  c.template Field<&T::fingerIndex>("fingerIndex")
      .template Field<&T::touchCount>("touchCount")
      .template Field<&T::startPosition>("startPosition")
      .template Field<&T::position>("position")
      .template Field<&T::deltaPosition>("deltaPosition")
      .template Field<&T::actionTime>("actionTime")
      .template Field<&T::pickedObject>("pickedObject");
}

}  // namespace

// Registers each type once on the table it is given and keeps no state of its own. The kind of
// entry follows the use: static classes for helpers without an instance, value classes for the
// touch records, and delegates for callback signatures.
void ExportInput(BinderTable& b) {
  b.StaticClass<GooglePCInputHelper>("Lumora.GameFramework.GooglePCInputHelper", [](auto& c) {
    // There is no instance behind this type, so the calls are made on the type itself and act on
    // state common to all scripts. A key code added by one script is therefore seen by the others
    // until it is removed.
    c.template Method<&GooglePCInputHelper::AddKeyCode>("AddKeyCode")
        .template Method<&GooglePCInputHelper::RemoveKeyCode>("RemoveKeyCode")
        .template Method<&GooglePCInputHelper::ContainsKeyCode>("ContainsKeyCode");
  });
  b.StaticClass<TouchListener>("TouchListener", [](auto& c) {
    // The entries come in Add and Remove pairs, one pair for each event. The type is static, so no
    // instance bounds the life of a subscription, and a script should undo each Add with the
    // Remove of the same event, passing the same handler. A new event needs both entries here, or
    // scripts could subscribe without a way to let go.
    c.template Method<&TouchListener::AddDragStart>("AddDragStart")
        .template Method<&TouchListener::RemoveDragStart>("RemoveDragStart")
        .template Method<&TouchListener::AddDrag>("AddDrag")
        .template Method<&TouchListener::RemoveDrag>("RemoveDrag")
        .template Method<&TouchListener::AddDragEnd>("AddDragEnd")
        .template Method<&TouchListener::RemoveDragEnd>("RemoveDragEnd")
        .template Method<&TouchListener::AddSwipeStart>("AddSwipeStart")
        .template Method<&TouchListener::RemoveSwipeStart>("RemoveSwipeStart")
        .template Method<&TouchListener::AddSwipe>("AddSwipe")
        .template Method<&TouchListener::RemoveSwipe>("RemoveSwipe")
        .template Method<&TouchListener::AddSwipeEnd>("AddSwipeEnd")
        .template Method<&TouchListener::RemoveSwipeEnd>("RemoveSwipeEnd")
        .template Method<&TouchListener::AddSimpleTapEnd>("AddSimpleTapEnd")
        .template Method<&TouchListener::RemoveSimpleTapEnd>("RemoveSimpleTapEnd")
        .template Method<&TouchListener::AddPinch>("AddPinch")
        .template Method<&TouchListener::RemovePinch>("RemovePinch")
        .template Method<&TouchListener::AddPinchEnd>("AddPinchEnd")
        .template Method<&TouchListener::RemovePinchEnd>("RemovePinchEnd")
        .template Method<&TouchListener::AddLongTapStart>("AddLongTapStart")
        .template Method<&TouchListener::RemoveLongTapStart>("RemoveLongTapStart")
        .template Method<&TouchListener::AddLongTapEnd>("AddLongTapEnd")
        .template Method<&TouchListener::RemoveLongTapEnd>("RemoveLongTapEnd")
        .template Method<&TouchListener::AddLongTap>("AddLongTap")
        .template Method<&TouchListener::RemoveLongTap>("RemoveLongTap")
        .template Method<&TouchListener::AddTouchCancel>("AddTouchCancel")
        .template Method<&TouchListener::RemoveTouchCancel>("RemoveTouchCancel")
        .template Method<&TouchListener::AddTouchDown>("AddTouchDown")
        .template Method<&TouchListener::RemoveTouchDown>("RemoveTouchDown")
        .template Method<&TouchListener::AddTouchUp>("AddTouchUp")
        .template Method<&TouchListener::RemoveTouchUp>("RemoveTouchUp")
        .template Method<&TouchListener::AddMouseScrollWheel>("AddMouseScrollWheel")
        .template Method<&TouchListener::RemoveMouseScrollWheel>("RemoveMouseScrollWheel")
        .template Method<&TouchListener::AddMouseScrollWheelEnd>("AddMouseScrollWheelEnd")
        .template Method<&TouchListener::RemoveMouseScrollWheelEnd>("RemoveMouseScrollWheelEnd")
        .template Method<&TouchListener::AddAxisMove>("AddAxisMove")
        .template Method<&TouchListener::RemoveAxisMove>("RemoveAxisMove")
        .template Method<&TouchListener::AddAxisMoveBegin>("AddAxisMoveBegin")
        .template Method<&TouchListener::RemoveAxisMoveBegin>("RemoveAxisMoveBegin")
        .template Method<&TouchListener::AddAxisMoveEnd>("AddAxisMoveEnd")
        .template Method<&TouchListener::RemoveAxisMoveEnd>("RemoveAxisMoveEnd")
        .template Method<&TouchListener::AddKeyDown>("AddKeyDown")
        .template Method<&TouchListener::RemoveKeyDown>("RemoveKeyDown")
        .template Method<&TouchListener::AddKeyUp>("AddKeyUp")
        .template Method<&TouchListener::RemoveKeyUp>("RemoveKeyUp")
        .template Method<&TouchListener::AddKeyOn>("AddKeyOn")
        .template Method<&TouchListener::RemoveKeyOn>("RemoveKeyOn");
  });

  // The lambda takes the builder by reference, so decltype(c) is a reference type. Reference
  // collapsing turns C& in FingerFields back into a plain reference, and the original builder is
  // filled, not a copy. Finger exposes the shared fields and nothing more.
  b.ValueClass<Finger>("Finger", [](auto& c) { FingerFields<decltype(c), Finger>(c); });
  b.ValueClass<Gesture>("Gesture", [](auto& c) {
    // The seven shared fields go on first and five swipe and pinch values follow, which makes
    // twelve in total for a gesture.
    FingerFields<decltype(c), Gesture>(c);
    c.template Field<&Gesture::swipeVector>("swipeVector")
        .template Field<&Gesture::swipe>("swipe")
        .template Field<&Gesture::swipeLength>("swipeLength")
        .template Field<&Gesture::deltaPinch>("deltaPinch")
        .template Field<&Gesture::twoFingerDistance>("twoFingerDistance");
  });
  b.Enum<SwipeDirection>("TouchGestures.SwipeDirection", [](auto& e) {
    // Each entry takes its number from the C++ enumerator, so reordering the enum keeps names and
    // values in step. An enumerator added there stays unknown to scripts until it gets a line
    // here.
    e.Value("None", SwipeDirection::None)
        .Value("Left", SwipeDirection::Left)
        .Value("Right", SwipeDirection::Right)
        .Value("Up", SwipeDirection::Up)
        .Value("Down", SwipeDirection::Down)
        .Value("UpLeft", SwipeDirection::UpLeft)
        .Value("UpRight", SwipeDirection::UpRight)
        .Value("DownLeft", SwipeDirection::DownLeft)
        .Value("DownRight", SwipeDirection::DownRight)
        .Value("Other", SwipeDirection::Other);
  });
  // The fifteen handler types from here on share one signature and differ only in name, yet each
  // needs its own entry because the name is what identifies it. The gesture is passed by const
  // reference, so C++ code that needs it after the call has to copy it.
  b.Delegate<void(const Gesture&)>("TouchGestures.TouchStartHandler");
  b.Delegate<void(const Gesture&)>("TouchGestures.TouchDownHandler");
  b.Delegate<void(const Gesture&)>("TouchGestures.TouchUpHandler");
  b.Delegate<void(const Gesture&)>("TouchGestures.SimpleTapHandler");
  b.Delegate<void(const Gesture&)>("TouchGestures.DoubleTapHandler");
  b.Delegate<void(const Gesture&)>("TouchGestures.LongTapStartHandler");
  b.Delegate<void(const Gesture&)>("TouchGestures.LongTapHandler");
  b.Delegate<void(const Gesture&)>("TouchGestures.LongTapEndHandler");
  b.Delegate<void(const Gesture&)>("TouchGestures.DragStartHandler");
  b.Delegate<void(const Gesture&)>("TouchGestures.DragHandler");
  b.Delegate<void(const Gesture&)>("TouchGestures.DragEndHandler");
  b.Delegate<void(const Gesture&)>("TouchGestures.SwipeStartHandler");
  b.Delegate<void(const Gesture&)>("TouchGestures.SwipeHandler");
  b.Delegate<void(const Gesture&)>("TouchGestures.SwipeEndHandler");
  // Pinch has a single handler type, whereas long tap, drag and swipe each have a start, a running
  // and an end type.
  b.Delegate<void(const Gesture&)>("TouchGestures.PinchHandler");

  b.Class<BackFingerGestureListener>("BackFingerGestureListener", [](auto& c) {
    using L = BackFingerGestureListener;
    // The back gesture can be reached in two ways, as the event itself and through the Add, Remove
    // and Clear methods. The angle, the camera and the two transforms are plain fields, so
    // changing one runs no setter.
    c.template Field<&L::maxAngle>("maxAngle")
        .template Field<&L::UICamera>("UICamera")
        .template Event<&L::OnBackFingerGesture>("OnBackFingerGesture")
        .template Field<&L::Left_Transform>("Left_Transform")
        .template Field<&L::Right_Transform>("Right_Transform")
        .template Method<&L::AddOnBackFingerGesture>("AddOnBackFingerGesture")
        .template Method<&L::RemoveOnBackFingerGesture>("RemoveOnBackFingerGesture")
        .template Method<&L::ClearOnBackFingerGesture>("ClearOnBackFingerGesture")
        .template Method<&L::SetEnable>("SetEnable")
        .template Method<&L::IsStartGestture>("IsStartGestture");
  });
  b.Class<UIPinchListener>("UIPinchListener", [](auto& c) {
    using L = UIPinchListener;
    // All five events have an Add method, but click alone has a Remove of its own; the remaining
    // four are covered by RemoveAll. The callbacks are also exposed as fields, and assigning one
    // replaces whatever it held, including handlers that were added earlier, so use Add to join
    // others. The On methods are the handlers themselves and can be called from a script.
    c.template Method<&L::AddPinch>("AddPinch")
        .template Method<&L::AddClick>("AddClick")
        .template Method<&L::AddDrag>("AddDrag")
        .template Method<&L::AddBeginDrag>("AddBeginDrag")
        .template Method<&L::AddEndDrag>("AddEndDrag")
        .template Method<&L::RemoveClick>("RemoveClick")
        .template Method<&L::RemoveAll>("RemoveAll")
        .template Method<&L::OnPointerClick>("OnPointerClick")
        .template Method<&L::OnBeginDrag>("OnBeginDrag")
        .template Method<&L::OnDrag>("OnDrag")
        .template Method<&L::OnEndDrag>("OnEndDrag")
        .template Field<&L::onPinch>("onPinch")
        .template Field<&L::onClick>("onClick")
        .template Field<&L::onBeginDrag>("onBeginDrag")
        .template Field<&L::onDrag>("onDrag")
        .template Field<&L::onEndDrag>("onEndDrag");
  });
  // This pinch callback receives a bare number, while TouchGestures.PinchHandler receives a whole
  // gesture, so a function written for one does not fit the other.
  b.Delegate<void(float)>("UIPinchListener.PinchEventDelegate");
  b.Class<SimulateSwipeController>("SimulateSwipeController", [](auto& c) {
    using S = SimulateSwipeController;
    // Duration, distance and start position are stored on the controller, so a value set for one
    // swipe is still there for the next unless something rewrites it. GetIsSwiping lets a script
    // check the state without a callback.
    c.template Field<&S::swipeDuration>("swipeDuration")
        .template Field<&S::swipePixelX>("swipePixelX")
        .template Field<&S::screenStartPos>("screenStartPos")
        .template Method<&S::SwipeRightToLeft>("SwipeRightToLeft")
        .template Method<&S::SwipeLeftToRight>("SwipeLeftToRight")
        .template Method<&S::StopSwipe>("StopSwipe")
        .template Method<&S::GetIsSwiping>("GetIsSwiping");
  });
  b.Class<InteractiveSlide>("InteractiveSlide", [](auto& c) {
    using S = InteractiveSlide;
    // Case matters here: onDrag and onBeginDrag are callback fields, while OnDrag and OnBeginDrag
    // are the handler methods, and Lua treats them as different keys. The end of a drag breaks the
    // pattern, since OnEndDrag is matched by the field onSlideEnd.
    c.template Field<&S::onSlideEnd>("onSlideEnd")
        .template Field<&S::onDrag>("onDrag")
        .template Field<&S::onBeginDrag>("onBeginDrag")
        .template Method<&S::OnBeginDrag>("OnBeginDrag")
        .template Method<&S::OnDrag>("OnDrag")
        .template Method<&S::OnEndDrag>("OnEndDrag");
  });
  b.Class<BeautyInteractive>("BeautyInteractive", [](auto& c) {
    using B = BeautyInteractive;
    // OnDragBegin, OnClickTarget and OnClick look like methods but are fields, so a script assigns
    // them to be notified. isInDrag is a field too, which means it can be written as well as read.
    c.template Method<&B::SetCamera>("SetCamera")
        .template Method<&B::SetParams>("SetParams")
        .template Method<&B::SetInteractiveState>("SetInteractiveState")
        .template Field<&B::horizontalCameraRoot>("horizontalCameraRoot")
        .template Field<&B::isInDrag>("isInDrag")
        .template Field<&B::OnDragBegin>("OnDragBegin")
        .template Field<&B::OnClickTarget>("OnClickTarget")
        .template Field<&B::OnClick>("OnClick");
  });
  b.Class<SimpleInteractive3D>("SimpleInteractive3D", [](auto& c) {
    using S = SimpleInteractive3D;
    // Word order separates two sets of names. OnBeginDrag and OnEndDrag are handler methods, while
    // OnDragBegin and OnDragEnd are callback fields to assign. OnDrag and OnDragging split the
    // same way. The four isEnable flags are stored directly, with no setter involved.
    c.template Method<&S::Set3DCamera>("Set3DCamera")
        .template Method<&S::OnBeginDrag>("OnBeginDrag")
        .template Method<&S::OnDrag>("OnDrag")
        .template Method<&S::OnEndDrag>("OnEndDrag")
        .template Method<&S::OnPointerClick>("OnPointerClick")
        .template Field<&S::isEnableClick>("isEnableClick")
        .template Field<&S::isEnableDrag>("isEnableDrag")
        .template Field<&S::isEnableDragging>("isEnableDragging")
        .template Field<&S::isEnableDraggingRaycast>("isEnableDraggingRaycast")
        .template Field<&S::OnClickTarget>("OnClickTarget")
        .template Field<&S::OnDragBegin>("OnDragBegin")
        .template Field<&S::OnDragEnd>("OnDragEnd")
        .template Field<&S::OnDragging>("OnDragging");
  });
  b.Class<GooglePlayGamesPlatformManager>("GooglePlayGamesPlatformManager", [](auto& c) {
    // Everything here is a getter, so scripts can query the platform but not change it. Instance
    // is read from the type, and the other three are read from the object it returns.
    c.template StaticGetter<&PlatformInstance>("Instance")
        .template Getter<&AnyValidPlatformOf>("IsAnyValidPlatform")
        .template Getter<&IsPCOf>("isPC")
        .template Getter<&IsChromeOSOf>("isChromeOS");
  });
  // The callback takes no argument and returns nothing, so a handler is not told which key fired
  // and has to be written for one particular hot key.
  b.Delegate<void()>("HotKeyFunc");
}

}  // namespace Lumora::GameFramework::LuaExport
