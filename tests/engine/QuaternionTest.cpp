// Quaternion: Euler order and round trips (including the poles), axis-angle,
// look and from-to rotations, interpolation and the engine's equality.
#include "engine/Quaternion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/MathTestUtil.h"

namespace engine {
namespace {

using engine::testing::Near;
using engine::testing::SameRotation;

TEST(QuaternionTest, DefaultIsZeroAndIdentityIsExplicit) {
  const Quaternion q;
  EXPECT_TRUE(Near(q, {0, 0, 0, 0}, 0.0f));
  EXPECT_TRUE(Near(Quaternion::Identity(), {0, 0, 0, 1}, 0.0f));
}

TEST(QuaternionTest, EulerComponents) {
  // Hand-computed from the half-angle products for Z, then X, then Y.
  EXPECT_TRUE(Near(Quaternion::Euler(30, 45, 60), {0.3919038f, 0.2005621f, 0.3604234f, 0.8223632f}, 2e-7f));
  EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0), {0.70710678f, 0, 0, 0.70710678f}));
  EXPECT_TRUE(Near(Quaternion::Euler(0, 180, 0), {0, 1, 0, 0}));
  EXPECT_TRUE(Near(Quaternion::Euler(Vector3(0, 0, -90)), {0, 0, -0.70710678f, 0.70710678f}));
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  const float angles[][3] = {{30, 45, 60}, {-80, 10, 170}, {90, 90, 90}, {5, -120, 33}, {0, 0, 0}};
  for (const auto& a : angles) {
    SCOPED_TRACE(::testing::Message() << a[0] << "," << a[1] << "," << a[2]);
    const Quaternion composed = Quaternion::AngleAxis(a[1], Vector3::Up()) *
                                Quaternion::AngleAxis(a[0], Vector3::Right()) *
                                Quaternion::AngleAxis(a[2], Vector3::Forward());
    EXPECT_TRUE(Near(Quaternion::Euler(a[0], a[1], a[2]), composed, 1e-6f));
  }
}

TEST(QuaternionTest, LeftHandedRotationsOfTheAxes) {
  struct Case {
    Quaternion q;
    Vector3 in, out;
  };
  const Case cases[] = {
      {Quaternion::Euler(0, 90, 0), Vector3::Forward(), Vector3::Right()},   // yaw right
      {Quaternion::Euler(90, 0, 0), Vector3::Forward(), Vector3::Down()},    // pitch down
      {Quaternion::Euler(0, 0, 90), Vector3::Right(), Vector3::Up()},        // roll left
      {Quaternion::AngleAxis(90, Vector3::Up()), Vector3::Right(), Vector3::Back()},
      {Quaternion::AngleAxis(-90, Vector3::Right()), Vector3::Forward(), Vector3::Up()},
      {Quaternion::Identity(), Vector3(1, 2, 3), Vector3(1, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.q.ToString());
    EXPECT_TRUE(Near(c.q * c.in, c.out));
  }
}

TEST(QuaternionTest, EulerAnglesRoundTripIncludingThePoles) {
  struct Case {
    Vector3 in, out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-10, 370, -30}, {350, 10, 330}},     // wrapped into [0, 360)
      {{180, 0, 0}, {0, 180, 180}},           // pitch past the pole flips yaw and roll
      {{89.9f, 30, 10}, {89.9f, 30, 10}},
      {{89.99f, 30, 10}, {89.99f, 30, 10}},
      {{-89.9f, 30, 10}, {270.1f, 30, 10}},
      {{90, 30, 10}, {90, 20, 0}},            // at the pole only y - z is kept, in y
      {{-90, 30, 10}, {270, 40, 0}},          // and y + z below
      {{90, 0, 0}, {90, 0, 0}},
      {{270, 0, 45}, {270, 45, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.ToString());
    const Vector3 e = Quaternion::Euler(c.in).EulerAngles();
    // Near the pole y and z trade off, so compare the angles loosely and the rotation tightly.
    EXPECT_TRUE(Near(e, c.out, 0.01f)) << e.ToString();
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(c.in), 2e-4f));
  }
}

