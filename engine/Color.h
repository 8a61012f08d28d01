// Colours: Color (float RGBA, usually 0..1, HDR above) and Color32 (8-bit
// RGBA). They convert implicitly into each other; Color also converts to and
// from Vector4 and compares approximately, like Vector4.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Vector.h"

namespace engine {

struct Color;

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}

  // Throws std::out_of_range outside 0..3.
  std::uint8_t& operator[](int index);
  std::uint8_t operator[](int index) const;
  std::string ToString() const;  // "RGBA(255, 0, 0, 255)"

  // Components are truncated, not rounded.
  static Color32 Lerp(const Color32& a, const Color32& b, float t);
  static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);

  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Each channel divided by 255.
  constexpr Color(const Color32& c)
      : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
  constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

  // Each channel clamped to 0..1, times 255, rounded half to even.
  operator Color32() const;
  constexpr operator Vector4() const { return {r, g, b, a}; }

  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
  static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color Grey() { return Gray(); }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  // Throws std::out_of_range outside 0..3.
  float& operator[](int index);
  float operator[](int index) const;

  // Exact, field by field; == is the approximate comparison.
  constexpr bool Equals(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  constexpr float MaxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
  // Gamma (sRGB) to linear and back; alpha is unchanged.
  Color Linear() const;
  Color Gamma() const;
  std::string ToString() const;  // "RGBA(1.000, 0.000, 0.000, 1.000)"

  static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  static constexpr Color Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Hue, saturation and value in 0..1.
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
  // Alpha is 1. Without hdr the channels are clamped to 0..1.
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);

  friend constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
  }
  friend constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
  }
  friend constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  friend constexpr Color operator*(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
  friend constexpr Color operator*(float k, const Color& c) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
  friend constexpr Color operator/(const Color& c, float k) { return {c.r / k, c.g / k, c.b / k, c.a / k}; }
  friend constexpr Color& operator+=(Color& x, const Color& y) { return x = x + y; }
  friend constexpr Color& operator-=(Color& x, const Color& y) { return x = x - y; }
  friend constexpr Color& operator*=(Color& x, const Color& y) { return x = x * y; }
  friend constexpr Color& operator*=(Color& c, float k) { return c = c * k; }
  friend constexpr Color& operator/=(Color& c, float k) { return c = c / k; }
  // Approximate, as Vector4: squared difference below 1e-10.
  friend constexpr bool operator==(const Color& x, const Color& y) {
    return static_cast<Vector4>(x) == static_cast<Vector4>(y);
  }
};

}  // namespace engine
