// Keyboard and mouse-button state per frame. Tests and the executable inject
// key events; they take effect at the start of the next frame.
#pragma once

#include "engine/KeyCode.h"

namespace engine {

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

 private:
  friend class Engine;
  static void Reset();
  static void BeginFrame();
};

}  // namespace engine
