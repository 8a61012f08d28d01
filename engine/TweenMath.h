// Eases by number (EaseType, the tween package's numbering) and the clamped
// blends the tweens use. Every ease is single-precision arithmetic and
// allocation-free; the shake and punch curves are built on their first use
// and kept for the life of the process.
//
// The numbering keeps two oddities of the package: the quadratic pair is
// out first (2 out, 3 in) while every later family is in, out, in-out; and
// 35 to 37 (once, clamp, ping-pong) are loop names that ease linearly.
// EaseInExpo(0) is 2^-10 and EaseOutExpo(1) is 1 - 2^-10: the package's
// formulas have no end cases there, and its users see those values.
#pragma once

#include <cstdint>

#include "engine/Color.h"
#include "engine/Vector.h"

namespace engine {

class AnimationCurve;

enum class EaseType : int32_t {
  notUsed = 0,
  linear = 1,
  easeOutQuad = 2,
  easeInQuad = 3,
  easeInOutQuad = 4,
  easeInCubic = 5,
  easeOutCubic = 6,
  easeInOutCubic = 7,
  easeInQuart = 8,
  easeOutQuart = 9,
  easeInOutQuart = 10,
  easeInQuint = 11,
  easeOutQuint = 12,
  easeInOutQuint = 13,
  easeInSine = 14,
  easeOutSine = 15,
  easeInOutSine = 16,
  easeInExpo = 17,
  easeOutExpo = 18,
  easeInOutExpo = 19,
  easeInCirc = 20,
  easeOutCirc = 21,
  easeInOutCirc = 22,
  easeInBounce = 23,
  easeOutBounce = 24,
  easeInOutBounce = 25,
  easeInBack = 26,
  easeOutBack = 27,
  easeInOutBack = 28,
  easeInElastic = 29,
  easeOutElastic = 30,
  easeInOutElastic = 31,
  easeSpring = 32,
  easeShake = 33,
  punch = 34,
  once = 35,
  clamp = 36,
  pingPong = 37,
  animationCurve = 38,
};

// The names the tween package's own callers already use; the same numbers.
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
  // a + (b - a) * t with t clamped to 0..1 (NaN counts as 0).
  static double Lerp(double a, double b, float t);
  // start + (target - start) * k, k = deltaTime / timeTotal clamped to 0..1;
  // k is 1 when timeTotal is 0, so a tween of no duration lands on target.
  static Vector3 Lerp(const Vector3& start, const Vector3& target, float deltaTime, float timeTotal) {
    const float k = BlendFactor(deltaTime, timeTotal);
    return Vector3(start.x + (target.x - start.x) * k, start.y + (target.y - start.y) * k,
                   start.z + (target.z - start.z) * k);
  }
  static Color Lerp(const Color& start, const Color& target, float deltaTime, float timeTotal) {
    const float k = BlendFactor(deltaTime, timeTotal);
    return Color(start.r + (target.r - start.r) * k, start.g + (target.g - start.g) * k,
                 start.b + (target.b - start.b) * k, start.a + (target.a - start.a) * k);
  }
  // deltaTime / timeTotal clamped to 0..1; 1 when timeTotal is 0 (NaN counts as 0).
  static float BlendFactor(float deltaTime, float timeTotal) {
    return timeTotal == 0.0f ? 1.0f : Clamp01(deltaTime / timeTotal);
  }
  // NaN counts as 0: both comparisons fail for it.
  static float Clamp01(float t) { return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f; }

  // Clamps t to 0..1 (NaN counts as 0) and eases it by number; numbers not
  // listed ease linearly, 38 evaluates the curve (t without one). Inline, so
  // that a caller's loop over one number keeps the dispatch out of the loop.
  static float EvaluateEase(int easeType, float t, float overshoot, float period, const AnimationCurve* curve);
  static float EvaluateEase(EaseType easeType, float t, float overshoot, float period,
                            const AnimationCurve* curve) {
    return EvaluateEase(static_cast<int>(easeType), t, overshoot, period, curve);
  }