TEST(QuaternionTest, EulerAnglesStayInRangeAndReproduceTheRotation) {
  // Deterministic spread of rotations, many of them close to the poles.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 2000; ++i) {
    float x = next() * 720.0f - 360.0f;
    if (i % 4 == 0) x = (i % 8 == 0 ? 90.0f : -90.0f) + (next() - 0.5f) * 0.01f;
    const Quaternion q = Quaternion::Euler(x, next() * 720.0f - 360.0f, next() * 720.0f - 360.0f);
    const Vector3 e = q.EulerAngles();
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(e[k], 0.0f) << q.ToString();
      ASSERT_LT(e[k], 360.0f) << q.ToString();
    }
    ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 2e-4f)) << e.ToString();
  }
}

TEST(QuaternionTest, AngleAxisAndBack) {
  struct Case {
    float angle;
    Vector3 axis;
    float outAngle;
    Vector3 outAxis;
  };
  const float s = 0.57735027f;
  const Case cases[] = {
      {0, Vector3::Up(), 0, Vector3::Right()},  // no rotation reports the x axis
      {90, Vector3::Up(), 90, Vector3::Up()},
      {120, {2, 2, 2}, 120, {s, s, s}},  // axis normalised
      {-90, Vector3::Up(), 90, Vector3::Down()},
      {270, Vector3::Forward(), 270, Vector3::Forward()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    float angle = -1.0f;
    Vector3 axis;
    Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, c.outAngle, 1e-3f);
    EXPECT_TRUE(Near(axis, c.outAxis, 1e-5f));
  }
  EXPECT_TRUE(Near(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity(), 0.0f));
  float angle = 0;
  Vector3 axis;
  Quaternion(0, 0, 0, -1).ToAngleAxis(angle, axis);  // a full turn, no NaN axis
  EXPECT_NEAR(angle, 360.0f, 1e-4f);
  EXPECT_TRUE(Near(axis, Vector3::Right()));
}

TEST(QuaternionTest, LookRotation) {
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity()));
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Back()), {0, 1, 0, 0}));
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
  // Forward along up: falls back to the from-to rotation from forward.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()).EulerAngles(), {270, 0, 0}, 1e-3f));
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Down()).EulerAngles(), {90, 0, 0}, 1e-3f));
  // Up picks the roll.
  const Quaternion rolled = Quaternion::LookRotation(Vector3::Forward(), Vector3::Right());
  EXPECT_TRUE(Near(rolled * Vector3::Up(), Vector3::Right()));
  EXPECT_TRUE(Near(rolled.EulerAngles(), {0, 0, 270}, 1e-3f));

  const Vector3 dir(1, 1, 1);
  const Quaternion q = Quaternion::LookRotation(dir * 5.0f, Vector3::Up() * 3.0f);
  EXPECT_TRUE(Near(q * Vector3::Forward(), dir.Normalized()));
  EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-6f);  // right stays level
  EXPECT_GT((q * Vector3::Up()).y, 0.0f);
  EXPECT_TRUE(Near(q.EulerAngles(), {324.7356f, 45, 0}, 1e-3f));
}

TEST(QuaternionTest, LookRotationOfZeroLogsAndGivesIdentity) {
  std::vector<std::string> messages;
  const int id = Logger::AddListener([&](const LogEntry& e) { messages.push_back(e.message); });
  const bool stderrWas = Logger::StderrEnabled();
  Logger::SetStderrEnabled(false);
  const Quaternion q = Quaternion::LookRotation(Vector3::Zero());
  Logger::SetStderrEnabled(stderrWas);
  Logger::RemoveListener(id);
  EXPECT_TRUE(Near(q, Quaternion::Identity(), 0.0f));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Look rotation viewing vector is zero");
}

