// The fixed step: callbacks that run at a fixed interval of scaled game
// time, as many times in a frame as the frame's time has filled (at most
// kMaxStepsPerFrame; a longer frame drops the rest rather than catching up).
// The engine advances it each frame after the starts and before the updates.
// Components add their step when enabled and remove it when disabled.
#pragma once

#include <functional>
#include <string>

namespace engine {

class FixedStep {
 public:
  static constexpr float kDefaultDeltaTime = 0.02f;
  static constexpr int kMaxStepsPerFrame = 8;

  // The interval in seconds; values not above 0 are ignored.
  static float DeltaTime();
  static void SetDeltaTime(float seconds);

  // Runs step on every fixed step, in the order added (one added during a
  // step runs from the next). An exception is logged with the owner and
  // ends only that call. Returns an id for Remove.
  static int Add(std::function<void()> step, std::string owner = {});
  static void Remove(int id);
  static int Count();

  // The engine's frame: dt seconds of scaled time.
  static void Advance(float dt);
  // A new engine starts with no steps, the default interval and no time carried.
  static void Reset();
};

}  // namespace engine
