#include "ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lumora::GameFramework::RichText;
using Tag = RichText::RichText_Tag;
using Mode = RichText::RichTextTag_Type;
using Pairs = RichText::PairList;

struct ScanCase {
  const char* name;
  std::u16string text;
  Mode mode;
  bool hyperlink;
  bool strikeThrough;
  Pairs expected;
};

TEST(RichTextScanTest, PairsFound) {
  const std::vector<ScanCase> cases = {
      {"eleven characters are too short", u"<hyl=></hyl", Mode::OnlyColor, true, true, {}},
      {"the shortest pair fits twelve", u"<hyl=></hyl>", Mode::AllNot, true, false, {{0, 6, 6, 12}}},
      {"colour with a value", u"a<color=#ff0000>b</color>c", Mode::OnlyColor, false, false, {{1, 16, 17, 25}}},
      {"colour without a value", u"<color>ab</color>", Mode::OnlyColor, false, false, {{0, 7, 9, 17}}},
      {"upper-case name is no tag", u"<COLOR=red>ab</COLOR>", Mode::OnlyColor, false, false, {}},
      {"colour tags ignored in AllNot", u"<color=red>ab</color>", Mode::AllNot, true, true, {}},
      {"mode All records colour only", u"<b><color=red>ab</color></b><i>x</i>", Mode::All, false, false,
       {{3, 14, 16, 24}}},
      {"hyperlink needs its switch", u"<hyl=1>ab</hyl>", Mode::OnlyColor, false, false, {}},
      {"hyperlink without '=' is no tag", u"<hyl>ab</hyl>xyz", Mode::AllNot, true, false, {}},
      {"strike-through", u"<strikethrough=1>ab</strikethrough>", Mode::AllNot, false, true, {{0, 17, 19, 35}}},
      {"strike-through without '=' is no tag", u"<strikethrough>ab</strikethrough>", Mode::AllNot, false, true,
       {}},
      {"nested colours: inner first", u"<color=a><color=b>x</color></color>", Mode::OnlyColor, false, false,
       {{9, 18, 19, 27}, {0, 9, 27, 35}}},
      {"colour around hyperlink: hyperlink first", u"<color=a><hyl=1>x</hyl></color>", Mode::OnlyColor, true,
       false, {{9, 16, 17, 23}, {0, 9, 23, 31}}},
      {"kinds pair independently", u"<color=a><hyl=1>x</color></hyl>", Mode::OnlyColor, true, false,
       {{0, 9, 17, 25}, {9, 16, 25, 31}}},
      {"closing before opening ignored, unclosed dropped", u"</color>ab<color=red>cd", Mode::OnlyColor, false,
       false, {}},
      {"'<' inside a value breaks the tag", u"<color=<b>x</color>yz", Mode::OnlyColor, false, false, {}},
      {"value may hold a line feed", u"<color=a\nb>x</color>", Mode::OnlyColor, false, false, {{0, 11, 12, 20}}},
      {"unterminated tag at the end", u"<color=red>ab</color", Mode::OnlyColor, false, false, {}},
  };
  for (const ScanCase& c : cases) {
    EXPECT_EQ(RichText::GetRichText(c.text, c.hyperlink, c.strikeThrough, c.mode), c.expected) << c.name;
  }
}

struct TagCase {
  std::u16string text;  // starts with '<'
  Mode mode;
  bool hyperlink;
  bool strikeThrough;
  Tag expected;
  int endIndex;  // position of '>' on success
};

TEST(RichTextScanTest, ReadsOneTag) {
  const std::vector<TagCase> cases = {
      {u"<b>", Mode::All, false, false, Tag::B, 2},
      {u"</i>", Mode::All, false, false, Tag::IEnd, 3},
      {u"<size=20>", Mode::All, false, false, Tag::Size, 8},
      {u"<material=2>", Mode::All, false, false, Tag::Material, 11},
      {u"<quad name=x>", Mode::All, false, false, Tag::Quad, 12},
      {u"<quad>", Mode::All, false, false, Tag::Quad, 5},
      {u"<quad=1>", Mode::All, false, false, Tag::Quad, 7},
      {u"<b>", Mode::OnlyColor, false, false, Tag::None, 1},
      {u"<bx>", Mode::All, false, false, Tag::None, 1},
      {u"<color>", Mode::OnlyColor, false, false, Tag::Color, 6},
      {u"</color>", Mode::OnlyColor, false, false, Tag::ColorEnd, 7},
      {u"<col>", Mode::OnlyColor, false, false, Tag::None, 1},
      {u"<hyl=x>", Mode::AllNot, true, false, Tag::Hyperlink, 6},
      {u"<hyl>", Mode::AllNot, true, false, Tag::None, 1},
      {u"</hyl>", Mode::AllNot, true, false, Tag::HyperlinkEnd, 5},
      {u"</strikethrough>", Mode::AllNot, false, true, Tag::StrikeThroughEnd, 15},
      {u"<color=a<b>", Mode::OnlyColor, false, false, Tag::None, 1},
      {u"<color=red", Mode::OnlyColor, false, false, Tag::None, 1},
  };
  for (const TagCase& c : cases) {
    int endIndex = -5;
    EXPECT_EQ(RichText::GetRichTexTag(c.text, 1, c.mode, c.hyperlink, c.strikeThrough, endIndex), c.expected)
        << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(endIndex, c.endIndex) << std::string(c.text.begin(), c.text.end());
  }
  int endIndex = 0;
  EXPECT_EQ(RichText::GetRichTexTag(u"<", 1, Mode::All, true, true, endIndex), Tag::None);
  EXPECT_EQ(endIndex, 1);
}

TEST(RichTextContainmentTest, OffsetCountsTagCharactersAfterIndex) {
  // Opening tag of length 8 at 0..8, closing tag at 10..18.
  const RichText::Pair pair = {0, 8, 10, 18};
  int offset = -1;
  EXPECT_TRUE(RichText::IsRichText(0, pair, offset));
  EXPECT_EQ(offset, 7);
  EXPECT_TRUE(RichText::IsRichText(7, pair, offset));
  EXPECT_EQ(offset, 0);
  EXPECT_TRUE(RichText::IsRichText(12, pair, offset));
  EXPECT_EQ(offset, 5);
  offset = 99;
  EXPECT_FALSE(RichText::IsRichText(8, pair, offset));
  EXPECT_FALSE(RichText::IsRichText(18, pair, offset));
  EXPECT_FALSE(RichText::IsRichText(-1, pair, offset));
  EXPECT_EQ(offset, 99);

  // A record of two positions is an opening tag alone.
  const std::vector<int> open = {3, 6};
  EXPECT_TRUE(RichText::IsRichText(5, open));
  EXPECT_FALSE(RichText::IsRichText(12, open));
}

TEST(RichTextContainmentTest, CheckRichTextTriesEveryPair) {
  const Pairs pairs = {{9, 16, 17, 23}, {0, 9, 23, 31}};
  int offset = -1;
  EXPECT_TRUE(RichText::CheckRichText(2, pairs, offset));
  EXPECT_EQ(offset, 6);
  EXPECT_TRUE(RichText::CheckRichText(17, pairs, offset));
  EXPECT_EQ(offset, 5);
  offset = 42;
  EXPECT_FALSE(RichText::CheckRichText(16, pairs, offset));
  EXPECT_FALSE(RichText::CheckRichText(-1, pairs, offset));
  EXPECT_FALSE(RichText::CheckRichText(2, Pairs{}, offset));
  EXPECT_EQ(offset, 42);
}

}  // namespace
