// Vector2/3/4 and the int vectors: approximate equality, normalising,
// angles, projections, damping, conversions and formatting.
#include "engine/Vector.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/MathTestUtil.h"

namespace engine {
namespace {

using engine::testing::Near;

// Vector3 * Vector3 has no meaning in the engine's API; it must not compile
// through a conversion to Vector2 (which would drop z).
template <typename A, typename B>
concept Multipliable = requires(A a, B b) { a * b; };
template <typename A, typename B>
concept Addable = requires(A a, B b) { a + b; };
static_assert(!Multipliable<Vector3, Vector3>);
static_assert(!Multipliable<Vector4, Vector4>);
static_assert(Multipliable<Vector2, Vector2>);  // component-wise, as in the engine
static_assert(!Addable<Vector2, Vector3>);        // ambiguous, as in the engine
static_assert(Addable<Vector2, Vector2Int>);      // the int vector converts
static_assert(Vector3::Up() + Vector3::Down() == Vector3::Zero());
static_assert(Vector3::Cross(Vector3::Right(), Vector3::Up()) == Vector3::Forward());

TEST(VectorTest, EqualityIsApproximate) {
  const Vector3 v(1.0f, 2.0f, 3.0f);
  EXPECT_TRUE(v == Vector3(1.000005f, 2.0f, 3.0f));  // squared difference below 1e-10
  EXPECT_FALSE(v == Vector3(1.00002f, 2.0f, 3.0f));
  EXPECT_TRUE(v != Vector3(1.00002f, 2.0f, 3.0f));
  EXPECT_TRUE(Vector2(1.0f, 1.0f) == Vector2(1.0f, 1.000005f));
  EXPECT_FALSE(Vector4(0, 0, 0, 0) == Vector4(0, 0, 0, 2e-5f));
  EXPECT_TRUE(Vector2Int(1, 2) == Vector2Int(1, 2));
  EXPECT_FALSE(Vector3Int(1, 2, 3) == Vector3Int(1, 2, 4));
}

TEST(VectorTest, NormalizeTurnsTinyVectorsIntoZero) {
  struct Case {
    Vector3 in, out;
  };
  const Case cases[] = {
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, 0, -5}, {0, 0, -1}},
      {{2e-5f, 0, 0}, {1, 0, 0}},
      {{1e-5f, 0, 0}, {0, 0, 0}},  // not above the 1e-5 threshold
      {{1e-6f, 1e-6f, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.ToString());
    EXPECT_TRUE(Near(c.in.Normalized(), c.out));
    Vector3 v = c.in;
    v.Normalize();
    EXPECT_TRUE(Near(v, c.out));
    EXPECT_TRUE(Near(Vector2(c.in.x, c.in.y).Normalized(), Vector2(c.out.x, c.out.y)));
    EXPECT_TRUE(Near(Vector4(c.in).Normalized(), Vector4(c.out)));
  }
  EXPECT_FLOAT_EQ(Vector3(3, 4, 12).Magnitude(), 13.0f);
  EXPECT_EQ(Vector3(3, 4, 12).SqrMagnitude(), 169.0f);
}

TEST(VectorTest, AngleOfParallelOppositeAndZeroVectors) {
  struct Case {
    Vector3 from, to;
    float angle;
  };
  const Case cases[] = {
      {{1, 0, 0}, {2, 0, 0}, 0.0f},     {{1, 0, 0}, {-3, 0, 0}, 180.0f}, {{1, 0, 0}, {0, 5, 0}, 90.0f},
      {{1, 0, 0}, {1, 1, 0}, 45.0f},    {{0, 0, 0}, {1, 0, 0}, 0.0f},    {{0, 0, 0}, {0, 0, 0}, 0.0f},
      {{1e-16f, 0, 0}, {0, 1, 0}, 0.0f},  // |from| * |to| below 1e-15
      {{1e-8f, 0, 0}, {0, 1, 0}, 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.ToString() + " " + c.to.ToString());
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
    EXPECT_NEAR(Vector2::Angle(c.from, c.to), c.angle, 1e-3f);
  }
}

TEST(VectorTest, SignedAngleFollowsTheLeftHandedAxis) {
  // Turning right onto forward is a negative turn about up; positive about down.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()), -90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Down()), 90.0f, 1e-4f);
  // A perpendicular axis gives a zero dot, which counts as positive.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Right(), Vector3::Up(), Vector3::Up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-4f);
}

TEST(VectorTest, ProjectReflectClamp) {
  EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
  EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 0, 0}), {0, 0, 0}));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 0, 0}), {3, 4, 5}));
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
  EXPECT_TRUE(Near(Vector2::Reflect({1, -1}, Vector2::Up()), {1, 1}));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2.0f, 0}));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 10.0f), {3, 4, 0}));
  EXPECT_TRUE(Near(Vector2::ClampMagnitude({3, 4}, 2.5f), {1.5f, 2.0f}));
  EXPECT_TRUE(Near(Vector4::Project({1, 2, 3, 4}, {0, 0, 0, 2}), {0, 0, 0, 4}));
  EXPECT_TRUE(Near(Vector2::Perpendicular({2, 1}), {-1, 2}));
  EXPECT_TRUE(Near(Vector3::Scale({1, 2, 3}, {4, 5, 6}), {4, 10, 18}));
  EXPECT_TRUE(Near(Vector3::Min({1, 5, 3}, {4, 2, 6}), {1, 2, 3}));
  EXPECT_TRUE(Near(Vector3::Max({1, 5, 3}, {4, 2, 6}), {4, 5, 6}));
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
}

