// Color and Color32 bodies: byte conversion, colour spaces and HSV.
#include "engine/Color.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Float to byte the way the engine's unchecked cast does: truncate, keep the low 8 bits.
std::uint8_t WrapToByte(float f) {
  if (!(f > -2147483648.0f && f < 2147483648.0f)) return 0;
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(f)) & 0xFFu);
}

std::uint8_t ToByte(float channel) { return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f)); }

}  // namespace

// ---------------------------------------------------------------- Color32

std::uint8_t& Color32::operator[](int index) {
  switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw std::out_of_range("Invalid Color32 index(" + std::to_string(index) + ")!");
  }
}

std::uint8_t Color32::operator[](int index) const { return const_cast<Color32&>(*this)[index]; }

std::string Color32::ToString() const { return fmt::format("RGBA({}, {}, {}, {})", r, g, b, a); }

Color32 Color32::LerpUnclamped(const Color32& x, const Color32& y, float t) {
  return {WrapToByte(x.r + (y.r - x.r) * t), WrapToByte(x.g + (y.g - x.g) * t), WrapToByte(x.b + (y.b - x.b) * t),
          WrapToByte(x.a + (y.a - x.a) * t)};
}

Color32 Color32::Lerp(const Color32& x, const Color32& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

// ---------------------------------------------------------------- Color

Color::operator Color32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

float& Color::operator[](int index) {
  switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw std::out_of_range("Invalid Color index(" + std::to_string(index) + ")!");
  }
}

float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

Color Color::Linear() const {
  return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::Gamma() const {
  return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

std::string Color::ToString() const { return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", r, g, b, a); }

namespace {

// offset picks the sextant of the dominant channel (0 red, 2 green, 4 blue);
// one and two are the other channels in hue order.
void HSVFromDominant(float offset, float dominant, float one, float two, float& h, float& s, float& v) {
  v = dominant;
  if (v == 0.0f) {
    s = 0.0f;
    h = 0.0f;
    return;
  }
  const float smallest = one > two ? two : one;
  const float diff = v - smallest;
  if (diff != 0.0f) {
    s = diff / v;
    h = offset + (one - two) / diff;
  } else {
    s = 0.0f;
    h = offset + (one - two);
  }
  h /= 6.0f;
  if (h < 0.0f) h += 1.0f;
}

}  // namespace

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  if (rgb.b > rgb.g && rgb.b > rgb.r) {
    HSVFromDominant(4.0f, rgb.b, rgb.r, rgb.g, h, s, v);
  } else if (rgb.g > rgb.r) {
    HSVFromDominant(2.0f, rgb.g, rgb.b, rgb.r, h, s, v);
  } else {
    HSVFromDominant(0.0f, rgb.r, rgb.g, rgb.b, h, s, v);
  }
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  Color c = White();
  if (s == 0.0f) {
    c.r = c.g = c.b = v;
    return c;
  }
  if (v == 0.0f) {
    c.r = c.g = c.b = 0.0f;
    return c;
  }
  c.r = c.g = c.b = 0.0f;
  const float hue6 = h * 6.0f;
  const int sextant = static_cast<int>(std::floor(hue6));
  const float t = hue6 - static_cast<float>(sextant);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * t);
  const float u = v * (1.0f - s * (1.0f - t));
  switch (sextant) {
    case -1:
    case 5: c.r = v; c.g = p; c.b = q; break;
    case 0:
    case 6: c.r = v; c.g = u; c.b = p; break;
    case 1: c.r = q; c.g = v; c.b = p; break;
    case 2: c.r = p; c.g = v; c.b = u; break;
    case 3: c.r = p; c.g = q; c.b = v; break;
    case 4: c.r = u; c.g = p; c.b = v; break;
    default: break;  // hue outside -1/6..7/6 gives black, as in the engine
  }
  if (!hdr) {
    c.r = Mathf::Clamp01(c.r);
    c.g = Mathf::Clamp01(c.g);
    c.b = Mathf::Clamp01(c.b);
  }
  return c;
}

}  // namespace engine
