#include "engine/TweenMath.h"

#include <cmath>

#include "engine/AnimationCurve.h"

namespace engine {
namespace {

float Clamp01(float t) {
  if (std::isnan(t)) return 0.0f;
  return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

}  // namespace

float TweenMath::EvaluateEase(int tweenType, float t, float /*overshoot*/, float /*period*/,
                              const AnimationCurve* curve) {
  t = Clamp01(t);
  if (tweenType == static_cast<int>(TweenType::AnimationCurve)) return curve ? curve->Evaluate(t) : t;
  return t;
}

double TweenMath::Lerp(double a, double b, float t) { return a + (b - a) * Clamp01(t); }

}  // namespace engine
