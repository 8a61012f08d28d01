/*
 * Turns a progress t into an eased one with polynomials, sines, powers of two and parabola arcs,
 * and with keyframe curves for numbers 33, 34 and 38. EvaluateEase in the header clamps t and
 * picks one function here by number, sending the curve numbers through EvaluateCurveEase. The
 * in-out forms mostly double t into u and join two half-height pieces at u = 1. Apart from the two
 * cached curves no state is kept. Back, elastic and curve eases can leave 0..1, so blends driven
 * by them can pass their target.
 */
#include "engine/TweenMath.h"

#include <cmath>
#include <optional>

#include "engine/AnimationCurve.h"

namespace engine {
namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = 1.525f;
// 7.5625 * 0.36363637 squared is 1, so the first arc of EaseOutBounce reaches 1 exactly where the
// next arc takes over.
constexpr float kBounce = 7.5625f;

float Exp2(float x) { return std::exp2(x); }

float Pow5(float v) { return v * v * v * v * v; }

// Built once, never released: the eases hand out references to them.
std::optional<AnimationCurve> s_ShakeCurve;
std::optional<AnimationCurve> s_PunchCurve;

}  // namespace

double TweenMath::Lerp(double a, double b, float t) { return a + (b - a) * static_cast<double>(Clamp01(t)); }

float TweenMath::EaseOutQuad(float t) { return -t * (t - 2.0f); }
float TweenMath::EaseInQuad(float t) { return t * t; }
// At u = 1 both branches give 0.5, so the halves join without a jump. For t = 0.75, u is 1.5 and
// the result is -0.5 * (0.5 * -1.5 - 1) = 0.875.
float TweenMath::EaseInOutQuad(float t) {
  const float u = 2.0f * t;
  if (u < 1.0f) return u * u / 2.0f;
  return -0.5f * ((u - 1.0f) * (u - 3.0f) - 1.0f);
}
float TweenMath::EaseInCubic(float t) { return t * t * t; }
float TweenMath::EaseOutCubic(float t) {
  const float v = t - 1.0f;
  return v * v * v + 1.0f;
}
float TweenMath::EaseInOutCubic(float t) {
  const float u = 2.0f * t;
  if (u < 1.0f) return u * u * u / 2.0f;
  const float w = u - 2.0f;
  return (w * w * w + 2.0f) / 2.0f;
}
float TweenMath::EaseInQuart(float t) { return t * t * t * t; }
float TweenMath::EaseOutQuart(float t) {
  const float v = t - 1.0f;
  return -(v * v * v * v - 1.0f);
}
float TweenMath::EaseInOutQuart(float t) {
  const float u = 2.0f * t;
  if (u < 1.0f) return u * u * u * u / 2.0f;
  const float w = u - 2.0f;
  return -0.5f * (w * w * w * w - 2.0f);
}
float TweenMath::EaseInQuint(float t) { return Pow5(t); }
float TweenMath::EaseOutQuint(float t) { return Pow5(t - 1.0f) + 1.0f; }
float TweenMath::EaseInOutQuint(float t) {
  const float u = 2.0f * t;
  if (u < 1.0f) return Pow5(u) / 2.0f;
  return (Pow5(u - 2.0f) + 2.0f) / 2.0f;
}
float TweenMath::EaseInSine(float t) { return 1.0f - std::cos(t * kHalfPi); }
float TweenMath::EaseOutSine(float t) { return std::sin(t * kHalfPi); }
float TweenMath::EaseInOutSine(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }
float TweenMath::EaseInExpo(float t) { return Exp2(10.0f * (t - 1.0f)); }
float TweenMath::EaseOutExpo(float t) { return 1.0f - Exp2(-10.0f * t); }
// The halves meet at 0.5, but the ends are slightly off: t = 0 gives 0.5 * 2^-10, about 0.0005,
// and t = 1 about 0.9995.
float TweenMath::EaseInOutExpo(float t) {
  const float u = 2.0f * t;
  const float v = u - 1.0f;
  if (u < 1.0f) return 0.5f * Exp2(10.0f * v);
  return 0.5f * (2.0f - Exp2(-10.0f * v));
}
// The circle eases need t within 0..1: beyond 1 the root's argument turns negative and the result
// is NaN.
float TweenMath::EaseInCirc(float t) { return -(std::sqrt(1.0f - t * t) - 1.0f); }
float TweenMath::EaseOutCirc(float t) {
  const float v = t - 1.0f;
  return std::sqrt(1.0f - v * v);
}
float TweenMath::EaseInOutCirc(float t) {
  const float u = 2.0f * t;
  if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
  const float w = u - 2.0f;
  return 0.5f * (std::sqrt(1.0f - w * w) + 1.0f);
}
float TweenMath::EaseInBounce(float t) { return 1.0f - EaseOutBounce(1.0f - t); }
// Four parabolas of equal steepness, each centred on its own low point. The lows rise from 0 to
// 0.75, 0.9375 and 0.984375, so each rebound is smaller. For t = 0.5, v is about -0.04545 and the
// result about 0.7656.
float TweenMath::EaseOutBounce(float t) {
  if (t < 0.36363637f) return kBounce * t * t;
  if (t < 0.72727275f) {
    const float v = t - 0.54545456f;
    return kBounce * v * v + 0.75f;
  }
  if (t < 0.90909094f) {
    const float v = t - 0.8181818f;
    return kBounce * v * v + 0.9375f;
  }
  const float v = t - 0.95454544f;
  return kBounce * v * v + 0.984375f;
}
float TweenMath::EaseInOutBounce(float t) {
  if (t < 0.5f) return 0.5f * EaseInBounce(2.0f * t);
  return 0.5f * EaseOutBounce(2.0f * t - 1.0f) + 0.5f;
}
// Dips below 0 before rising. With overshoot 1, t = 0.5 gives 0.25 * (2.70158 * 0.5 - 1.70158),
// about -0.088; with overshoot 0 the dip is gone and plain t cubed remains.
float TweenMath::EaseInBack(float t, float overshoot) {
  const float s = kBack * overshoot;
  return t * t * ((s + 1.0f) * t - s);
}
float TweenMath::EaseOutBack(float t, float overshoot) {
  const float s = kBack * overshoot;
  const float v = t - 1.0f;
  return v * v * ((s + 1.0f) * v + s) + 1.0f;
}
float TweenMath::EaseInOutBack(float t, float overshoot) {
  // The package scales by the overshoot twice here; kept as its users see it.
  const float s = kBack * overshoot * kBackInOut * overshoot;
  const float u = 2.0f * t;
  if (u < 1.0f) return 0.5f * u * u * ((s + 1.0f) * u - s);
  const float w = u - 2.0f;
  return 0.5f * (w * w * ((s + 1.0f) * w + s) + 2.0f);
}
float TweenMath::EaseInElastic(float t, float overshoot, float period) {
  // The formula does not yield exact end values, so both ends are returned directly.
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  // Near t = 1 the wave tends to overshoot itself, so a larger overshoot is faded down to 1 to
  // arrive without a jump. At t = 0.8 an overshoot of 2 becomes 1.5.
  if (t > 0.6f && overshoot > 1.0f) overshoot = 1.0f + (1.0f - t) / 0.4f * (overshoot - 1.0f);
  const float v = t - 1.0f;
  return -Exp2(10.0f * v) * std::sin((v - period / 4.0f) * kTwoPi / period) * overshoot;
}
float TweenMath::EaseOutElastic(float t, float overshoot, float period) {
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  // Mirror of the fade in EaseInElastic: the wave starts at 1 - overshoot, which has to be 0 at t
  // = 0.
  if (t < 0.4f && overshoot > 1.0f) overshoot = 1.0f + t / 0.4f * (overshoot - 1.0f);
  return Exp2(-10.0f * t) * std::sin((t - period / 4.0f) * kTwoPi / period) * overshoot + 1.0f;
}
float TweenMath::EaseInOutElastic(float t, float overshoot, float period) {
  if (t == 0.0f) return 0.0f;
  const float u = 2.0f * t;
  if (u == 2.0f) return 1.0f;
  if (overshoot > 1.0f) {
    if (u < 0.2f) {
      overshoot = 1.0f + u / 0.2f * (overshoot - 1.0f);
    } else if (u > 0.8f) {
      overshoot = 1.0f + (1.0f - u) / 0.2f * (overshoot - 1.0f);
    }
  }
  const float v = u - 1.0f;
  const float a = (v - period / 4.0f) * kTwoPi / period;
  if (u < 1.0f) return -0.5f * Exp2(10.0f * v) * std::sin(a) * overshoot;
  return 0.5f * Exp2(-10.0f * v) * std::sin(a) * overshoot + 1.0f;
}
float TweenMath::EaseSpring(float t) {
  // Needed before the pow below: t above 1 would give it a negative base with a fractional
  // exponent, which is NaN.
  t = Clamp01(t);
  const float a = std::sin(t * kPi * (0.2f + 2.5f * t * t * t));
  return (1.0f + 1.2f * (1.0f - t)) * (t + std::pow(1.0f - t, 2.2f) * a);
}

