// Scalar maths bodies; see Mathf.h for the contracts.
#include "engine/Mathf.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace engine::Mathf {

float Min(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float m = *values.begin();
  for (float v : values) m = Min(m, v);
  return m;
}

int Min(std::initializer_list<int> values) {
  if (values.size() == 0) return 0;
  int m = *values.begin();
  for (int v : values) m = Min(m, v);
  return m;
}

float Max(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float m = *values.begin();
  for (float v : values) m = Max(m, v);
  return m;
}

int Max(std::initializer_list<int> values) {
  if (values.size() == 0) return 0;
  int m = *values.begin();
  for (int v : values) m = Max(m, v);
  return m;
}

float Sqrt(float f) { return std::sqrt(f); }
float Pow(float f, float p) { return std::pow(f, p); }
float Exp(float power) { return std::exp(power); }
float Log(float f) { return std::log(f); }
float Log(float f, float p) { return static_cast<float>(std::log(static_cast<double>(f)) / std::log(static_cast<double>(p))); }
float Log10(float f) { return std::log10(f); }
float Sin(float f) { return std::sin(f); }
float Cos(float f) { return std::cos(f); }
float Tan(float f) { return std::tan(f); }
float Asin(float f) { return std::asin(f); }
float Acos(float f) { return std::acos(f); }
float Atan(float f) { return std::atan(f); }
float Atan2(float y, float x) { return std::atan2(y, x); }

float Floor(float f) { return std::floor(f); }
float Ceil(float f) { return std::ceil(f); }

float Round(float f) {
  // Independent of the current floating-point rounding mode.
  const float r = std::round(f);  // halves away from zero
  if (std::fabs(f - std::trunc(f)) == 0.5f) return 2.0f * std::round(f * 0.5f);
  return r;
}

namespace {
int ToInt(float f) {
  if (!(f >= -2147483648.0f && f < 2147483648.0f)) return INT_MIN;
  return static_cast<int>(f);
}
}  // namespace

int FloorToInt(float f) { return ToInt(std::floor(f)); }
int CeilToInt(float f) { return ToInt(std::ceil(f)); }
int RoundToInt(float f) { return ToInt(Round(f)); }

bool Approximately(float a, float b) {
  return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float originalTo = target;

  const float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;

  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;

  // Never overshoot the target.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    currentVelocity = (output - originalTo) / deltaTime;
  }
  return output;
}

float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float deltaAngle = DeltaAngle(current, target);
  if (-maxDelta < deltaAngle && deltaAngle < maxDelta) return target;
  target = current + deltaAngle;
  return MoveTowards(current, target, maxDelta);
}

bool IsPowerOfTwo(int value) {
  const auto v = static_cast<std::uint32_t>(value);
  return (v & (v - 1u)) == 0u;
}

int NextPowerOfTwo(int value) {
  auto v = static_cast<std::uint32_t>(value);
  v -= 1u;
  v |= v >> 16;
  v |= v >> 8;
  v |= v >> 4;
  v |= v >> 2;
  v |= v >> 1;
  return static_cast<int>(v + 1u);
}

int ClosestPowerOfTwo(int value) {
  const auto v = static_cast<std::uint32_t>(value);
  const auto next = static_cast<std::uint32_t>(NextPowerOfTwo(value));
  const std::uint32_t prev = next >> 1;
  return static_cast<int>(v - prev < next - v ? prev : next);
}

float GammaToLinearSpace(float value) {
  if (value <= 0.04045f) return value / 12.92f;
  if (value < 1.0f) return std::pow((value + 0.055f) / 1.055f, 2.4f);
  return std::pow(value, 2.2f);
}

float LinearToGammaSpace(float value) {
  if (value <= 0.0f) return 0.0f;
  if (value <= 0.0031308f) return 12.92f * value;
  if (value < 1.0f) return 1.055f * std::pow(value, 0.4166667f) - 0.055f;
  return std::pow(value, 0.45454545f);
}

}  // namespace engine::Mathf
