// Matrix4x4: layout, TRS and inverse round trips, projections, decomposition.
#include "engine/Matrix4x4.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/MathTestUtil.h"

namespace engine {
namespace {

using engine::testing::Near;
using engine::testing::SameRotation;

::testing::AssertionResult MatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-5f) {
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(a[i] - b[i]) > tol) {
      return ::testing::AssertionFailure() << "element (" << i % 4 << "," << i / 4 << "): " << a[i] << " vs " << b[i];
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Matrix4x4Test, ColumnMajorLayout) {
  Matrix4x4 m;
  for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i);
  // Index = row + 4 * column.
  EXPECT_EQ(m.m10, 1.0f);
  EXPECT_EQ(m.m01, 4.0f);
  EXPECT_EQ(m.m23, 14.0f);
  EXPECT_EQ(m(2, 3), 14.0f);
  EXPECT_TRUE(Near(m.GetColumn(1), {4, 5, 6, 7}, 0.0f));
  EXPECT_TRUE(Near(m.GetRow(1), {1, 5, 9, 13}, 0.0f));
  m.SetRow(0, {-1, -2, -3, -4});
  EXPECT_EQ(m.m03, -4.0f);
  m.SetColumn(3, {8, 8, 8, 8});
  EXPECT_EQ(m.m33, 8.0f);
  EXPECT_EQ(m.m03, 8.0f);
  EXPECT_TRUE(MatrixNear(m.Transpose().Transpose(), m, 0.0f));
  EXPECT_EQ(m.Transpose().m30, m.m03);
  EXPECT_THROW(m[16], std::out_of_range);
  EXPECT_THROW(m(0, 4), std::out_of_range);
  EXPECT_TRUE(MatrixNear(Matrix4x4(), Matrix4x4::Zero(), 0.0f));
}

TEST(Matrix4x4Test, TrsAppliesScaleThenRotationThenTranslation) {
  const Vector3 t(1, 2, 3);
  const Quaternion r = Quaternion::Euler(10, 20, 30);
  const Vector3 s(2, 3, 4);
  const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
  const Vector3 p(0.5f, -1, 2);
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), t + r * Vector3::Scale(s, p)));
  EXPECT_TRUE(Near(m.MultiplyPoint(p), t + r * Vector3::Scale(s, p)));
  EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vector3::Scale(s, p)));
  EXPECT_TRUE(MatrixNear(m, Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s)));
  EXPECT_TRUE(Near(m * Vector4(p.x, p.y, p.z, 1), Vector4(t + r * Vector3::Scale(s, p)) + Vector4(0, 0, 0, 1)));
  EXPECT_TRUE(Near(m.GetPosition(), t, 0.0f));
  // A * B applies B first.
  const Matrix4x4 other = Matrix4x4::TRS({-3, 0, 1}, Quaternion::Euler(0, 90, 0), Vector3::One());
  EXPECT_TRUE(Near((m * other).MultiplyPoint3x4(p), m.MultiplyPoint3x4(other.MultiplyPoint3x4(p))));
}

TEST(Matrix4x4Test, InverseRoundTripsAndSingularGivesZero) {
  const Matrix4x4 m = Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(33, -70, 120), {0.5f, 2, -3});
  const Matrix4x4 inv = m.Inverse();
  EXPECT_TRUE(MatrixNear(m * inv, Matrix4x4::Identity()));
  EXPECT_TRUE(MatrixNear(inv * m, Matrix4x4::Identity()));
  EXPECT_TRUE(MatrixNear(Matrix4x4::Inverse(inv), m, 1e-4f));
  const Vector3 p(4, 5, 6);
  EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f));
  // The inverse of a TRS is the reverse sequence of inverses.
  const Matrix4x4 expected = Matrix4x4::Scale({2, 0.5f, -1.0f / 3.0f}) *
                             Matrix4x4::Rotate(Quaternion::Euler(33, -70, 120).Inverse()) *
                             Matrix4x4::Translate({-1, 2, -3});
  EXPECT_TRUE(MatrixNear(inv, expected));
  // Projections invert too.
  const Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
  EXPECT_TRUE(MatrixNear(proj * proj.Inverse(), Matrix4x4::Identity(), 1e-4f));

  EXPECT_TRUE(MatrixNear(Matrix4x4::Scale({0, 1, 1}).Inverse(), Matrix4x4::Zero(), 0.0f));
  EXPECT_TRUE(MatrixNear(Matrix4x4::Zero().Inverse(), Matrix4x4::Zero(), 0.0f));
}

TEST(Matrix4x4Test, Determinant) {
  EXPECT_FLOAT_EQ(Matrix4x4::Identity().Determinant(), 1.0f);
  EXPECT_NEAR(Matrix4x4::TRS({5, 6, 7}, Quaternion::Euler(10, 20, 30), {2, 3, 4}).Determinant(), 24.0f, 1e-4f);
  EXPECT_NEAR(Matrix4x4::Scale({-1, 1, 1}).Determinant(), -1.0f, 0.0f);
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Determinant(), 0.0f);
  EXPECT_NEAR(Matrix4x4::Determinant(Matrix4x4::Perspective(90, 1, 1, 3)), -3.0f, 1e-5f);
}

