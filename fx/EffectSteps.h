// EffectSteps: the fixed steps of the line effects that run on a clock of
// their own (the Verlet tail and chain, the wagging tail), bounded as the
// engine's fixed step is: at most engine::FixedStep::kMaxStepsPerFrame in a
// frame, the time past them dropped rather than caught up, so a long frame or
// a tiny step never holds the frame.
#pragma once

#include "engine/FixedStep.h"

namespace Lumora::GameFramework {

struct EffectSteps {
  // Shorter steps (a template's 1e-10) are data errors: they run like a step
  // of 0, which runs none. 0.02 s is the usual step.
  static constexpr float kMinStep = 1e-4f;
  static constexpr int kMaxPerFrame = engine::FixedStep::kMaxStepsPerFrame;

  // False below kMinStep, and for a step that is not a number.
  static bool Runs(float step) { return step >= kMinStep; }
  // Adds elapsed to accumulated and takes the steps it fills, at most
  // kMaxPerFrame; past them accumulated starts again from 0. A step that
  // does not run takes none and leaves accumulated as it was.
  static int Take(float& accumulated, float elapsed, float step);
};

}  // namespace Lumora::GameFramework
