#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "core/Color32Extensions.h"
#include "core/ColorExtension.h"
#include "core/StringExtensionEx.h"
#include "core/TransformExtensions.h"
#include "engine/GameObject.h"
#include "engine/MathTestUtil.h"
#include "engine/Transform.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Color32;

TEST(ColorExtensionTest, ChannelMasksByBit) {
  struct Case {
    uint8_t value;
    Color32 expected;
  };
  const Case cases[] = {
      {5, {0, 255, 0, 255}},       // bits 0 and 2
      {0, {255, 255, 255, 255}},   // white, full alpha
      {15, {0, 0, 0, 0}},          // transparent black
      {8, {255, 255, 255, 0}},
      {0xF2, {255, 0, 255, 255}},  // high bits ignored
  };
  std::vector<Color32> data(std::size(cases) + 2, Color32(1, 2, 3, 4));
  std::vector<uint8_t> vals;
  for (const Case& c : cases) vals.push_back(c.value);
  ColorExtension::FillChannelByType(data, vals);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(data[i], cases[i].expected) << "value " << +cases[i].value;
  // Past the values: untouched.
  EXPECT_EQ(data[std::size(cases)], Color32(1, 2, 3, 4));
  EXPECT_EQ(data.back(), Color32(1, 2, 3, 4));

  // More values than pixels: only the pixels are written.
  std::array<Color32, 1> one{};
  const std::array<uint8_t, 3> many{0, 15, 15};
  ColorExtension::FillChannelByType(one, many);
  EXPECT_EQ(one[0], Color32(255, 255, 255, 255));
}

TEST(ColorExtensionTest, ResetValueClearsEveryByte) {
  std::vector<Color24> rgb(5, Color24{9, 8, 7});
  ColorExtension::ResetValue(rgb);
  for (const Color24& c : rgb) EXPECT_EQ(c, Color24::zero());
  std::vector<Color32> rgba(7, Color32(9, 8, 7, 6));
  ColorExtension::ResetValue(rgba);
  for (const Color32& c : rgba) EXPECT_EQ(c, Color32(0, 0, 0, 0));
  ColorExtension::ResetValue(std::span<Color32>());  // empty is fine
}

TEST(Color32ExtensionsTest, GammaTableFollowsTheSrgbCurveTruncated) {
  EXPECT_EQ(Color32Extensions::LinearToGamma(0), 0);
  EXPECT_EQ(Color32Extensions::LinearToGamma(1), 12);     // linear segment: 12.92
  EXPECT_EQ(Color32Extensions::LinearToGamma(128), 187);  // 187.7, truncated
  EXPECT_EQ(Color32Extensions::LinearToGamma(255), 255);
  for (int i = 1; i < 256; ++i) {
    EXPECT_LE(Color32Extensions::LinearToGamma(static_cast<uint8_t>(i - 1)),
              Color32Extensions::LinearToGamma(static_cast<uint8_t>(i)));
  }
}

TEST(StringExtensionExTest, MemcpyPaddedKeepsTheBufferLength) {
  struct Case {
    std::string dst;
    std::string src;
    std::string expected;
  };
  const Case cases[] = {
      {"XXXXX", "abc", std::string("abc\0\0", 5)},
      {"XXXXX", "abcdefg", "abcde"},
      {"XXX", "", std::string("\0\0\0", 3)},
      // Never half a character: "é" is two bytes and does not fit after "ab".
      {"XXX", "ab\xC3\xA9", std::string("ab\0", 3)},
      {"XXXX", "ab\xC3\xA9", "ab\xC3\xA9"},
  };
  for (const Case& c : cases) {
    std::string dst = c.dst;
    StringExtensionEx::MemcpyPadded(&dst, c.src);
    EXPECT_EQ(dst, c.expected) << c.src;
  }
  std::string untouched = "abc";
  StringExtensionEx::MemcpyPadded(&untouched, std::string_view());
  EXPECT_EQ(untouched, "abc");
  StringExtensionEx::MemcpyPadded(nullptr, "abc");
}

class TransformExtensionsTest : public testing_support::EngineTest {};

TEST_F(TransformExtensionsTest, AttachToKeepsWorldPositionOrResets) {
  using engine::Vector3;
  auto* parent = engine::GameObject::Create("parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  auto* child = engine::GameObject::Create("child");
  child->transform()->SetPosition({1, 2, 3});

  TransformExtensions::AttachTo(child->transform(), parent->transform(), false);
  EXPECT_EQ(child->transform()->Parent(), parent->transform());
  EXPECT_TRUE(engine::testing::Near(child->transform()->Position(), Vector3(1, 2, 3), 1e-4f));

  auto* other = engine::GameObject::Create("other");
  other->transform()->SetPosition({5, 5, 5});
  other->transform()->SetLocalScale({3, 3, 3});
  TransformExtensions::AttachTo(other->transform(), parent->transform(), true);
  EXPECT_TRUE(engine::testing::Near(other->transform()->LocalPosition(), Vector3::Zero()));
  EXPECT_TRUE(engine::testing::Near(other->transform()->LocalScale(), Vector3::One()));
  EXPECT_TRUE(engine::testing::Near(other->transform()->Position(), Vector3(10, 0, 0)));
}

}  // namespace