TEST(Matrix4x4Test, PerspectiveMatchesOpenGlClipSpace) {
  const Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
  // cot(30 deg) = 1.7320508; (far + near) / (near - far); 2 far near / (near - far).
  EXPECT_NEAR(p.m00, 0.9742786f, 1e-6f);
  EXPECT_NEAR(p.m11, 1.7320508f, 1e-6f);
  EXPECT_NEAR(p.m22, -1.0006002f, 1e-6f);
  EXPECT_NEAR(p.m23, -0.6001801f, 1e-6f);
  EXPECT_EQ(p.m32, -1.0f);
  EXPECT_EQ(p.m33, 0.0f);
  for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13}) EXPECT_EQ(p[i], 0.0f) << i;
  // The near plane maps to -1 and the far plane to +1, looking down -z.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.3f}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -1000}).z, 1.0f, 1e-4f);
  // The top edge of the view at depth d is d * tan(30 deg).
  EXPECT_NEAR(p.MultiplyPoint({0, 10 * 0.57735027f, -10}).y, 1.0f, 1e-5f);
}

TEST(Matrix4x4Test, Ortho) {
  const Matrix4x4 o = Matrix4x4::Ortho(0, 1920, 0, 1080, -1, 1);
  EXPECT_FLOAT_EQ(o.m00, 2.0f / 1920.0f);
  EXPECT_FLOAT_EQ(o.m11, 2.0f / 1080.0f);
  EXPECT_FLOAT_EQ(o.m22, -1.0f);
  EXPECT_FLOAT_EQ(o.m03, -1.0f);
  EXPECT_FLOAT_EQ(o.m13, -1.0f);
  EXPECT_FLOAT_EQ(o.m23, 0.0f);
  EXPECT_EQ(o.m33, 1.0f);
  EXPECT_TRUE(Near(o.MultiplyPoint({1920, 1080, 0}), {1, 1, 0}));
  const Matrix4x4 o2 = Matrix4x4::Ortho(-5, 5, -2, 2, 0.3f, 1000);
  EXPECT_NEAR(o2.MultiplyPoint({0, 0, -0.3f}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(o2.MultiplyPoint({0, 0, -1000}).z, 1.0f, 1e-5f);
}

TEST(Matrix4x4Test, MultiplyPointDividesByW) {
  Matrix4x4 m = Matrix4x4::Identity();
  m.m30 = 1.0f;  // w = x + 1
  EXPECT_TRUE(Near(m.MultiplyPoint({1, 2, 3}), {0.5f, 1, 1.5f}));
  EXPECT_TRUE(Near(m.MultiplyPoint3x4({1, 2, 3}), {1, 2, 3}));
}

TEST(Matrix4x4Test, LookAtPlacesAndOrients) {
  const Vector3 from(1, 2, 3), to(4, 2, 7);
  const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::Up());
  EXPECT_TRUE(Near(m.GetPosition(), from));
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::Forward()), (to - from).Normalized()));
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::Up()), Vector3::Up()));
  EXPECT_TRUE(Near(m.MultiplyPoint3x4({0, 0, 5}), to));
}

TEST(Matrix4x4Test, DecomposesRotationAndScale) {
  struct Case {
    Quaternion r;
    Vector3 s;
  };
  const Case cases[] = {
      {Quaternion::Euler(10, 20, 30), {1, 1, 1}},
      {Quaternion::Euler(-80, 170, 5), {2, 0.5f, 3}},
      {Quaternion::Euler(0, 180, 0), {0.01f, 100, 1}},
      {Quaternion::Euler(45, 0, 90), {-2, 3, 4}},  // mirrored in x
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s.ToString());
    const Matrix4x4 m = Matrix4x4::TRS({7, 8, 9}, c.r, c.s);
    EXPECT_TRUE(Near(m.LossyScale(), c.s, 1e-4f));
    EXPECT_TRUE(SameRotation(m.Rotation(), c.r, 1e-3f));
    EXPECT_TRUE(MatrixNear(Matrix4x4::TRS(m.GetPosition(), m.Rotation(), m.LossyScale()), m, 1e-4f));
  }
  EXPECT_TRUE(Near(Matrix4x4::Scale({0, 1, 1}).Rotation(), Quaternion::Identity(), 0.0f));
}

TEST(Matrix4x4Test, IdentityAndEqualityAreApproximate) {
  Matrix4x4 m = Matrix4x4::Identity();
  EXPECT_TRUE(m.IsIdentity());
  m.m12 = 5e-6f;
  EXPECT_TRUE(m.IsIdentity());
  EXPECT_TRUE(m == Matrix4x4::Identity());
  m.m12 = 1e-4f;
  EXPECT_FALSE(m.IsIdentity());
  EXPECT_FALSE(m == Matrix4x4::Identity());
  EXPECT_TRUE(Matrix4x4::TRS({}, Quaternion::Identity(), Vector3::One()).IsIdentity());
  EXPECT_FALSE(Matrix4x4::Zero().IsIdentity());
}

}  // namespace
}  // namespace engine