  // The eases themselves; they take t as given (EvaluateEase clamps).
  static float EaseLinear(float t) { return t; }
  static float EaseOutQuad(float t);
  static float EaseInQuad(float t);
  static float EaseInOutQuad(float t);
  static float EaseInCubic(float t);
  static float EaseOutCubic(float t);
  static float EaseInOutCubic(float t);
  static float EaseInQuart(float t);
  static float EaseOutQuart(float t);
  static float EaseInOutQuart(float t);
  static float EaseInQuint(float t);
  static float EaseOutQuint(float t);
  static float EaseInOutQuint(float t);
  static float EaseInSine(float t);
  static float EaseOutSine(float t);
  static float EaseInOutSine(float t);
  static float EaseInExpo(float t);
  static float EaseOutExpo(float t);
  static float EaseInOutExpo(float t);
  static float EaseInCirc(float t);
  static float EaseOutCirc(float t);
  static float EaseInOutCirc(float t);
  static float EaseInBounce(float t);
  static float EaseOutBounce(float t);
  static float EaseInOutBounce(float t);
  static float EaseInBack(float t, float overshoot);
  static float EaseOutBack(float t, float overshoot);
  static float EaseInOutBack(float t, float overshoot);
  static float EaseInElastic(float t, float overshoot, float period);
  static float EaseOutElastic(float t, float overshoot, float period);
  static float EaseInOutElastic(float t, float overshoot, float period);
  // Clamps t itself.
  static float EaseSpring(float t);

  // The cached curves of 33 and 34 (built on first use).
  static const AnimationCurve& ShakeCurve();
  static const AnimationCurve& PunchCurve();
  // 33, 34 and 38 on their curves, t already clamped.
  static float EvaluateCurveEase(int easeType, float t, const AnimationCurve* curve);
};

inline float TweenMath::EvaluateEase(int easeType, float t, float overshoot, float period,
                                     const AnimationCurve* curve) {
  t = Clamp01(t);
  switch (easeType) {
    case 2: return EaseOutQuad(t);
    case 3: return EaseInQuad(t);
    case 4: return EaseInOutQuad(t);
    case 5: return EaseInCubic(t);
    case 6: return EaseOutCubic(t);
    case 7: return EaseInOutCubic(t);
    case 8: return EaseInQuart(t);
    case 9: return EaseOutQuart(t);
    case 10: return EaseInOutQuart(t);
    case 11: return EaseInQuint(t);
    case 12: return EaseOutQuint(t);
    case 13: return EaseInOutQuint(t);
    case 14: return EaseInSine(t);
    case 15: return EaseOutSine(t);
    case 16: return EaseInOutSine(t);
    case 17: return EaseInExpo(t);
    case 18: return EaseOutExpo(t);
    case 19: return EaseInOutExpo(t);
    case 20: return EaseInCirc(t);
    case 21: return EaseOutCirc(t);
    case 22: return EaseInOutCirc(t);
    case 23: return EaseInBounce(t);
    case 24: return EaseOutBounce(t);
    case 25: return EaseInOutBounce(t);
    case 26: return EaseInBack(t, overshoot);
    case 27: return EaseOutBack(t, overshoot);
    case 28: return EaseInOutBack(t, overshoot);
    case 29: return EaseInElastic(t, overshoot, period);
    case 30: return EaseOutElastic(t, overshoot, period);
    case 31: return EaseInOutElastic(t, overshoot, period);
    case 32: return EaseSpring(t);
    case 33:
    case 34:
    case 38: return EvaluateCurveEase(easeType, t, curve);
    // 36 is t for t >= 0 and 37 folds t into 0..2, both t once clamped; 0, 1
    // (linear), 35 (once) and any number not listed are t too.
    default: return t;
  }
}

}  // namespace engine