const AnimationCurve& TweenMath::ShakeCurve() {
  if (!s_ShakeCurve) {
    s_ShakeCurve.emplace(std::vector<Keyframe>{{0.0f, 0.0f}, {0.25f, 1.0f}, {0.75f, -1.0f}, {1.0f, 0.0f}});
  }
  return *s_ShakeCurve;
}

const AnimationCurve& TweenMath::PunchCurve() {
  if (!s_PunchCurve) {
    s_PunchCurve.emplace(std::vector<Keyframe>{{0.0f, 0.0f},
                                               {0.112586f, 0.9976035f},
                                               {0.3120486f, -0.1720615f},
                                               {0.4316337f, 0.07030682f},
                                               {0.5524869f, -0.03141804f},
                                               {0.6549395f, 0.003909959f},
                                               {0.770987f, -0.009817753f},
                                               {0.8838775f, 0.001939224f},
                                               {1.0f, 0.0f}});
  }
  return *s_PunchCurve;
}

// The passed curve matters for 38 alone; 33 and 34 ignore it.
float TweenMath::EvaluateCurveEase(int easeType, float t, const AnimationCurve* curve) {
  switch (easeType) {
    case 33: return ShakeCurve().Evaluate(t);
    case 34: return PunchCurve().Evaluate(t);
    default: return curve ? curve->Evaluate(t) : t;
  }
}

}  // namespace engine