TEST(VectorTest, LerpAndMoveTowards) {
  EXPECT_TRUE(Near(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f), {5, 10, 15}));
  EXPECT_TRUE(Near(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 1.5f), {10, 20, 30}));
  EXPECT_TRUE(Near(Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, 1.5f), {15, 30, 45}));
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2.5f), {1.5f, 2, 0}));
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 5.0f), {3, 4, 0}));
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, -5.0f), {-3, -4, 0}));
  EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), {1.5f, 2}));
  EXPECT_TRUE(Near(Vector4::MoveTowards({0, 0, 0, 0}, {0, 0, 3, 4}, 2.5f), {0, 0, 1.5f, 2}));
}

TEST(VectorTest, SlerpRotatesDirectionAndLerpsLength) {
  const float h = 0.70710678f;
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Right(), Vector3::Forward(), 0.5f), {h, 0, h}));
  const Vector3 mid = Vector3::Slerp(Vector3::Right() * 2.0f, Vector3::Forward() * 4.0f, 0.5f);
  EXPECT_FLOAT_EQ(mid.Magnitude(), 3.0f);
  EXPECT_NEAR(Vector3::Angle(mid, Vector3::Right()), 45.0f, 1e-3f);
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Right(), Vector3::Forward(), 2.0f), Vector3::Forward()));
  EXPECT_TRUE(Near(Vector3::SlerpUnclamped(Vector3::Right(), Vector3::Forward(), 2.0f), Vector3::Left(), 1e-5f));
  // Opposite vectors turn about a fixed perpendicular axis instead of collapsing.
  const Vector3 half = Vector3::Slerp(Vector3::Right(), Vector3::Left(), 0.5f);
  EXPECT_TRUE(Near(half, Vector3::Back()));
  const Vector3 halfZ = Vector3::Slerp(Vector3::Forward(), Vector3::Back() * 3.0f, 0.5f);
  EXPECT_FLOAT_EQ(halfZ.Magnitude(), 2.0f);
  EXPECT_NEAR(Vector3::Dot(halfZ, Vector3::Forward()), 0.0f, 1e-5f);
  // A zero end falls back to Lerp.
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Zero(), {0, 4, 0}, 0.25f), {0, 1, 0}));
}

