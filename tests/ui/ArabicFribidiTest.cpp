// Shaping checked against FriBidi on text where both follow the Unicode joining rules, and a
// table of the cases where our rules differ from it on purpose, worked out by hand.
#include <fribidi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TextCodes.h"
#include "ui/ArabicFixer.h"
#include "ui/ArabicTable.h"

namespace {

using Lumora::GameFramework::ArabicFixer;
using Lumora::GameFramework::ArabicTable;
using ui_test::Codes;

// FriBidi's shaping of s in a right-to-left paragraph, in logical order: joining types, Arabic
// joining, presentation forms and mandatory ligatures.
std::u16string FribidiShape(std::u16string_view s) {
  if (s.empty()) return {};
  std::vector<FriBidiChar> str(s.begin(), s.end());
  const auto len = static_cast<FriBidiStrIndex>(str.size());
  std::vector<FriBidiCharType> types(str.size());
  std::vector<FriBidiBracketType> brackets(str.size());
  std::vector<FriBidiLevel> levels(str.size());
  std::vector<FriBidiArabicProp> props(str.size());
  fribidi_get_bidi_types(str.data(), len, types.data());
  fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_RTL;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &direction, levels.data()) == 0) {
    ADD_FAILURE() << "fribidi could not resolve levels";
    return {};
  }
  fribidi_get_joining_types(str.data(), len, props.data());
  fribidi_join_arabic(types.data(), len, levels.data(), props.data());
  fribidi_shape(FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA, levels.data(), len, props.data(),
                str.data());
  std::u16string out;
  for (FriBidiChar c : str) out.push_back(static_cast<char16_t>(c));
  return out;
}

// FriBidi's result without its ligature fill (U+FEFF).
std::u16string WithoutFill(std::u16string s) {
  std::erase(s, u'\uFEFF');
  return s;
}

// ... and with isolated forms mapped back to their letters, which our shaping keeps.
std::u16string Normalised(std::u16string s) {
  static const std::map<char16_t, char16_t> base = [] {
    std::map<char16_t, char16_t> m;
    for (const auto& row : ArabicTable::ArabicMapper().mapList) {
      m[static_cast<char16_t>(row.to)] = static_cast<char16_t>(row.from);
    }
    return m;
  }();
  s = WithoutFill(std::move(s));
  for (char16_t& c : s) {
    if (auto it = base.find(c); it != base.end()) c = it->second;
  }
  return s;
}

std::u16string ReversedFix(std::u16string_view s) {
  std::u16string fixed = ArabicFixer::Fix(s, false, false, false);
  std::reverse(fixed.begin(), fixed.end());
  return fixed;
}

class ArabicFribidiTest : public testing::Test {
 protected:
  ArabicFribidiTest() {
    for (const auto& row : ArabicTable::ArabicMapper().mapList) {
      const auto letter = static_cast<char16_t>(row.from);
      m_letters.push_back(letter);
      // Teh marbuta and alef maksura only end a word: we do not join a letter to them.
      if (letter != u'\u0629' && letter != u'\u0649') m_innerLetters.push_back(letter);
    }
  }

  // Counts mismatches, reporting the first few.
  void Compare(const std::u16string& line) {
    const std::u16string ours = ReversedFix(line);
    const std::u16string theirs = Normalised(FribidiShape(line));
    if (ours != theirs && ++m_mismatches <= 10) {
      ADD_FAILURE() << "line " << Codes(line) << "\n ours   " << Codes(ours) << "\n fribidi " << Codes(theirs);
    }
    ++m_compared;
  }

  std::vector<char16_t> m_letters;
  std::vector<char16_t> m_innerLetters;
  int m_mismatches = 0;
  int m_compared = 0;
};

TEST_F(ArabicFribidiTest, EveryWordOfUpToThreeLetters) {
  // FriBidi does shape: beh beh and lam alef.
  ASSERT_EQ(Codes(FribidiShape(u"\u0628\u0628")), Codes(u"\uFE91\uFE90"));
  ASSERT_EQ(Codes(WithoutFill(FribidiShape(u"\u0628\u0644\u0627"))), Codes(u"\uFE91\uFEFC"));
  for (char16_t a : m_letters) Compare(std::u16string{a});
  for (char16_t a : m_innerLetters) {
    for (char16_t b : m_letters) Compare(std::u16string{a, b});
  }
  for (char16_t a : m_innerLetters) {
    for (char16_t b : m_innerLetters) {
      for (char16_t c : m_letters) Compare(std::u16string{a, b, c});
    }
  }
  EXPECT_EQ(m_mismatches, 0) << "of " << m_compared;
  EXPECT_EQ(m_compared, 40 + 38 * 40 + 38 * 38 * 40);
}

