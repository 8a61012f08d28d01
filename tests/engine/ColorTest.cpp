// Color and Color32: byte conversion rounding, lerps, colour spaces and HSV.
#include "engine/Color.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/MathTestUtil.h"

namespace engine {
namespace {

using engine::testing::Near;

TEST(ColorTest, ToColor32ClampsAndRoundsHalfToEven) {
  struct Case {
    float in;
    std::uint8_t out;
  };
  const Case cases[] = {
      {0.0f, 0},    {1.0f, 255}, {2.0f, 255},  // HDR clamps
      {-0.5f, 0},   {0.25f, 64},               // 63.75
      {126.5f / 255.0f, 126},                  // an exact tie goes to the even byte
      {127.5f / 255.0f, 128},
      {0.5f, 128},                             // 127.5
      {0.3f, 76},                              // 76.5 after float rounding: even 76
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const Color32 b = Color(c.in, c.in, c.in, c.in);
    EXPECT_EQ(b.r, c.out);
    EXPECT_EQ(b.a, c.out);
  }
  const Color back = Color32(255, 128, 0, 51);
  EXPECT_TRUE(Near(back, {1.0f, 128.0f / 255.0f, 0.0f, 0.2f}));
  EXPECT_EQ(Color32(Color(back)), Color32(255, 128, 0, 51));  // bytes survive the round trip
}

TEST(ColorTest, Color32LerpTruncates) {
  const Color32 a(0, 0, 0, 0), b(255, 255, 100, 10);
  EXPECT_EQ(Color32::Lerp(a, b, 0.5f), Color32(127, 127, 50, 5));
  EXPECT_EQ(Color32::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Color32::Lerp(b, a, 0.5f), Color32(127, 127, 50, 5));  // 127.5 down as well
  EXPECT_EQ(Color32::LerpUnclamped(Color32(100, 0, 0, 0), Color32(200, 0, 0, 0), 1.5f).r, 250);
}

TEST(ColorTest, ArithmeticAndLerp) {
  const Color a(0.2f, 0.4f, 0.6f, 1.0f), b(0.4f, 0.2f, 0.0f, 0.5f);
  EXPECT_TRUE(Near(a + b, {0.6f, 0.6f, 0.6f, 1.5f}));
  EXPECT_TRUE(Near(a - b, {-0.2f, 0.2f, 0.6f, 0.5f}));
  EXPECT_TRUE(Near(a * b, {0.08f, 0.08f, 0.0f, 0.5f}));
  EXPECT_TRUE(Near(a * 2.0f, {0.4f, 0.8f, 1.2f, 2.0f}));
  EXPECT_TRUE(Near(a / 2.0f, {0.1f, 0.2f, 0.3f, 0.5f}));
  EXPECT_TRUE(Near(Color::Lerp(a, b, 0.5f), {0.3f, 0.3f, 0.3f, 0.75f}));
  EXPECT_TRUE(Near(Color::Lerp(a, b, 3.0f), b));
  EXPECT_TRUE(Near(Color::LerpUnclamped(a, b, 2.0f), {0.6f, 0.0f, -0.6f, 0.0f}));
  EXPECT_TRUE(a == Color(0.2f, 0.4f, 0.6f + 1e-6f, 1.0f));  // approximate, like Vector4
  EXPECT_FALSE(a == Color(0.2f, 0.4f, 0.601f, 1.0f));
  EXPECT_FALSE(a.Equals(Color(0.2f, 0.4f, 0.6f + 1e-6f, 1.0f)));
  EXPECT_TRUE(a.Equals(Color(0.2f, 0.4f, 0.6f, 1.0f)));
  const Vector4 v = a;
  EXPECT_TRUE(Near(v, {0.2f, 0.4f, 0.6f, 1.0f}));
}

TEST(ColorTest, DerivedValues) {
  EXPECT_NEAR(Color(1.0f, 0.5f, 0.25f).Grayscale(), 0.621f, 1e-6f);
  EXPECT_FLOAT_EQ(Color(0.2f, 0.9f, 0.4f, 5.0f).MaxColorComponent(), 0.9f);  // alpha ignored
  EXPECT_TRUE(Near(Color(0.5f, 0.0f, 1.0f, 0.5f).Linear(), {0.2140411f, 0.0f, 1.0f, 0.5f}));
  EXPECT_TRUE(Near(Color(0.2140411f, 0.0f, 1.0f, 0.5f).Gamma(), {0.5f, 0.0f, 1.0f, 0.5f}));
  EXPECT_TRUE(Near(Color::Yellow(), {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}));
  EXPECT_TRUE(Near(Color::Clear(), {0, 0, 0, 0}, 0.0f));
  EXPECT_TRUE(Near(Color(), {0, 0, 0, 0}, 0.0f));
  EXPECT_TRUE(Near(Color(1, 0, 0), Color::Red(), 0.0f));  // alpha defaults to 1
}

TEST(ColorTest, RgbToHsvTable) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  const Case cases[] = {
      {Color::Red(), 0.0f, 1.0f, 1.0f},
      {Color::Green(), 1.0f / 3.0f, 1.0f, 1.0f},
      {Color::Blue(), 2.0f / 3.0f, 1.0f, 1.0f},
      {Color::Magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
      {{0.2f, 0.4f, 0.8f}, 0.6111111f, 0.75f, 0.8f},
      {Color::Black(), 0.0f, 0.0f, 0.0f},
      {Color::Gray(), 0.0f, 0.0f, 0.5f},
      {{2.0f, 1.0f, 0.0f}, 1.0f / 12.0f, 1.0f, 2.0f},  // HDR value above 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rgb.ToString());
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-6f);
    EXPECT_NEAR(s, c.s, 1e-6f);
    EXPECT_NEAR(v, c.v, 1e-6f);
    const Color back = Color::HSVToRGB(h, s, v);
    EXPECT_TRUE(Near(back, {c.rgb.r, c.rgb.g, c.rgb.b, 1.0f}));
  }
}

TEST(ColorTest, HsvToRgbEdges) {
  EXPECT_TRUE(Near(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::Red()));  // hue 1 wraps to red
  EXPECT_TRUE(Near(Color::HSVToRGB(0.5f, 0.0f, 0.3f), {0.3f, 0.3f, 0.3f, 1.0f}));
  EXPECT_TRUE(Near(Color::HSVToRGB(0.5f, 1.0f, 0.0f), Color::Black()));
  EXPECT_TRUE(Near(Color::HSVToRGB(0.0f, 0.5f, 2.0f), {2.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_TRUE(Near(Color::HSVToRGB(0.0f, 0.5f, 2.0f, false), {1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_TRUE(Near(Color::HSVToRGB(-0.1f, 1.0f, 1.0f), {1.0f, 0.0f, 0.6f, 1.0f}));  // just below 0
}

TEST(ColorTest, IndexerAndToString) {
  Color c = Color::Red();
  c[1] = 0.5f;
  EXPECT_EQ(c.g, 0.5f);
  EXPECT_THROW(c[4], std::out_of_range);
  Color32 b(1, 2, 3, 4);
  EXPECT_EQ(b[2], 3);
  EXPECT_THROW(b[-1], std::out_of_range);
  EXPECT_EQ(Color::Red().ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
  EXPECT_EQ(Color(0.25f, 0.5f, 0.125f, 0.0f).ToString(), "RGBA(0.250, 0.500, 0.125, 0.000)");
  EXPECT_EQ(Color32(255, 0, 10, 128).ToString(), "RGBA(255, 0, 10, 128)");
}

}  // namespace
}  // namespace engine