TEST(VectorTest, SmoothDampMatchesScalarAndLimitsByLength) {
  float scalarVelocity = 0.0f;
  Vector3 velocity;
  Vector3 current;
  float scalar = 0.0f;
  for (int i = 0; i < 5; ++i) {
    current = Vector3::SmoothDamp(current, {10, 0, 0}, velocity, 1.0f, 0.1f);
    scalar = Mathf::SmoothDamp(scalar, 10.0f, scalarVelocity, 1.0f, 0.1f);
    EXPECT_NEAR(current.x, scalar, 1e-5f);
    EXPECT_NEAR(velocity.x, scalarVelocity, 1e-4f);
  }

  // The maximum change is a length: a diagonal target moves 1/sqrt(2) per axis
  // of the clamped distance, not a full unit on each.
  velocity = Vector3::Zero();
  const Vector3 step = Vector3::SmoothDamp(Vector3::Zero(), {10, 10, 0}, velocity, 1.0f, 0.1f, 1.0f);
  const float perAxis = 0.0172634f * 0.70710678f;
  EXPECT_TRUE(Near(step, {perAxis, perAxis, 0}, 1e-6f));

  Vector2 velocity2;
  const Vector2 step2 = Vector2::SmoothDamp(Vector2::Zero(), {10, 10}, velocity2, 1.0f, 0.1f, 1.0f);
  EXPECT_TRUE(Near(step2, {perAxis, perAxis}, 1e-6f));

  // No overshoot: a fast approach lands exactly on the target.
  velocity = {100, 0, 0};
  EXPECT_TRUE(Near(Vector3::SmoothDamp({9, 0, 0}, {10, 0, 0}, velocity, 1.0f, 0.1f), {10, 0, 0}, 0.0f));
  EXPECT_TRUE(Near(velocity, Vector3::Zero(), 0.0f));
}

TEST(VectorTest, ConversionsDropOrZeroComponents) {
  const Vector3 v3(1, 2, 3);
  const Vector2 v2 = v3;
  EXPECT_TRUE(Near(v2, {1, 2}));
  const Vector3 back = v2;
  EXPECT_TRUE(Near(back, {1, 2, 0}));
  const Vector4 v4 = v3;
  EXPECT_TRUE(Near(v4, {1, 2, 3, 0}));
  const Vector3 fromV4 = Vector4(5, 6, 7, 8);
  EXPECT_TRUE(Near(fromV4, {5, 6, 7}));
  EXPECT_TRUE(Near(Vector3(Vector4(5, 6, 7, 8)), {5, 6, 7}));  // direct init is not ambiguous
  const Vector2 fromInt = Vector2Int(3, -4);
  EXPECT_TRUE(Near(fromInt, {3, -4}));
  const Vector3 fromInt3 = Vector3Int(1, 2, 3);
  EXPECT_TRUE(Near(fromInt3, {1, 2, 3}));
  EXPECT_EQ(Vector3Int(Vector2Int(7, 8)), Vector3Int(7, 8, 0));
  EXPECT_EQ(Vector2Int(Vector3Int(7, 8, 9)), Vector2Int(7, 8));
}

TEST(VectorTest, IntVectors) {
  EXPECT_EQ(Vector3Int::RoundToInt({1.5f, 2.5f, -0.5f}), Vector3Int(2, 2, 0));
  EXPECT_EQ(Vector3Int::FloorToInt({1.5f, -2.5f, 0.0f}), Vector3Int(1, -3, 0));
  EXPECT_EQ(Vector2Int::CeilToInt({1.1f, -1.9f}), Vector2Int(2, -1));
  EXPECT_FLOAT_EQ(Vector2Int::Distance({0, 0}, {3, 4}), 5.0f);
  EXPECT_FLOAT_EQ(Vector3Int(2, 3, 6).Magnitude(), 7.0f);
  EXPECT_EQ(Vector3Int(2, 3, 6).SqrMagnitude(), 49);
  Vector2Int c(5, -5);
  c.Clamp({0, 0}, {3, 3});
  EXPECT_EQ(c, Vector2Int(3, 0));
  EXPECT_EQ(Vector3Int(1, 2, 3) * 2 - Vector3Int::One(), Vector3Int(1, 3, 5));
  EXPECT_EQ(Vector2Int(7, -7) / 2, Vector2Int(3, -3));
}

TEST(VectorTest, IndexerAndToString) {
  Vector3 v(1, 2, 3);
  v[2] = 9;
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v.z, 9.0f);
  EXPECT_THROW(v[3], std::out_of_range);
  EXPECT_THROW(Vector2()[-1], std::out_of_range);
  EXPECT_THROW(Vector4()[4], std::out_of_range);
  EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
  EXPECT_EQ(Vector2(-0.5f, 12.3456f).ToString(), "(-0.50, 12.35)");
  EXPECT_EQ(Vector4(1, 0, 0, 0.25f).ToString(), "(1.00, 0.00, 0.00, 0.25)");
  EXPECT_EQ(Vector3Int(1, -2, 3).ToString(), "(1, -2, 3)");
  EXPECT_EQ(Vector2Int(4, 5).ToString(), "(4, 5)");
}

}  // namespace
}  // namespace engine
