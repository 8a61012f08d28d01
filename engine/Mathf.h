// Scalar maths with the engine's usual semantics: clamping, interpolation,
// angle helpers, banker's rounding, powers of two and the sRGB curves.
#pragma once

#include <initializer_list>
#include <limits>
#include <type_traits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159274f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
inline constexpr float Deg2Rad = PI * 2.0f / 360.0f;
inline constexpr float Rad2Deg = 1.0f / Deg2Rad;
// The smallest positive (denormal) float, not the machine epsilon.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

constexpr float Abs(float f) { return f < 0.0f ? -f : (f == 0.0f ? 0.0f : f); }
constexpr int Abs(int value) { return value < 0 ? -value : value; }

constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }
// An empty list gives 0.
float Min(std::initializer_list<float> values);
int Min(std::initializer_list<int> values);
float Max(std::initializer_list<float> values);
int Max(std::initializer_list<int> values);

// No swapping: a min above max gives max for every value above min.
constexpr float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
constexpr int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

// Mixed float/int arguments (Clamp(x, 0, 1)) take the float overloads, as
// literal ints promote to float in the engine's API.
template <typename T>
concept Arithmetic = std::is_arithmetic_v<T>;
template <Arithmetic A, Arithmetic B>
  requires(std::is_floating_point_v<A> || std::is_floating_point_v<B>)
constexpr float Min(A a, B b) {
  return Min(static_cast<float>(a), static_cast<float>(b));
}
template <Arithmetic A, Arithmetic B>
  requires(std::is_floating_point_v<A> || std::is_floating_point_v<B>)
constexpr float Max(A a, B b) {
  return Max(static_cast<float>(a), static_cast<float>(b));
}
template <Arithmetic A, Arithmetic B, Arithmetic C>
  requires(std::is_floating_point_v<A> || std::is_floating_point_v<B> || std::is_floating_point_v<C>)
constexpr float Clamp(A value, B min, C max) {
  return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
}

constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Sign(0) is 1.
constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

float Sqrt(float f);
float Pow(float f, float p);
float Exp(float power);
float Log(float f);
float Log(float f, float p);
float Log10(float f);
float Sin(float f);
float Cos(float f);
float Tan(float f);
float Asin(float f);
float Acos(float f);
float Atan(float f);
float Atan2(float y, float x);

float Floor(float f);
float Ceil(float f);
// Half-way cases go to the even neighbour: Round(2.5) == 2, Round(3.5) == 4.
float Round(float f);
// Out-of-range and NaN inputs give INT_MIN, as the x86 conversion does.
int FloorToInt(float f);
int CeilToInt(float f);
int RoundToInt(float f);

// |b - a| < max(1e-6 * max(|a|, |b|), Epsilon * 8).
bool Approximately(float a, float b);

float MoveTowards(float current, float target, float maxDelta);
float SmoothStep(float from, float to, float t);
// Critically damped spring; velocity carries over between calls.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);

// Wraps t into [0, length].
float Repeat(float t, float length);
// Bounces t between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

// Zero counts as a power of two, and NextPowerOfTwo(0) is 0.
bool IsPowerOfTwo(int value);
int NextPowerOfTwo(int value);
int ClosestPowerOfTwo(int value);

// The sRGB transfer curves; above 1 (HDR) the curves continue as a 2.2 power.
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);

}  // namespace engine::Mathf