TEST(QuaternionTest, FromToRotation) {
  struct Case {
    Vector3 from, to;
    Quaternion expected;
  };
  const float h = 0.70710678f;
  const Case cases[] = {
      {Vector3::Right(), Vector3::Up(), {0, 0, h, h}},
      {Vector3::Forward(), Vector3::Forward() * 3.0f, Quaternion::Identity()},
      // Opposite vectors: half a turn about a fixed perpendicular axis.
      {Vector3::Forward(), Vector3::Back(), {1, 0, 0, 0}},
      {Vector3::Right(), Vector3::Left(), {0, 1, 0, 0}},
      {Vector3::Up(), Vector3::Down(), {1, 0, 0, 0}},
      {Vector3::Zero(), Vector3::Up(), Quaternion::Identity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.ToString() + " -> " + c.to.ToString());
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(Near(q, c.expected));
    if (c.from.SqrMagnitude() > 0) {
      EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
    }
  }
  const Vector3 a(1, 2, 3), b(-4, 0.5f, 2);
  EXPECT_TRUE(Near(Quaternion::FromToRotation(a, b) * a.Normalized(), b.Normalized()));
  EXPECT_TRUE(Near(Quaternion::FromToRotation(a, -a) * a, -a, 1e-5f));
}

TEST(QuaternionTest, EqualityIsByDotAndSignMatters) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  const Quaternion neg(-q.x, -q.y, -q.z, -q.w);
  EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.1f));   // within ~0.16 degrees
  EXPECT_FALSE(q == Quaternion::Euler(10, 20, 30.5f));
  EXPECT_FALSE(q == neg);                                // same rotation, still not equal
  EXPECT_EQ(Quaternion::Angle(q, neg), 0.0f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 270, 0)), 90.0f, 1e-3f);
}

TEST(QuaternionTest, InverseAndNormalize) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_TRUE(Near(q * q.Inverse(), Quaternion::Identity(), 1e-6f));
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));
  EXPECT_TRUE(Near(Quaternion(0, 0, 0, 2).Normalized(), Quaternion::Identity()));
  EXPECT_TRUE(Near(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity()));
  Quaternion n(1, 1, 1, 1);
  n.Normalize();
  EXPECT_TRUE(Near(n, {0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST(QuaternionTest, Interpolation) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));  // constant speed
  EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 1.5f), b));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0), 1e-3f));
  EXPECT_TRUE(Near(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));  // halfway is exact for nlerp
  EXPECT_TRUE(Near(Quaternion::Lerp(a, b, 2.0f), b));
  // Both take the shorter way when the second quaternion has the other sign.
  const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
  EXPECT_TRUE(Near(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(Near(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Nearly equal inputs do not blow up.
  const Quaternion c = Quaternion::Euler(0, 1e-4f, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, c, 0.5f), Quaternion::Euler(0, 0.5e-4f, 0), 1e-4f));
}

TEST(QuaternionTest, RotateTowardsStepsAndStops) {
  const Quaternion from = Quaternion::Identity();
  const Quaternion to = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(Near(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
  EXPECT_TRUE(Near(Quaternion::RotateTowards(from, to, 120), to));
  EXPECT_TRUE(Near(Quaternion::RotateTowards(to, to, 5), to));
  EXPECT_TRUE(Near(Quaternion::RotateTowards(from, to, -30), Quaternion::Euler(0, -30, 0)));  // away
}

TEST(QuaternionTest, IndexerAndToString) {
  Quaternion q = Quaternion::Identity();
  q[1] = 0.5f;
  EXPECT_EQ(q.y, 0.5f);
  EXPECT_EQ(q[3], 1.0f);
  EXPECT_THROW(q[4], std::out_of_range);
  EXPECT_EQ(Quaternion::Identity().ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
  EXPECT_EQ(Quaternion::Euler(30, 45, 60).ToString(), "(0.39190, 0.20056, 0.36042, 0.82236)");
}

}  // namespace
}  // namespace engine
