// The tween package the UI tweens run on. For now only what the start-up
// needs of it: cancelling every running tween.
#pragma once

namespace engine {

class TweenPackage {
 public:
  // Cancels every running tween; returns how many were cancelled.
  static int KillAll();
  static int KillAllCount();  // calls so far, for diagnostics
};

}  // namespace engine
