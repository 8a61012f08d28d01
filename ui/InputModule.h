// InputModule: the keyboard, mouse-wheel and movement-axis events of PC and
// ChromeOS devices, raised once a frame to the static handler lists that
// scripts fill through TouchListener. Registered by the module manager only
// in the editor or on a PC or ChromeOS device; elsewhere nothing raises the
// lists. GooglePCInputHelper holds the keys whose events are raised.
//
// The handler lists and the watched set are process state (cleared by the
// process reset), not the module's: they outlive it. A pass walks copies,
// so additions and removals made by a handler count from the next frame. A
// handler that throws ends the frame's pass; the module manager logs it.
#pragma once

#include <vector>

#include "core/ModuleBase.h"
#include "engine/KeyCode.h"
#include "luabind/Delegate.h"

namespace Lumora::GameFramework {

class GooglePCInputHelper {
 public:
  static void AddKeyCode(engine::KeyCode code);
  static void RemoveKeyCode(engine::KeyCode code);
  static bool ContainsKeyCode(engine::KeyCode code);
  // In the order the keys were added (the set's enumeration order).
  static const std::vector<engine::KeyCode>& keycodeHashSet();
  static void Clear();
};

class InputModule : public Lumora::GameFramework::ModuleBase<InputModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.InputModule")

 public:
  using FloatList = cobalt::lua::Multicast<void(float)>;
  using VoidList = cobalt::lua::Multicast<void()>;
  using AxisList = cobalt::lua::Multicast<void(float, float)>;
  using KeyList = cobalt::lua::Multicast<void(engine::KeyCode)>;

  static inline FloatList MouseScrollWheelAction;
  static inline VoidList MouseScrollWheelEndAction;
  static inline AxisList AxisMoveAction;
  static inline AxisList AxisMoveBeginAction;
  static inline VoidList AxisMoveEndAction;
  static inline KeyList KeyDownAction;
  static inline KeyList KeyUpAction;
  static inline KeyList KeyOnAction;

  static void AddMouseScrollWheel(FloatList::Callback f) { MouseScrollWheelAction.Add(std::move(f)); }
  static void RemoveMouseScrollWheel(const FloatList::Callback& f) { MouseScrollWheelAction.Remove(f); }
  static void AddMouseScrollWheelEnd(VoidList::Callback f) { MouseScrollWheelEndAction.Add(std::move(f)); }
  static void RemoveMouseScrollWheelEnd(const VoidList::Callback& f) { MouseScrollWheelEndAction.Remove(f); }
  static void AddAxisMove(AxisList::Callback f) { AxisMoveAction.Add(std::move(f)); }
  static void RemoveAxisMove(const AxisList::Callback& f) { AxisMoveAction.Remove(f); }
  static void AddAxisMoveBegin(AxisList::Callback f) { AxisMoveBeginAction.Add(std::move(f)); }
  static void RemoveAxisMoveBegin(const AxisList::Callback& f) { AxisMoveBeginAction.Remove(f); }
  static void AddAxisMoveEnd(VoidList::Callback f) { AxisMoveEndAction.Add(std::move(f)); }
  static void RemoveAxisMoveEnd(const VoidList::Callback& f) { AxisMoveEndAction.Remove(f); }
  static void AddKeyDown(KeyList::Callback f) { KeyDownAction.Add(std::move(f)); }
  static void RemoveKeyDown(const KeyList::Callback& f) { KeyDownAction.Remove(f); }
  static void AddKeyUp(KeyList::Callback f) { KeyUpAction.Add(std::move(f)); }
  static void RemoveKeyUp(const KeyList::Callback& f) { KeyUpAction.Remove(f); }
  static void AddKeyOn(KeyList::Callback f) { KeyOnAction.Add(std::move(f)); }
  static void RemoveKeyOn(const KeyList::Callback& f) { KeyOnAction.Remove(f); }

  // Empties the eight lists.
  static void ClearHandlers();

  void Update(float dt) override;

  float Last_Mouse_ScrollWheel = 0.0f;
  float Last_Axis_Horizontal = 0.0f;
  float Last_Axis_Vertical = 0.0f;
};

}  // namespace Lumora::GameFramework
