#include "fx/EffectSteps.h"

namespace Lumora::GameFramework {

int EffectSteps::Take(float& accumulated, float elapsed, float step) {
  if (!Runs(step)) return 0;
  accumulated += elapsed;
  int steps = 0;
  while (accumulated >= step) {
    if (steps == kMaxPerFrame) {
      accumulated = 0.0f;
      break;
    }
    accumulated -= step;
    ++steps;
  }
  return steps;
}

}  // namespace Lumora::GameFramework
