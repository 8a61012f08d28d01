// Mathf: rounding, approximate equality, wrapping, angles, damping, powers of
// two and the sRGB curves, checked against hand-computed values.
#include "engine/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(MathfTest, Constants) {
  EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
  EXPECT_FLOAT_EQ(Mathf::Epsilon, 1.401298e-45f);
  EXPECT_EQ(Mathf::PI, 3.14159274f);
  EXPECT_FLOAT_EQ(Mathf::Deg2Rad, 0.0174532924f);
  EXPECT_FLOAT_EQ(Mathf::Rad2Deg, 57.29578f);
  EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0);
}

TEST(MathfTest, ApproximatelyUsesRelativeToleranceWithDenormalFloor) {
  struct Case {
    float a, b;
    bool expected;
  };
  const Case cases[] = {
      {1.0f, 1.0f, true},
      {1.0f, 1.0000005f, true},     // below 1e-6 relative
      {1.0f, 1.000002f, false},     // above it
      {1e6f, 1e6f + 0.5f, true},    // tolerance scales: 1e-6 * 1e6 = 1
      {1e6f, 1e6f + 2.0f, false},
      {0.0f, Mathf::Epsilon, true}, // the floor is 8 denormal steps
      {0.0f, Mathf::Epsilon * 7.0f, true},
      {0.0f, 1e-40f, false},        // tiny but far above the floor
      {0.0f, 1e-7f, false},
      {-1.0f, 1.0f, false},
      {kNaN, kNaN, false},
      {Mathf::Infinity, Mathf::Infinity, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected);
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected);
  }
}

TEST(MathfTest, RoundingGoesHalfToEven) {
  struct Case {
    float in;
    int round, floor, ceil;
  };
  const Case cases[] = {
      {2.5f, 2, 2, 3},    {3.5f, 4, 3, 4},   {0.5f, 0, 0, 1},    {1.5f, 2, 1, 2},    {-0.5f, 0, -1, 0},
      {-2.5f, -2, -3, -2}, {-3.5f, -4, -4, -3}, {2.4f, 2, 2, 3},  {2.6f, 3, 2, 3},    {-2.6f, -3, -3, -2},
      {0.0f, 0, 0, 0},    {7.0f, 7, 7, 7},   {1e9f, 1000000000, 1000000000, 1000000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.round);
    EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.round));
    EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor);
    EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil);
  }
  // Outside int range and NaN give INT_MIN like the x86 conversion, without UB.
  EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MIN);
  EXPECT_EQ(Mathf::FloorToInt(-3e9f), INT_MIN);
  EXPECT_EQ(Mathf::CeilToInt(kNaN), INT_MIN);
}

TEST(MathfTest, SignTreatsZeroAsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
  EXPECT_EQ(Mathf::Sign(5.0f), 1.0f);
}

TEST(MathfTest, ClampDoesNotSwapBoundsAndMixedArgumentsStayFloat) {
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(Mathf::Clamp(2.0f, 3.0f, 1.0f), 3.0f);  // min above max: min wins below it
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  // Integer literals next to a float pick the float overload, not a truncating one.
  static_assert(std::is_same_v<decltype(Mathf::Clamp(0.5f, 0, 1)), float>);
  static_assert(std::is_same_v<decltype(Mathf::Clamp(1, 0, 2)), int>);
  static_assert(std::is_same_v<decltype(Mathf::Max(0.5f, 0)), float>);
  EXPECT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);
  EXPECT_EQ(Mathf::Max(0.25f, 0), 0.25f);
}

TEST(MathfTest, MinMaxOverLists) {
  EXPECT_EQ(Mathf::Min({3.0f, 1.0f, 2.0f}), 1.0f);
  EXPECT_EQ(Mathf::Max({3.5f, -1.0f, 2.0f}), 3.5f);
  EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
  EXPECT_EQ(Mathf::Max({4, 9, -2}), 9);
}

TEST(MathfTest, LerpAndInverseLerp) {
  EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
  EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
  EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.0f), 0.8f);
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
  EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);  // empty range
}

TEST(MathfTest, RepeatAndPingPongTables) {
  struct Case {
    float t, length, repeat;
  };
  const Case repeats[] = {{3.5f, 3.0f, 0.5f}, {-0.5f, 3.0f, 2.5f}, {6.0f, 3.0f, 0.0f},
                          {-3.0f, 3.0f, 0.0f}, {370.0f, 360.0f, 10.0f}, {-10.0f, 360.0f, 350.0f}};
  for (const Case& c : repeats) {
    SCOPED_TRACE(c.t);
    EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat);
  }
  const float pingPong[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {-1, 1}, {2.5f, 1.5f}};
  for (const auto& c : pingPong) {
    SCOPED_TRACE(c[0]);
    EXPECT_FLOAT_EQ(Mathf::PingPong(c[0], 2.0f), c[1]);
  }
}

