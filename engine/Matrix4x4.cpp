// Matrix4x4 bodies. Inverse and determinant accumulate in double.
#include "engine/Matrix4x4.h"

#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine {

namespace {

// The sixteen fields in column-major order, for loops that would otherwise
// go through the bounds-checked indexer.
using Elements = std::array<float, 16>;
static_assert(sizeof(Matrix4x4) == sizeof(Elements));
Elements ElementsOf(const Matrix4x4& m) { return std::bit_cast<Elements>(m); }
Matrix4x4 FromElements(const Elements& e) { return std::bit_cast<Matrix4x4>(e); }

}  // namespace

float& Matrix4x4::operator[](int index) {
  switch (index) {
    case 0: return m00;
    case 1: return m10;
    case 2: return m20;
    case 3: return m30;
    case 4: return m01;
    case 5: return m11;
    case 6: return m21;
    case 7: return m31;
    case 8: return m02;
    case 9: return m12;
    case 10: return m22;
    case 11: return m32;
    case 12: return m03;
    case 13: return m13;
    case 14: return m23;
    case 15: return m33;
    default: throw std::out_of_range("Invalid matrix index!");
  }
}

float Matrix4x4::operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

float& Matrix4x4::operator()(int row, int column) {
  if (row < 0 || row > 3 || column < 0 || column > 3) throw std::out_of_range("Invalid matrix index!");
  return (*this)[row + column * 4];
}

float Matrix4x4::operator()(int row, int column) const { return const_cast<Matrix4x4&>(*this)(row, column); }

