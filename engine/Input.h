// Keyboard, touch and mouse state per frame. Tests and the executable
// inject key, touch and mouse events; they take effect at the start of the
// next frame. A finger gets one phase per frame (later ones wait a frame);
// an ended or cancelled touch is gone the frame after; phases of a finger
// that is not down are ignored. The mouse position and left button follow
// the first touch while there is one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/KeyCode.h"
#include "engine/Vector.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // since the frame before
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static bool GetKey(KeyCode key);      // held
  static bool GetKeyDown(KeyCode key);  // went down this frame
  static bool GetKeyUp(KeyCode key);    // went up this frame
  static bool AnyKey();
  static bool AnyKeyDown();

  static void InjectKeyDown(KeyCode key);
  static void InjectKeyUp(KeyCode key);
  // Down and up within one frame: reads as down this frame, up the next.
  static void InjectKeyPress(KeyCode key);

  // The characters typed this frame, in order ("\b" for a backspace, "\n"
  // for a return, as keyboards deliver them); InjectText queues them for the
  // next frame.
  static const std::u16string& inputString();
  static void InjectText(std::u16string_view text);
  // The input method's uncommitted text; set by tests at once, "" when none.
  static const std::u16string& compositionString();
  static void SetCompositionString(std::u16string_view text);

  static int touchCount();
  // The i-th touch of this frame, in the order the fingers went down.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  // Began adds the finger at the position; Moved moves it; Ended and
  // Canceled end it there. Stationary is what an unmoved finger reads.
  static void InjectTouch(int fingerId, const Vector2& position, TouchPhase phase);

  static Vector2 mousePosition();
  static Vector2 mouseScrollDelta();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static void InjectMousePosition(const Vector2& position);
  static void InjectMouseButton(int button, bool down);
  static void InjectMouseWheel(const Vector2& delta);

  // The named axes, read raw: "Mouse ScrollWheel" is the wheel's vertical
  // turn; "Horizontal" (A/D, left/right arrows) and "Vertical" (S/W,
  // down/up arrows) are -1, 0 or +1 from the held keys, no smoothing.
  // 0 for any other name.
  static float GetAxis(std::string_view axisName);
  // Overrides one axis from the next frame on, until cleared (tests).
  static void SetAxis(std::string_view axisName, float value);
  static void ClearAxis(std::string_view axisName);

 private:
  friend class Engine;
  static void Reset();
  static void BeginFrame();
};

}  // namespace engine
