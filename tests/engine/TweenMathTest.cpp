// The eases by number against a reference written apart from them (double
// precision, textbook forms), the package's own deviations stated as such,
// the cached shake and punch curves, and the clamped blends.
#include "engine/TweenMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/AnimationCurve.h"

namespace {

using engine::TweenMath;

constexpr double kPi = 3.14159265358979323846;

// Four parabolas, one for each bounce. The factor 7.5625 is 2.75 squared, so the first arc reaches
// exactly 1 at t = 1 / 2.75. For t = 0.5 the second arc applies: 7.5625 * (0.5 - 0.5454...)^2 +
// 0.75 = 0.765625.
double Bounce(double t) {
  const double n = 7.5625;
  if (t < 1.0 / 2.75) return n * t * t;
  if (t < 2.0 / 2.75) return n * std::pow(t - 1.5 / 2.75, 2) + 0.75;
  if (t < 2.5 / 2.75) return n * std::pow(t - 2.25 / 2.75, 2) + 0.9375;
  return n * std::pow(t - 2.625 / 2.75, 2) + 0.984375;
}

// Flat-tangent Hermite through the keys, as the shake and punch curves are.
double Flat(const double (*keys)[2], int count, double t) {
  // Key times must increase, since each segment divides by its length. A t that falls on a key
  // uses the segment ending there, where s = 1 gives that key's value.
  for (int i = 0; i + 1 < count; ++i) {
    if (t <= keys[i + 1][0]) {
      const double s = (t - keys[i][0]) / (keys[i + 1][0] - keys[i][0]);
      // With both tangents at zero the Hermite form shrinks to the blend 3s^2 - 2s^3. For the
      // shake keys at t = 0.5: s = 0.25 / 0.5 = 0.5, the blend is 0.5, and the value is 1 - 2 *
      // 0.5 = 0.
      return keys[i][1] + (keys[i + 1][1] - keys[i][1]) * (3 * s * s - 2 * s * s * s);
    }
  }
  // Past the last key its value is held.
  return keys[count - 1][1];
}

// Each row is a time and a value. The row counts are passed to Flat by hand in Reference, so they
// must be changed along with the tables.
const double kShake[][2] = {{0, 0}, {0.25, 1}, {0.75, -1}, {1, 0}};
const double kPunch[][2] = {{0, 0},
                            {0.112586, 0.9976035},
                            {0.3120486, -0.1720615},
                            {0.4316337, 0.07030682},
                            {0.5524869, -0.03141804},
                            {0.6549395, 0.003909959},
                            {0.770987, -0.009817753},
                            {0.8838775, 0.001939224},
                            {1, 0}};

// Overshoot 1 and period 0.3 throughout, so no overshoot fading applies.
double Reference(int n, double t) {
  const double p = 0.3;
  const double s = 1.70158;
  // The in-out forms run over twice the time: u goes from 0 to 1 in the first half and from 1 to 2
  // in the second.
  const double u = 2 * t;
  switch (n) {
    case 2: return 1 - (1 - t) * (1 - t);
    case 3: return t * t;
    // The second half is the first one mirrored, with -2t + 2 as the doubled time left. At t =
    // 0.75 that is 0.5, giving 1 - 0.25 / 2 = 0.875.
    case 4: return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case 5: return std::pow(t, 3);
    case 6: return 1 - std::pow(1 - t, 3);
    case 7: return t < 0.5 ? 4 * std::pow(t, 3) : 1 - std::pow(-2 * t + 2, 3) / 2;
    case 8: return std::pow(t, 4);
    case 9: return 1 - std::pow(1 - t, 4);
    case 10: return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
    case 11: return std::pow(t, 5);
    case 12: return 1 - std::pow(1 - t, 5);
    case 13: return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2;
    case 14: return 1 - std::cos(t * kPi / 2);
    case 15: return std::sin(t * kPi / 2);
    case 16: return (1 - std::cos(kPi * t)) / 2;
    // The package's exponentials have no end cases: 2^-10 at the far end.
    case 17: return std::pow(2.0, 10 * t - 10);
    case 18: return 1 - std::pow(2.0, -10 * t);
    case 19: return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2;
    case 20: return 1 - std::sqrt(1 - t * t);
    case 21: return std::sqrt(1 - std::pow(t - 1, 2));
    case 22: return t < 0.5 ? (1 - std::sqrt(1 - u * u)) / 2 : (std::sqrt(1 - std::pow(u - 2, 2)) + 1) / 2;
    // An "in" bounce is the "out" bounce reversed in both time and value; the in-out form below
    // joins half of each.
    case 23: return 1 - Bounce(1 - t);
    case 24: return Bounce(t);
    case 25: return t < 0.5 ? (1 - Bounce(1 - 2 * t)) / 2 : (1 + Bounce(2 * t - 1)) / 2;
    case 26: return (s + 1) * t * t * t - s * t * t;
    case 27: return 1 + (s + 1) * std::pow(t - 1, 3) + s * std::pow(t - 1, 2);
    case 28: {
      // The package multiplies 1.70158 and 1.525 each by the overshoot.
      const double k = s * 1.525;
      // At t = 0.25, u = 0.5 and k is about 2.595, so the value is about -0.0997: the curve first
      // dips below its start.
      return t < 0.5 ? std::pow(u, 2) * ((k + 1) * u - k) / 2
                     : (std::pow(u - 2, 2) * ((k + 1) * (u - 2) + k) + 2) / 2;
    }
    // Elastic with the phase shifted by a quarter period.
    case 29:
      // Without this the formula would miss the ends: at t = 0 it gives about -0.0005 instead of
      // 0.
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * 2 * kPi / p);
    case 30:
      if (t == 0 || t == 1) return t;
      // At t = 1 the formula alone would give about 1.0005, hence the end case above.
      return std::pow(2.0, -10 * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
    case 31: {
      if (t == 0 || t == 1) return t;
      const double a = (u - 1 - p / 4) * 2 * kPi / p;
      // Both branches meet at 0.5: for u = 1 the sine is -1, so the second gives 1 - 0.5.
      return u < 1 ? -0.5 * std::pow(2.0, 10 * (u - 1)) * std::sin(a)
                   : 0.5 * std::pow(2.0, -10 * (u - 1)) * std::sin(a) + 1;
    }
    case 32:
      // Both ends come out right without a special case: at t = 0 the sine is 0, and at t = 1 the
      // powers of 1 - t vanish and leave t.
      return (1 + 1.2 * (1 - t)) * (t + std::pow(1 - t, 2.2) * std::sin(t * kPi * (0.2 + 2.5 * t * t * t)));
    case 33: return Flat(kShake, 4, t);
    case 34: return Flat(kPunch, 9, t);
    default: return t;  // 0, 1, 35 to 38 (no curve)
  }
}

TEST(TweenMathTest, EveryNumberMatchesTheReferenceAtFivePoints) {
  // Quarter steps reach both halves of the in-out eases, and 0.5 hits the seam between them.
  const float ts[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (int n = 0; n <= 38; ++n) {
    for (float t : ts) {
      // The tolerance covers float results set against double ones. The curve is null, so the
      // numbers that have no built-in form fall back to t.
      EXPECT_NEAR(TweenMath::EvaluateEase(n, t, 1.0f, 0.3f, nullptr), Reference(n, t), 2e-5)
          << "ease " << n << " at " << t;
    }
  }
}

TEST(TweenMathTest, ThePackagesDeviationsAndEdges) {
  EXPECT_FLOAT_EQ(TweenMath::EaseInExpo(0.0f), std::ldexp(1.0f, -10));
  EXPECT_FLOAT_EQ(TweenMath::EaseOutExpo(1.0f), 1.0f - std::ldexp(1.0f, -10));
  // In-out back scales by the overshoot twice: overshoot 2 is 4x the bend.
  const float s = 1.70158f * 2.0f * 1.525f * 2.0f;
  // Doubling the overshoot doubles both factors, so s is about 10.38 instead of 2.595. At t = 0.25
  // the ease is then about -0.586.
  EXPECT_NEAR(TweenMath::EaseInOutBack(0.25f, 2.0f), 0.5f * 0.25f * ((s + 1) * 0.5f - s), 1e-5f);
  // Elastic overshoot fades in (out) over the first (last) 40 %.
  const float o = 1.0f + 0.2f / 0.4f * (3.0f - 1.0f);
  // At t = 0.2 half of the 40 % has passed, so an overshoot of 3 counts as 1 + 0.5 * 2 = 2 in o.
  EXPECT_NEAR(TweenMath::EaseOutElastic(0.2f, 3.0f, 0.3f),
              std::exp2(-2.0f) * std::sin((0.2f - 0.075f) * 6.2831855f / 0.3f) * o + 1.0f, 1e-5f);
  // The "in" form at 0.8 is also 0.2 away from its resting end, so the same factor o applies.
  EXPECT_NEAR(TweenMath::EaseInElastic(0.8f, 3.0f, 0.3f),
              -std::exp2(-2.0f) * std::sin((-0.2f - 0.075f) * 6.2831855f / 0.3f) * o, 1e-5f);
  // Overshoot 1 needs no fade: 2^-5 = 0.03125 times a sine of 0.5, plus 1, gives 1.015625.
  EXPECT_NEAR(TweenMath::EaseOutElastic(0.5f, 1.0f, 0.3f), 1.015625f, 1e-4f);
  // The ends must be exact for periods much shorter and much longer than the tween, hence
  // EXPECT_EQ and no tolerance.
  for (float period : {0.05f, 0.3f, 1.0f, 7.0f}) {
    EXPECT_EQ(TweenMath::EaseInElastic(0.0f, 2.0f, period), 0.0f);
    EXPECT_EQ(TweenMath::EaseInElastic(1.0f, 2.0f, period), 1.0f);
    EXPECT_EQ(TweenMath::EaseOutElastic(0.0f, 2.0f, period), 0.0f);
    EXPECT_EQ(TweenMath::EaseOutElastic(1.0f, 2.0f, period), 1.0f);
    EXPECT_EQ(TweenMath::EaseInOutElastic(0.0f, 2.0f, period), 0.0f);
    EXPECT_EQ(TweenMath::EaseInOutElastic(1.0f, 2.0f, period), 1.0f);
  }
  // The spring clamps by itself.
  EXPECT_EQ(TweenMath::EaseSpring(-1.0f), TweenMath::EaseSpring(0.0f));
  EXPECT_EQ(TweenMath::EaseSpring(3.0f), TweenMath::EaseSpring(1.0f));
  EXPECT_NEAR(TweenMath::EaseSpring(1.0f), 1.0f, 1e-6f);
}

TEST(TweenMathTest, TheDispatcherClampsAndFallsBackToLinear) {
  struct Case {
    int ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {3, 1.7f, 1.0f}, {3, -0.2f, 0.0f}, {2, 0.5f, 0.75f}, {3, 0.5f, 0.25f},
      {1, 0.3f, 0.3f}, {35, 0.3f, 0.3f}, {99, 0.3f, 0.3f}, {-4, 0.3f, 0.3f}, {38, 0.6f, 0.6f},
      {3, std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  // Time is clamped first, so ease 3 at 1.7 gives 1 and not 2.89, and NaN counts as 0. Numbers
  // outside the table, such as 99 and -4, return t like the linear ease.
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(TweenMath::EvaluateEase(c.ease, c.t, 1.0f, 0.3f, nullptr), c.expected)
        << "ease " << c.ease << " at " << c.t;
  }
  for (int i = 0; i <= 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    EXPECT_FLOAT_EQ(TweenMath::EvaluateEase(36, t, 1.0f, 0.3f, nullptr), t);
    EXPECT_NEAR(TweenMath::EvaluateEase(37, t, 1.0f, 0.3f, nullptr), t, 1e-6f);  // 1 - |t - 1| in float
  }
  // The curve is sampled right at its middle key, so the expected 0.25 does not depend on how it
  // interpolates between keys.
  const engine::AnimationCurve square({{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 1.0f}});
  EXPECT_FLOAT_EQ(TweenMath::EvaluateEase(engine::EaseType::animationCurve, 0.5f, 1.0f, 0.3f, &square), 0.25f);
}

TEST(TweenMathTest, BounceIsContinuousAtItsThresholds) {
  // Each arc meets the next at 1; the arcs bottom out at 0.75, 0.9375 and
  // 0.984375 between the thresholds.
  for (float edge : {0.36363637f, 0.72727275f, 0.90909094f}) {
    // The nearest float on the lower side, so that the two calls sit on either side of the
    // threshold, or as close to it as float allows.
    const float below = std::nextafter(edge, 0.0f);
    EXPECT_NEAR(TweenMath::EaseOutBounce(below), TweenMath::EaseOutBounce(edge), 1e-5f) << edge;
    EXPECT_NEAR(TweenMath::EaseOutBounce(edge), 1.0f, 1e-5f) << edge;
  }
  // These three times are 1.5, 2.25 and 2.625 divided by 2.75. There the squared term is zero and
  // only the arc's offset is left.
  EXPECT_NEAR(TweenMath::EaseOutBounce(0.54545456f), 0.75f, 1e-6f);
  EXPECT_NEAR(TweenMath::EaseOutBounce(0.8181818f), 0.9375f, 1e-6f);
  EXPECT_NEAR(TweenMath::EaseOutBounce(0.95454544f), 0.984375f, 1e-6f);
}

TEST(TweenMathTest, ThePunchCurvePeaksAtItsFirstKeyAndIsKept) {
  const engine::AnimationCurve& punch = TweenMath::PunchCurve();
  // Equal addresses show that both calls return the same curve object.
  EXPECT_EQ(&punch, &TweenMath::PunchCurve());  // built once
  EXPECT_EQ(TweenMath::EvaluateEase(34, 0.0f, 1.0f, 0.3f, nullptr), 0.0f);
  EXPECT_NEAR(TweenMath::EvaluateEase(34, 1.0f, 1.0f, 0.3f, nullptr), 0.0f, 1e-7f);
  const float peak = TweenMath::EvaluateEase(34, 0.112586f, 1.0f, 0.3f, nullptr);
  EXPECT_NEAR(peak, 0.9976f, 1e-4f);
  // Scans the whole curve in steps of 0.001; the 1e-7 leaves room for rounding near the peak.
  for (int i = 0; i <= 1000; ++i) {
    EXPECT_LE(TweenMath::EvaluateEase(34, static_cast<float>(i) / 1000.0f, 1.0f, 0.3f, nullptr), peak + 1e-7f);
  }
  // 0.25 and 0.75 are the shake curve's inner keys, where it reaches its full swing to either
  // side.
  EXPECT_NEAR(TweenMath::EvaluateEase(33, 0.25f, 1.0f, 0.3f, nullptr), 1.0f, 1e-6f);
  EXPECT_NEAR(TweenMath::EvaluateEase(33, 0.75f, 1.0f, 0.3f, nullptr), -1.0f, 1e-6f);
}

TEST(TweenMathTest, BlendsClampAndLandOnTheTargetWithoutADuration) {
  // This form takes a finished fraction and limits it to 0 to 1. The forms with four arguments
  // take a time and a duration instead.
  EXPECT_DOUBLE_EQ(TweenMath::Lerp(2.0, 4.0, 1.5f), 4.0);
  EXPECT_DOUBLE_EQ(TweenMath::Lerp(2.0, 4.0, -1.0f), 2.0);
  const engine::Vector3 a(1, 2, 3);
  const engine::Vector3 b(5, 6, 7);
  EXPECT_EQ(TweenMath::Lerp(a, b, 0.5f, 0.0f), b);
  EXPECT_EQ(TweenMath::Lerp(a, b, 0.0f, 0.0f), b);  // 0 / 0 would be NaN
  // Time 3 of duration 2 is past the end, so the blend stops at the target.
  EXPECT_EQ(TweenMath::Lerp(a, b, 3.0f, 2.0f), b);
  // Time 1 of duration 4 is a quarter of the way, and a quarter of the difference of 4 adds 1 to
  // each component.
  EXPECT_EQ(TweenMath::Lerp(a, b, 1.0f, 4.0f), engine::Vector3(2, 3, 4));
  const engine::Color c0(0, 0, 0, 0);
  const engine::Color c1(1, 0.5f, 0.25f, 1);
  // Colours follow the same rule as vectors: no duration means the target at once, alpha included.
  const engine::Color none = TweenMath::Lerp(c0, c1, 0.0f, 0.0f);
  EXPECT_EQ(none.r, 1.0f);
  EXPECT_EQ(none.a, 1.0f);
  const engine::Color half = TweenMath::Lerp(c0, c1, 1.0f, 2.0f);
  EXPECT_FLOAT_EQ(half.g, 0.25f);
  EXPECT_FLOAT_EQ(half.a, 0.5f);
}

}  // namespace