Vector4 Matrix4x4::GetColumn(int index) const {
  const Matrix4x4& m = *this;
  return {m(0, index), m(1, index), m(2, index), m(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
  const Matrix4x4& m = *this;
  return {m(index, 0), m(index, 1), m(index, 2), m(index, 3)};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
  Matrix4x4& m = *this;
  m(0, index) = column.x;
  m(1, index) = column.y;
  m(2, index) = column.z;
  m(3, index) = column.w;
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
  Matrix4x4& m = *this;
  m(index, 0) = row.x;
  m(index, 1) = row.y;
  m(index, 2) = row.z;
  m(index, 3) = row.w;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const float x = m00 * p.x + m01 * p.y + m02 * p.z + m03;
  const float y = m10 * p.x + m11 * p.y + m12 * p.z + m13;
  const float z = m20 * p.x + m21 * p.y + m22 * p.z + m23;
  const float w = 1.0f / (m30 * p.x + m31 * p.y + m32 * p.z + m33);
  return {x * w, y * w, z * w};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

namespace {

void ToDouble(const Matrix4x4& m, double a[4][4]) {
  const Elements e = ElementsOf(m);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) a[r][c] = e[r + c * 4];
}

}  // namespace

float Matrix4x4::Determinant() const {
  double a[4][4];
  ToDouble(*this, a);
  // Expansion by 2x2 minors of the top two and bottom two rows.
  const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  return static_cast<float>(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

Matrix4x4 Matrix4x4::Inverse() const {
  double a[4][4];
  ToDouble(*this, a);
  const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  if (det == 0.0 || !std::isfinite(det)) return Zero();
  const double k = 1.0 / det;

  double b[4][4];
  b[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
  b[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
  b[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
  b[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
  b[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
  b[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
  b[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
  b[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
  b[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
  b[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
  b[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
  b[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
  b[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
  b[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
  b[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
  b[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;

  Elements r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r[row + col * 4] = static_cast<float>(b[row][col]);
  return FromElements(r);
}

Matrix4x4 Matrix4x4::Transpose() const { return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)}; }

Vector3 Matrix4x4::LossyScale() const {
  Vector3 s(Vector3(m00, m10, m20).Magnitude(), Vector3(m01, m11, m21).Magnitude(),
            Vector3(m02, m12, m22).Magnitude());
  const double det3 = static_cast<double>(m00) * (static_cast<double>(m11) * m22 - static_cast<double>(m21) * m12) -
                      static_cast<double>(m01) * (static_cast<double>(m10) * m22 - static_cast<double>(m20) * m12) +
                      static_cast<double>(m02) * (static_cast<double>(m10) * m21 - static_cast<double>(m20) * m11);
  if (det3 < 0.0) s.x = -s.x;
  return s;
}

Quaternion Matrix4x4::Rotation() const {
  const Vector3 s = LossyScale();
  if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return Quaternion::Identity();
  const Vector3 up = Vector3(m01, m11, m21) / s.y;
  const Vector3 forward = Vector3(m02, m12, m22) / s.z;
  // z and y of an orthonormal basis fix the rotation; LookRotation rebuilds x.
  return Quaternion::LookRotation(forward, up);
}

bool Matrix4x4::IsIdentity() const {
  const Elements e = ElementsOf(*this);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(e[r + c * 4] - (r == c ? 1.0f : 0.0f)) > 0.00001f) return false;
  return true;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  const float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
  const float xx = q.x * x, yy = q.y * y, zz = q.z * z;
  const float xy = q.x * y, xz = q.x * z, yz = q.y * z;
  const float wx = q.w * x, wy = q.w * y, wz = q.w * z;
  Matrix4x4 m;
  m.m00 = 1.0f - (yy + zz);
  m.m10 = xy + wz;
  m.m20 = xz - wy;
  m.m01 = xy - wz;
  m.m11 = 1.0f - (xx + zz);
  m.m21 = yz + wx;
  m.m02 = xz + wy;
  m.m12 = yz - wx;
  m.m22 = 1.0f - (xx + yy);
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  Matrix4x4 m = Rotate(rotation);
  m.m00 *= scale.x;
  m.m10 *= scale.x;
  m.m20 *= scale.x;
  m.m01 *= scale.y;
  m.m11 *= scale.y;
  m.m21 *= scale.y;
  m.m02 *= scale.z;
  m.m12 *= scale.z;
  m.m22 *= scale.z;
  m.m03 = position.x;
  m.m13 = position.y;
  m.m23 = position.z;
  return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 m = Identity();
  m.m03 = v.x;
  m.m13 = v.y;
  m.m23 = v.z;
  return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
  Matrix4x4 m;
  m.m00 = v.x;
  m.m11 = v.y;
  m.m22 = v.z;
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
  const double cotangent = 1.0 / std::tan(fov * (std::numbers::pi / 360.0));
  const double deltaZ = static_cast<double>(zNear) - zFar;
  Matrix4x4 m;
  m.m00 = static_cast<float>(cotangent / aspect);
  m.m11 = static_cast<float>(cotangent);
  m.m22 = static_cast<float>((static_cast<double>(zFar) + zNear) / deltaZ);
  m.m23 = static_cast<float>(2.0 * zNear * zFar / deltaZ);
  m.m32 = -1.0f;
  return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  const double w = static_cast<double>(right) - left;
  const double h = static_cast<double>(top) - bottom;
  const double d = static_cast<double>(zFar) - zNear;
  Matrix4x4 m;
  m.m00 = static_cast<float>(2.0 / w);
  m.m11 = static_cast<float>(2.0 / h);
  m.m22 = static_cast<float>(-2.0 / d);
  m.m03 = static_cast<float>(-(static_cast<double>(right) + left) / w);
  m.m13 = static_cast<float>(-(static_cast<double>(top) + bottom) / h);
  m.m23 = static_cast<float>(-(static_cast<double>(zFar) + zNear) / d);
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs) {
  const Elements a = ElementsOf(lhs);
  const Elements b = ElementsOf(rhs);
  Elements r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      r[row + col * 4] = a[row] * b[col * 4] + a[row + 4] * b[1 + col * 4] + a[row + 8] * b[2 + col * 4] +
                         a[row + 12] * b[3 + col * 4];
    }
  }
  return FromElements(r);
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
  return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
          m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w, m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs) {
  for (int c = 0; c < 4; ++c)
    if (!(lhs.GetColumn(c) == rhs.GetColumn(c))) return false;
  return true;
}

}  // namespace engine
