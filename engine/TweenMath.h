// Eases of the tween package by number, and the interpolation its tweens
// use. The numbering is the package's (TweenType): 1 linear, 2 to 31 the
// quadratic to elastic in/out families, 32 spring, 33 shake, 34 punch, 38 a
// given curve. For now only the linear ease and the curve are drawn as
// such; every other number eases linearly.
#pragma once

namespace engine {

class AnimationCurve;

// The ease numbers this engine names so far.
enum class TweenType : int {
  NotUsed = 0,
  Linear = 1,
  Spring = 32,
  Shake = 33,
  Punch = 34,
  AnimationCurve = 38,
};

class TweenMath {
 public:
  // The eased fraction at t (clamped to 0..1; NaN counts as 0). 38 evaluates
  // the curve (linear without one). Overshoot and period shape the back and
  // elastic eases, which may leave 0..1.
  static float EvaluateEase(int tweenType, float t, float overshoot, float period, const AnimationCurve* curve);
  // a + (b - a) * t, t clamped to 0..1.
  static double Lerp(double a, double b, float t);
};

}  // namespace engine
