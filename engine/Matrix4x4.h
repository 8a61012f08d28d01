// 4x4 float matrix, column-major like the engine: field mRC is row R, column C,
// and fields are laid out column by column. Vectors are columns (M * v), so
// A * B applies B first. Perspective and Ortho give OpenGL-style clip space
// (z in [-1, 1], camera looking down -z).
// A default-constructed matrix is all zeros, as in the engine; use Identity().
#pragma once

#include "engine/Quaternion.h"
#include "engine/Vector.h"

namespace engine {

struct Matrix4x4 {
  float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
  float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
  float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
  float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

  constexpr Matrix4x4() = default;
  constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3)
      : m00(column0.x), m10(column0.y), m20(column0.z), m30(column0.w),
        m01(column1.x), m11(column1.y), m21(column1.z), m31(column1.w),
        m02(column2.x), m12(column2.y), m22(column2.z), m32(column2.w),
        m03(column3.x), m13(column3.y), m23(column3.z), m33(column3.w) {}

  static constexpr Matrix4x4 Zero() { return {}; }
  static constexpr Matrix4x4 Identity() {
    return {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
  }

  // Column-major index (row + column * 4). Throws std::out_of_range.
  float& operator[](int index);
  float operator[](int index) const;
  float& operator()(int row, int column);
  float operator()(int row, int column) const;

  Vector4 GetColumn(int index) const;
  Vector4 GetRow(int index) const;
  void SetColumn(int index, const Vector4& column);
  void SetRow(int index, const Vector4& row);

  // Full transform with the projective divide by w.
  Vector3 MultiplyPoint(const Vector3& point) const;
  // Affine transform (rotation, scale and translation; no divide).
  // Inline: hit tests run it for every rectangle.
  Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
  }
  // Rotation and scale only.
  Vector3 MultiplyVector(const Vector3& vector) const;

  // A singular matrix inverts to all zeros, as in the engine.
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  float Determinant() const;
  static Matrix4x4 Inverse(const Matrix4x4& m) { return m.Inverse(); }
  static Matrix4x4 Transpose(const Matrix4x4& m) { return m.Transpose(); }
  static float Determinant(const Matrix4x4& m) { return m.Determinant(); }

  constexpr Vector3 GetPosition() const { return {m03, m13, m23}; }
  // The rotation part, with scale divided out (a mirrored matrix gives up its
  // x axis, matching LossyScale). Identity when an axis has no length.
  Quaternion Rotation() const;
  // Lengths of the three axes; x is negative when the matrix mirrors.
  Vector3 LossyScale() const;
  // Every element within 1e-5 of the identity's.
  bool IsIdentity() const;

  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  void SetTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    *this = TRS(position, rotation, scale);
  }
  static Matrix4x4 Translate(const Vector3& vector);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& vector);
  // fov is the vertical field of view in degrees.
  static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // Object-to-world transform of something at from looking at to (not a view matrix).
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

  friend Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
  friend Vector4 operator*(const Matrix4x4& lhs, const Vector4& v);
  // Approximate, column by column like Vector4 equality.
  friend bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs);
};

}  // namespace engine
