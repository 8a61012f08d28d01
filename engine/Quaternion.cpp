// Quaternion bodies. Conversions go through double and an explicit 3x3
// rotation matrix, so the quaternion chosen for a rotation (its sign) is the
// one the engine's matrix conversion picks.
#include "engine/Quaternion.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;

struct D3 {
  double x, y, z;
};

D3 Cross3(const D3& a, const D3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot3(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Scaled(const D3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }

// m[row][col] of a rotation matrix to a unit quaternion (Shoemake): w >= 0 when
// the trace is positive, otherwise the largest of x, y, z is positive.
Quaternion MatrixToQuaternion(const double m[3][3]) {
  double q[4];  // x, y, z, w
  const double trace = m[0][0] + m[1][1] + m[2][2];
  if (trace > 0.0) {
    double root = std::sqrt(trace + 1.0);
    q[3] = 0.5 * root;
    root = 0.5 / root;
    q[0] = (m[2][1] - m[1][2]) * root;
    q[1] = (m[0][2] - m[2][0]) * root;
    q[2] = (m[1][0] - m[0][1]) * root;
  } else {
    constexpr int kNext[3] = {1, 2, 0};
    int i = 0;
    if (m[1][1] > m[0][0]) i = 1;
    if (m[2][2] > m[i][i]) i = 2;
    const int j = kNext[i];
    const int k = kNext[j];
    double root = std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0);
    q[i] = 0.5 * root;
    root = 0.5 / root;
    q[3] = (m[k][j] - m[j][k]) * root;
    q[j] = (m[j][i] + m[i][j]) * root;
    q[k] = (m[k][i] + m[i][k]) * root;
  }
  const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  // + 0.0 turns -0 into 0 so that printed values stay tidy.
  return {static_cast<float>(q[0] / n + 0.0), static_cast<float>(q[1] / n + 0.0),
          static_cast<float>(q[2] / n + 0.0), static_cast<float>(q[3] / n + 0.0)};
}

// Rotation matrix taking unit vector f onto unit vector t (Moeller-Hughes).
void FromToMatrix(const D3& f, const D3& t, double m[3][3]) {
  constexpr double kEps = 0.000001;
  const double e = Dot3(f, t);
  if (e > 1.0 - kEps) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] = r == c ? 1.0 : 0.0;
    return;
  }
  if (e < -1.0 + kEps) {
    // Opposite: half a turn about up = left x f, with left perpendicular to f.
    D3 left{0.0, f.z, -f.y};
    if (Dot3(left, left) < kEps) left = {-f.z, 0.0, f.x};
    left = Scaled(left, 1.0 / std::sqrt(Dot3(left, left)));
    const D3 up = Cross3(left, f);
    const double fv[3] = {f.x, f.y, f.z};
    const double uv[3] = {up.x, up.y, up.z};
    const double lv[3] = {left.x, left.y, left.z};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] = -fv[r] * fv[c] + uv[r] * uv[c] - lv[r] * lv[c];
    return;
  }
  const D3 v = Cross3(f, t);
  const double h = 1.0 / (1.0 + e);
  m[0][0] = e + h * v.x * v.x;
  m[0][1] = h * v.x * v.y - v.z;
  m[0][2] = h * v.x * v.z + v.y;
  m[1][0] = h * v.x * v.y + v.z;
  m[1][1] = e + h * v.y * v.y;
  m[1][2] = h * v.y * v.z - v.x;
  m[2][0] = h * v.x * v.z - v.y;
  m[2][1] = h * v.y * v.z + v.x;
  m[2][2] = e + h * v.z * v.z;
}

Quaternion FromToUnit(const D3& f, const D3& t) {
  double m[3][3];
  FromToMatrix(f, t, m);
  return MatrixToQuaternion(m);
}

D3 ToD3(const Vector3& v) { return {v.x, v.y, v.z}; }

// Degrees in [0, 360).
float PositiveDegrees(double radians) {
  double deg = radians * (180.0 / kPi) + 0.0;  // + 0.0 turns -0 into 0
  if (deg < 0.0) deg += 360.0;
  auto f = static_cast<float>(deg);
  if (f >= 360.0f) f -= 360.0f;
  return f;
}

}  // namespace

float& Quaternion::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw std::out_of_range("Invalid Quaternion index!");
  }
}