TEST(MathfTest, AngleHelpersTakeTheShortWay) {
  const float delta[][3] = {{0, 90, 90},   {0, 270, -90},  {1080, 90, 90}, {0, 180, 180},
                            {180, 0, 180}, {0, -180, 180}, {10, 350, -20}, {350, 10, 20}};
  for (const auto& c : delta) {
    SCOPED_TRACE(::testing::Message() << c[0] << " -> " << c[1]);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c[0], c[1]), c[2]);
  }
  // LerpAngle does not wrap its result.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(0.0f, 270.0f, 0.5f), -45.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(0.0f, 270.0f, 2.0f), -90.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfTest, MoveTowardsAndSmoothStep) {
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 20.0f), 10.0f);
  EXPECT_EQ(Mathf::MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -3.0f), -3.0f);  // negative delta moves away
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 3.0f), 10.0f);
}

TEST(MathfTest, SmoothDampSteps) {
  // omega = 2, x = 0.2, exp = 1 / 1.22108; values worked by hand.
  float velocity = 0.0f;
  float current = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 0.1f);
  EXPECT_NEAR(current, 0.1726341f, 1e-6f);
  EXPECT_NEAR(velocity, 3.2757886f, 1e-5f);
  current = Mathf::SmoothDamp(current, 10.0f, velocity, 1.0f, 0.1f);
  EXPECT_NEAR(current, 0.610557f, 1e-5f);
  EXPECT_NEAR(velocity, 5.365395f, 1e-4f);

  // maxSpeed limits how far away the target is allowed to be (speed * smoothTime).
  velocity = 0.0f;
  EXPECT_NEAR(Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 0.1f, 1.0f), 0.0172634f, 1e-6f);
  EXPECT_NEAR(velocity, 0.3275789f, 1e-6f);

  // A step that would pass the target stops on it with zero velocity.
  velocity = 100.0f;
  EXPECT_EQ(Mathf::SmoothDamp(9.0f, 10.0f, velocity, 1.0f, 0.1f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);

  // Converges without overshooting.
  velocity = 0.0f;
  current = 0.0f;
  for (int i = 0; i < 200; ++i) {
    current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    ASSERT_LE(current, 10.0f);
  }
  EXPECT_NEAR(current, 10.0f, 1e-3f);
}

TEST(MathfTest, PowersOfTwo) {
  const int isPow[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 0}, {64, 1}, {96, 0}, {1 << 30, 1}};
  for (const auto& c : isPow) EXPECT_EQ(Mathf::IsPowerOfTwo(c[0]), c[1] != 0) << c[0];
  const int next[][2] = {{0, 0}, {1, 1}, {7, 8}, {8, 8}, {139, 256}, {256, 256}, {257, 512}};
  for (const auto& c : next) EXPECT_EQ(Mathf::NextPowerOfTwo(c[0]), c[1]) << c[0];
  // Ties go up.
  const int closest[][2] = {{0, 0}, {1, 1}, {3, 4}, {6, 8}, {7, 8}, {19, 16}, {100, 128}, {90, 64}};
  for (const auto& c : closest) EXPECT_EQ(Mathf::ClosestPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(MathfTest, SrgbCurvesAtKnownPoints) {
  const float toLinear[][2] = {{0.0f, 0.0f},          {0.04045f, 0.0031308f}, {0.5f, 0.2140411f},
                               {0.7353569f, 0.5f},    {1.0f, 1.0f},           {2.0f, 4.5947938f}};
  for (const auto& c : toLinear) {
    SCOPED_TRACE(c[0]);
    EXPECT_NEAR(Mathf::GammaToLinearSpace(c[0]), c[1], 2e-6f);
    if (c[1] > 0.0f) {
      EXPECT_NEAR(Mathf::LinearToGammaSpace(c[1]), c[0], 2e-6f * Mathf::Max(1.0f, c[0]));
    }
  }
  EXPECT_EQ(Mathf::LinearToGammaSpace(-1.0f), 0.0f);
  // Continuous at the linear segment's end and at 1.
  EXPECT_NEAR(Mathf::GammaToLinearSpace(0.04046f) - Mathf::GammaToLinearSpace(0.04044f), 2e-5f / 12.92f, 1e-7f);
  EXPECT_NEAR(Mathf::LinearToGammaSpace(0.9999999f), 1.0f, 1e-6f);
}

TEST(MathfTest, ElementaryFunctions) {
  EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::Log(Mathf::Exp(2.0f)), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::Log10(1000.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::Pow(2.0f, 10.0f), 1024.0f);
  EXPECT_FLOAT_EQ(Mathf::Atan2(1.0f, -1.0f) * Mathf::Rad2Deg, 135.0f);
  EXPECT_TRUE(std::isnan(Mathf::Sqrt(-1.0f)));
  EXPECT_EQ(Mathf::Abs(-0.0f), 0.0f);
  EXPECT_FALSE(std::signbit(Mathf::Abs(-0.0f)));
  EXPECT_EQ(Mathf::Abs(-3), 3);
}

}  // namespace
}  // namespace engine
