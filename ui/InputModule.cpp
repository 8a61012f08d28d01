/*
 * Polls the wheel, the two movement axes and the watched keys once a frame and turns changes since
 * the last pass into calls on the static handler lists. The Last_ fields carry the previous
 * readings, from which begin and end events are derived.
 */
#include "ui/InputModule.h"

#include <algorithm>

#include "engine/Input.h"

namespace Lumora::GameFramework {

namespace {

std::vector<engine::KeyCode>& Watched() {
  // Created on first use, so it can be called during static initialization too.
  static std::vector<engine::KeyCode> keys;
  return keys;
}

}  // namespace

void GooglePCInputHelper::AddKeyCode(engine::KeyCode code) {
  // A key held twice in the list would raise its events twice a frame.
  if (!ContainsKeyCode(code)) Watched().push_back(code);
}

void GooglePCInputHelper::RemoveKeyCode(engine::KeyCode code) { std::erase(Watched(), code); }

bool GooglePCInputHelper::ContainsKeyCode(engine::KeyCode code) {
  const auto& keys = Watched();
  return std::find(keys.begin(), keys.end(), code) != keys.end();
}

const std::vector<engine::KeyCode>& GooglePCInputHelper::keycodeHashSet() { return Watched(); }

void GooglePCInputHelper::Clear() { Watched().clear(); }

void InputModule::ClearHandlers() {
  MouseScrollWheelAction.Clear();
  MouseScrollWheelEndAction.Clear();
  AxisMoveAction.Clear();
  AxisMoveBeginAction.Clear();
  AxisMoveEndAction.Clear();
  KeyDownAction.Clear();
  KeyUpAction.Clear();
  KeyOnAction.Clear();
}

void InputModule::Update(float) {
  using engine::Input;
  // The pass walks the lists and the watched keys as they stood when it
  // began: a handler's additions and removals count from the next frame.
  const FloatList wheel = MouseScrollWheelAction;
  const VoidList wheelEnd = MouseScrollWheelEndAction;
  const AxisList move = AxisMoveAction;
  const AxisList moveBegin = AxisMoveBeginAction;
  const VoidList moveEnd = AxisMoveEndAction;
  const KeyList keyDown = KeyDownAction;
  const KeyList keyUp = KeyUpAction;
  const KeyList keyOn = KeyOnAction;
  const std::vector<engine::KeyCode> keys = GooglePCInputHelper::keycodeHashSet();
  // Exact comparisons throughout: the axes are raw, a dead zone would hide a
  // wheel's last small turn.
  const float w = Input::GetAxis("Mouse ScrollWheel");
  // Readings of 0.1, 0.1, 0 raise the wheel event twice, then the end event once.
  if (w != 0.0f) {
    wheel.Invoke(w);
  } else if (Last_Mouse_ScrollWheel != 0.0f) {
    wheelEnd.Invoke();
  }
  const float h = Input::GetAxis("Horizontal");
  const float v = Input::GetAxis("Vertical");
  if (h != 0.0f || v != 0.0f) {
    // Begin comes before the first move, in the same frame and with the same values. Changing from
    // one axis to the other without a frame where both are zero stays one movement.
    if (Last_Axis_Horizontal == 0.0f && Last_Axis_Vertical == 0.0f) moveBegin.Invoke(h, v);
    move.Invoke(h, v);
  } else if (Last_Axis_Horizontal != 0.0f || Last_Axis_Vertical != 0.0f) {
    moveEnd.Invoke();
  }
  for (engine::KeyCode key : keys) {
    // A key raises at most one event a frame, so KeyOn starts the frame after KeyDown.
    if (Input::GetKeyDown(key)) {
      keyDown.Invoke(key);
    } else if (Input::GetKeyUp(key)) {
      keyUp.Invoke(key);
    } else if (Input::GetKey(key)) {
      keyOn.Invoke(key);
    }
  }
  Last_Mouse_ScrollWheel = w;
  Last_Axis_Horizontal = h;
  Last_Axis_Vertical = v;
}

}  // namespace Lumora::GameFramework
