// Tests of the UTF-8 / UTF-16 helpers: surrogate pairs both ways, every kind of malformed
// UTF-8 (each bad byte one U+FFFD), UTF-16 lengths of mixed text and ASCII-only case mapping.
#include "engine/Utf.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(UtfTest, RoundTripsAsciiBmpAndSupplementaryText) {
  // "a", "é" (2 bytes), "中" (3 bytes), U+1F600 (4 bytes, a surrogate pair in UTF-16).
  const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";
  const std::u16string utf16 = Utf8ToUtf16(text);
  EXPECT_EQ(utf16, (std::u16string{u'a', 0x00E9, 0x4E2D, 0xD83D, 0xDE00, u'z'}));
  EXPECT_EQ(Utf16ToUtf8(utf16), text);
  EXPECT_EQ(Utf16Length(text), 6u);
  EXPECT_TRUE(IsValidUtf8(text));
}

TEST(UtfTest, LongAsciiRunsAroundMultiByteText) {
  // Crosses the eight-byte fast path with a multi-byte character in the middle of a word.
  std::string text(13, 'x');
  text += "\xE4\xB8\xAD";
  text.append(9, 'y');
  EXPECT_EQ(Utf16Length(text), 23u);
  const std::u16string utf16 = Utf8ToUtf16(text);
  ASSERT_EQ(utf16.size(), 23u);
  EXPECT_EQ(utf16[13], 0x4E2D);
  EXPECT_EQ(utf16[14], u'y');
  EXPECT_EQ(Utf16ToUtf8(utf16), text);
}

TEST(UtfTest, MalformedUtf8BecomesOneReplacementPerBadByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string expected;
  };
  const std::vector<Case> cases = {
      {"lone continuation", "a\x80" "b", u"a\uFFFDb"},
      {"invalid lead C0", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong 3-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong 4-byte", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"lead F5", "\xF5\x80", u"\uFFFD\uFFFD"},
      {"truncated at end", "ok\xE4\xB8", u"ok\uFFFD\uFFFD"},
      {"truncated before ASCII", "\xE4" "a", u"\uFFFDa"},
      {"FF byte", "\xFF", u"\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(IsValidUtf8(c.bytes));
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.expected);
    EXPECT_EQ(Utf16Length(c.bytes), c.expected.size());
  }
}

TEST(UtfTest, BoundaryCodePointsAreValid) {
  const std::vector<std::string> valid = {
      "\xC2\x80",          // U+0080
      "\xDF\xBF",          // U+07FF
      "\xE0\xA0\x80",      // U+0800
      "\xED\x9F\xBF",      // U+D7FF, just below the surrogates
      "\xEE\x80\x80",      // U+E000, just above them
      "\xEF\xBF\xBF",      // U+FFFF
      "\xF0\x90\x80\x80",  // U+10000
      "\xF4\x8F\xBF\xBF",  // U+10FFFF
  };
  for (const std::string& s : valid) {
    EXPECT_TRUE(IsValidUtf8(s)) << testing::PrintToString(s);
    size_t i = 0;
    const char32_t cp = DecodeUtf8(s, i);
    EXPECT_EQ(i, s.size());
    EXPECT_EQ(CodePointToUtf8(cp), s);
  }
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8(std::string("a\0b", 3)));
}

TEST(UtfTest, DecodeAdvancesOneByteOnMalformedInput) {
  const std::string s = "\xE4\xB8" "A";
  size_t i = 0;
  EXPECT_EQ(DecodeUtf8(s, i), U'\uFFFD');
  EXPECT_EQ(i, 1u);
  EXPECT_EQ(DecodeUtf8(s, i), U'\uFFFD');
  EXPECT_EQ(i, 2u);
  EXPECT_EQ(DecodeUtf8(s, i), U'A');
  EXPECT_EQ(i, 3u);
  // At the end nothing is consumed.
  EXPECT_EQ(DecodeUtf8(s, i), U'\uFFFD');
  EXPECT_EQ(i, 3u);
}

TEST(UtfTest, LoneSurrogatesInUtf16BecomeReplacement) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D}), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDE00, u'a'}), "\xEF\xBF\xBD" "a");
  // A high surrogate followed by a non-surrogate keeps the second unit.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, u'x'}), "\xEF\xBF\xBD" "x");
  // Two high surrogates then a low one: only the second pair combines.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, 0xD83D, 0xDE00}),
            "\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

TEST(UtfTest, CodePointToUtf8RejectsSurrogatesAndOutOfRange) {
  EXPECT_EQ(CodePointToUtf8(U'A'), "A");
  EXPECT_EQ(CodePointToUtf8(0x1F600), "\xF0\x9F\x98\x80");
  EXPECT_EQ(CodePointToUtf8(0xD800), "\xEF\xBF\xBD");
  EXPECT_EQ(CodePointToUtf8(0x110000), "\xEF\xBF\xBD");
}

TEST(UtfTest, CaseMappingTouchesAsciiLettersOnly) {
  // "É" (C3 89) and "é" (C3 A9) stay as they are; so do digits and symbols.
  EXPECT_EQ(ToLowerInvariant("AbC-09_\xC3\x89"), "abc-09_\xC3\x89");
  EXPECT_EQ(ToUpperInvariant("aBc-09_\xC3\xA9"), "ABC-09_\xC3\xA9");
  EXPECT_EQ(ToLowerInvariant("@[`{"), "@[`{");
}

TEST(UtfTest, RandomBytesNeverBreakTheInvariants) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 24);
  for (int round = 0; round < 5000; ++round) {
    std::string s(static_cast<size_t>(length(rng)), '\0');
    for (char& c : s) c = static_cast<char>(byte(rng));
    const std::u16string utf16 = Utf8ToUtf16(s);
    ASSERT_EQ(utf16.size(), Utf16Length(s));
    const std::string back = Utf16ToUtf8(utf16);
    ASSERT_TRUE(IsValidUtf8(back));
    if (IsValidUtf8(s)) {
      ASSERT_EQ(back, s);
    }
  }
}

}  // namespace
}  // namespace engine