TEST_F(ArabicFribidiTest, RandomLinesWithSpacesAndArabicPunctuation) {
  std::mt19937 rng(20240518);
  const std::vector<std::u16string> separators = {u" ", u"  ", u"\u060C ", u" \u061B ", u"\u061F ", u"\u060C",
                                                  u"\u061F"};
  const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  for (int lineNo = 0; lineNo < 3000; ++lineNo) {
    std::u16string line;
    if (pick(8) == 0) line += separators[pick(separators.size())];
    const size_t words = 1 + pick(8);
    for (size_t w = 0; w < words; ++w) {
      if (w > 0) line += separators[pick(separators.size())];
      const size_t length = 1 + pick(7);
      for (size_t k = 0; k + 1 < length; ++k) line += m_innerLetters[pick(m_innerLetters.size())];
      line += m_letters[pick(m_letters.size())];
    }
    if (pick(4) == 0) line += separators[pick(separators.size())];
    Compare(line);
  }
  EXPECT_EQ(m_mismatches, 0) << "of " << m_compared;
}

// Where our rules part from FriBidi's. ours is the visual result of Fix.
struct Difference {
  const char* name;
  std::u16string input;
  std::u16string ours;
  bool differsOnlyInCode;  // FriBidi differs only by writing the isolated presentation form
};

TEST(ArabicFribidiDifferenceTest, WorkedOutByHand) {
  const std::vector<Difference> cases = {
      {"isolated reh keeps its code", u"\u0631", u"\u0631", true},
      {"joins a preceding Latin letter", u"a\u0628", u"\uFE90a", false},
      {"joins a preceding digit", u"1\u0628\u0628", u"\uFE90\uFE921", false},
      {"medial after '$'", u"$\u0628\u0628", u"\uFE90\uFE92$", false},
      {"a combining mark joins the letter before it", u"\u0628\u064E", u"\u064E\uFE91", false},
      {"a combining mark joins the letter after it", u"\u0631\u064E\u0628", u"\uFE90\u064E\u0631", false},
      {"keheh is not in the table", u"\u06A9\u0628", u"\uFE90\u06A9", false},
      {"farsi yeh is not in the table", u"\u06CC", u"\u06CC", false},
      {"a letter after ZWNJ takes its final form", u"\u0628\u200C\u0628", u"\uFE90\u200C\u0628", false},
      {"ZWJ does not join", u"\u0628\u200D", u"\u200D\u0628", false},
      {"a letter after ZWSP takes its final form", u"\u0628\u200B\u0628", u"\uFE90\u200B\u0628", false},
      {"input presentation forms are shaped", u"\uFE8F\uFE8F", u"\uFE90\uFE91", false},
      {"a letter after teh marbuta takes its final form", u"\u0629\u0628", u"\uFE90\u0629", false},
      {"a letter after alef maksura takes its final form", u"\u0649\u0628", u"\uFE90\u0649", false},
      {"alef maksura inside a word is final", u"\u0628\u0649\u0628", u"\uFE90\uFEF0\uFE91", false},
  };
  for (const Difference& c : cases) {
    EXPECT_EQ(Codes(ArabicFixer::Fix(c.input, false, false, false)), Codes(c.ours)) << c.name;
    std::u16string reversed = c.ours;
    std::reverse(reversed.begin(), reversed.end());
    const std::u16string theirs = FribidiShape(c.input);
    EXPECT_NE(Codes(reversed), Codes(c.differsOnlyInCode ? WithoutFill(theirs) : Normalised(theirs)))
        << c.name << ": not a difference";
    if (c.differsOnlyInCode) {
      EXPECT_EQ(Codes(reversed), Codes(Normalised(theirs))) << c.name;
    }
  }
}

}  // namespace