float Quaternion::operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  const double hx = ex * (kPi / 360.0), hy = ey * (kPi / 360.0), hz = ez * (kPi / 360.0);
  const double cx = std::cos(hx), sx = std::sin(hx);
  const double cy = std::cos(hy), sy = std::sin(hy);
  const double cz = std::cos(hz), sz = std::sin(hz);
  // qy * qx * qz expanded.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::EulerAngles() const {
  double qx = x, qy = y, qz = z, qw = w;
  const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (n == 0.0) return Vector3::Zero();
  qx /= n;
  qy /= n;
  qz /= n;
  qw /= n;
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m01 = 2.0 * (qx * qy - qw * qz);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m20 = 2.0 * (qx * qz - qw * qy);
  const double m21 = 2.0 * (qy * qz + qw * qx);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

  // R = Ry(ey) * Rx(ex) * Rz(ez): m12 = -sin(ex), (m02, m22) = cos(ex) * (sin ey, cos ey).
  double ex, ey, ez;
  const double cosX = std::hypot(m02, m22);
  if (cosX < 1e-6) {
    // Looking straight up or down: only ey - ez (or ey + ez) is defined; put it all in y.
    if (m12 < 0.0) {
      ex = kPi / 2.0;
      ey = std::atan2(m01, m00);
    } else {
      ex = -kPi / 2.0;
      ey = std::atan2(-m01, m00);
    }
    ez = 0.0;
  } else {
    ey = std::atan2(m02, m22);
    // Take z and x from Ry(-ey) * R = Rx(ex) * Rz(ez), which stays well conditioned
    // close to the pole where z and y alone are not.
    const double c = std::cos(ey), s = std::sin(ey);
    ez = std::atan2(-(c * m01 - s * m21), c * m00 - s * m20);
    ex = std::atan2(-m12, s * m02 + c * m22);
  }
  return {PositiveDegrees(ex), PositiveDegrees(ey), PositiveDegrees(ez)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  const Quaternion q = Normalized();
  const double cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
  angle = static_cast<float>(2.0 * std::acos(cw) * (180.0 / kPi));
  const double s = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                             static_cast<double>(q.z) * q.z);
  if (s < 0.000001) {
    axis = Vector3::Right();
    return;
  }
  axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
}

Quaternion Quaternion::Normalized() const {
  const float mag = std::sqrt(Dot(*this, *this));
  if (mag < Mathf::Epsilon) return Identity();
  return {x / mag, y / mag, z / mag, w / mag};
}

void Quaternion::Normalize() { *this = Normalized(); }

std::string Quaternion::ToString() const { return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", x, y, z, w); }

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  const double mag = std::sqrt(Dot3(ToD3(axis), ToD3(axis)));
  if (mag <= 0.000001) return Identity();
  const double half = angle * (kPi / 360.0);
  const double s = std::sin(half) / mag;
  return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
          static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
  constexpr double kEps = Vector3::kEpsilon;
  const D3 f = ToD3(forward);
  const double fMag = std::sqrt(Dot3(f, f));
  if (fMag < kEps) {
    Debug::Log("Look rotation viewing vector is zero");
    return Identity();
  }
  const D3 zAxis = Scaled(f, 1.0 / fMag);
  D3 xAxis = Cross3(ToD3(upwards), zAxis);
  const double xMag = std::sqrt(Dot3(xAxis, xAxis));
  if (xMag < kEps) return FromToUnit({0.0, 0.0, 1.0}, zAxis);  // up parallel to forward
  xAxis = Scaled(xAxis, 1.0 / xMag);
  const D3 yAxis = Cross3(zAxis, xAxis);
  const double m[3][3] = {{xAxis.x, yAxis.x, zAxis.x}, {xAxis.y, yAxis.y, zAxis.y}, {xAxis.z, yAxis.z, zAxis.z}};
  return MatrixToQuaternion(m);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const D3 f = ToD3(from), t = ToD3(to);
  const double fMag = std::sqrt(Dot3(f, f)), tMag = std::sqrt(Dot3(t, t));
  if (fMag < Vector3::kEpsilon || tMag < Vector3::kEpsilon) return Identity();
  return FromToUnit(Scaled(f, 1.0 / fMag), Scaled(t, 1.0 / tMag));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  // q and -q are the same rotation: go towards whichever is nearer.
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const Quaternion r(a.x + t * (sign * b.x - a.x), a.y + t * (sign * b.y - a.y), a.z + t * (sign * b.z - a.z),
                     a.w + t * (sign * b.w - a.w));
  return r.Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  double dot = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z +
               static_cast<double>(a.w) * b.w;
  double bs[4] = {b.x, b.y, b.z, b.w};
  if (dot < 0.0) {
    dot = -dot;
    for (double& c : bs) c = -c;
  }
  if (dot > 1.0 - 1e-10) {
    const Quaternion nearB(static_cast<float>(bs[0]), static_cast<float>(bs[1]), static_cast<float>(bs[2]),
                           static_cast<float>(bs[3]));
    return LerpUnclamped(a, nearB, t);
  }
  const double angle = std::acos(dot);
  const double sinAngle = std::sin(angle);
  const double wa = std::sin((1.0 - t) * angle) / sinAngle;
  const double wb = std::sin(t * angle) / sinAngle;
  return {static_cast<float>(a.x * wa + bs[0] * wb), static_cast<float>(a.y * wa + bs[1] * wb),
          static_cast<float>(a.z * wa + bs[2] * wb), static_cast<float>(a.w * wa + bs[3] * wb)};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
