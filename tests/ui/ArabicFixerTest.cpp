#include "ui/ArabicFixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TextCodes.h"
#include "engine/Utf.h"
#include "ui/ArabicFixerTool.h"
#include "ui/ArabicTable.h"

namespace {

using Lumora::GameFramework::ArabicFixer;
using Lumora::GameFramework::ArabicFixerTool;
using Lumora::GameFramework::ArabicTable;
using ui_test::Codes;

// Input, expected visual string, name. Letters used: beh U+0628, teh U+062A, theh U+062B,
// reh U+0631, qaf U+0642, lam U+0644, meem U+0645, alef U+0627.
struct FixCase {
  std::u16string input;
  std::u16string expected;
  const char* name;
};

void ExpectFix(const std::vector<FixCase>& cases, bool richText, bool hyperlink, bool strikeThrough) {
  for (const FixCase& c : cases) {
    std::map<int, bool> lines;
    EXPECT_EQ(Codes(ArabicFixer::Fix(c.input, richText, hyperlink, strikeThrough, lines)), Codes(c.expected))
        << c.name;
  }
}

TEST(ArabicTableTest, FortyRowsToIsolatedForms) {
  const ArabicTable& table = ArabicTable::ArabicMapper();
  EXPECT_EQ(&table, &ArabicTable::ArabicMapper());
  ASSERT_EQ(table.mapList.size(), 40u);
  for (const auto& row : table.mapList) EXPECT_EQ(table.Convert(static_cast<char16_t>(row.from)), row.to);
  EXPECT_EQ(table.Convert(0x0621), 0xFE80);
  EXPECT_EQ(table.Convert(0x0627), 0xFE8D);
  EXPECT_EQ(table.Convert(0x0644), 0xFEDD);
  EXPECT_EQ(table.Convert(0x064A), 0xFEF1);
  EXPECT_EQ(table.Convert(0x06AF), 0xFB92);
  // Tatweel, keheh, farsi yeh and the later letters of the block are not in the table.
  for (char16_t c : {u'\u0640', u'\u06A9', u'\u06CC', u'\u063B', u'a', u'\uFE8F'}) EXPECT_EQ(table.Convert(c), c);
}

TEST(ArabicClassificationTest, RightToLeftRanges) {
  const std::vector<std::pair<char16_t, bool>> cases = {
      {u'a', false},      {0x7E, false},      {0x7F, false},      {0x05D0, true},     {0x0627, true},
      {0x0660, false},    {0x0669, false},    {0x066A, true},     {0x06F0, true},     {0x064B, true},
      {0x0750, true},     {0x0780, false},    {0x08A0, true},     {0xFB50, true},     {0xFDFF, true},
      {0xFE00, false},    {0xFE70, true},     {0xFEFF, true},     {0xFF08, false},    {0x200F, false},
      {0xD83D, false},
  };
  for (const auto& [c, rtl] : cases) EXPECT_EQ(ArabicFixerTool::IsRTL(c), rtl) << Codes(std::u16string(1, c));

  EXPECT_FALSE(ArabicFixerTool::CheckRTL(u"abc 123"));
  EXPECT_TRUE(ArabicFixerTool::CheckRTL(u"abc \u0628"));
  EXPECT_TRUE(ArabicFixerTool::CheckRTL(std::string_view("abc \xD8\xA8")));

  EXPECT_TRUE(ArabicFixerTool::CheckFirstRTL(u"  ,12 \u0628abc"));
  EXPECT_TRUE(ArabicFixerTool::CheckFirstRTL(u"\u0661\u0628"));
  EXPECT_FALSE(ArabicFixerTool::CheckFirstRTL(u"12 abc \u0628"));
  EXPECT_FALSE(ArabicFixerTool::CheckFirstRTL(u"!? 3"));
  EXPECT_FALSE(ArabicFixerTool::CheckFirstRTL(u""));
}

TEST(ArabicClassificationTest, ShapedCharactersAndMirrors) {
  // Only converted letters and presentation forms are shaped.
  for (char16_t c : {u'\uFE8F', u'\uFEDD', u'\uFEF9', u'\uFB56', u'\uFB8A', u'\uFB8E', u'\uFBFC'}) {
    EXPECT_FALSE(ArabicFixerTool::IsIgnoredCharacter(c)) << Codes(std::u16string(1, c));
  }
  for (char16_t c : {u'!', u'5', u'a', u'A', u'$', u'\u0628', u'\u064B', u'\u0640', u'\u200C', u'\uFB57',
                     u'\u060C', u'\u0661', u'\uFEFF', u'\uFE75', u'\uFEFD'}) {
    EXPECT_TRUE(ArabicFixerTool::IsIgnoredCharacter(c)) << Codes(std::u16string(1, c));
  }
  EXPECT_EQ(ArabicFixerTool::ReplacePunctuation(u'('), 3);
  EXPECT_EQ(ArabicFixerTool::ReplacePunctuation(u')'), 2);
  EXPECT_EQ(ArabicFixerTool::ReplacePunctuation(u'\u201C'), 1);
  EXPECT_EQ(ArabicFixerTool::ReplacePunctuation(u'\u300B'), 12);
  EXPECT_EQ(ArabicFixerTool::ReplacePunctuation(u'!'), -1);
}

TEST(ArabicFixTest, LettersAndLigatures) {
  ExpectFix(
      {
          {u"", u"", "empty"},
          {u"\u0644\u0627", u"\uFEFB", "lam alef"},
          {u"\u0644\u0622", u"\uFEF5", "lam alef madda"},
          {u"\u0644\u0623", u"\uFEF7", "lam alef hamza above"},
          {u"\u0644\u0625", u"\uFEF9", "lam alef hamza below"},
          {u"\u0628\u0644\u0627", u"\uFEFC\uFE91", "beh lam alef: final ligature, initial beh"},
          {u"\u0628\u0644\u0622", u"\uFEF6\uFE91", "final lam alef madda"},
          {u"\u0628\u0644\u0623", u"\uFEF8\uFE91", "final lam alef hamza above"},
          {u"\u0628\u0644\u0625", u"\uFEFA\uFE91", "final lam alef hamza below"},
          {u"a\u0644\u0627", u"\uFEFCa", "final ligature after a Latin letter"},
          {u"1\u0644\u0627", u"\uFEFC1", "final ligature after a digit"},
          {u"\u0644\u0627\u0628", u"\u0628\uFEFB", "letter after lam alef does not join it"},
          {u"\u0631", u"\u0631", "reh alone keeps its code"},
          {u"\u0628", u"\u0628", "beh alone keeps its code"},
          {u"\u0628\u062A\u062B", u"\uFE9A\uFE98\uFE91", "initial, medial, final"},
          {u"\u0631\u0628", u"\u0628\u0631", "letter after reh starts over (isolated at end)"},
          {u"\u0631\u0642\u0645 123", u"123 \uFEE2\uFED7\u0631", "digits keep order, qaf initial, meem final"},
          {u"a\u0628", u"\uFE90a", "joins a preceding Latin letter: final"},
          {u"a\u0628\u0628", u"\uFE90\uFE92a", "joins a preceding Latin letter: medial"},
          {u"1\u0628", u"\uFE901", "joins a preceding digit"},
          {u"$\u0628\u0628", u"\uFE90\uFE92$", "medial after '$' when the next joins"},
          {u"$\u0628", u"\u0628$", "isolated after '$' otherwise"},
          {u"\uFE8F\uFE8F", u"\uFE90\uFE91", "input isolated forms join like letters"},
          {u"\uFB8E\uFB8E", u"\uFB8F\uFB90", "input keheh forms are shaped"},
          {u"\uFE91\u0628", u"\uFE90\uFE93", "an input initial form is shaped again by offset"},
          {u"\u0628\uFFFF", u"\u0628", "U+FFFF dropped"},
      },
      false, false, false);
}

TEST(ArabicFixTest, VisualOrder) {
  ExpectFix(
      {
          {u"\u0628 \u0661\u0662", u"\u0661\u0662 \u0628", "Arabic-Indic digits keep reading order"},
          {u"\u0628 \u06F1\u06F2", u"\u06F2\u06F1 \u0628", "extended Arabic-Indic digits reversed"},
          {u"\u0628 abc def \u062A", u"\u062A abc def \u0628", "embedded Latin words keep reading order"},
          {u"(\u0628\u062A)", u"(\uFE96\uFE91)", "round brackets mirrored"},
          {u"[\u0628] {\u062A}", u"{\u062A} [\u0628]", "square and curly brackets mirrored"},
          {u"\u201C\u0628\u201D \u3010\u062A\u3011", u"\u3010\u062A\u3011 \u201C\u0628\u201D", "quotes mirrored"},
          {u"!abc", u"abc!", "leading punctuation of a line without RTL moves to the end"},
          {u"abc", u"abc", "plain Latin"},
          {u"\u0628\r", u"\r\u0628", "carriage return to the line start"},
          {u"\u0628\u060C \u062A", u"\u062A \u060C\u0628", "Arabic comma follows the Arabic order"},
          {u"\u0628. \u062A", u"\u062A .\u0628", "full stop between Arabic words"},
          {u"\u0628-\u062A", u"\u062A-\u0628", "minus without a pending run is RTL"},
          {u"\u0628 -5", u"-5 \u0628", "minus stays before its number"},
          {u"\u0628 50%", u"50% \u0628", "percent stays after its number"},
          {u"\u0628 #5", u"#5 \u0628", "number sign stays before its number"},
          {u"\u0628 3.5", u"3.5 \u0628", "decimal point inside a number"},
          {u"\u0628 abc, def", u"abc, def \u0628", "comma inside a Latin phrase"},
          {u"\u0628\u200B\u062A", u"\uFE96\u200B\u0628", "zero width space goes with the Arabic"},
      },
      false, false, false);
}

TEST(ArabicFixTest, TehMarbutaAndAlefMaksuraNeverTakeInitialOrMedial) {
  // By offset their initial and medial slots are teh and yeh: other letters.
  ExpectFix(
      {
          {u"\u0628\u0629", u"\uFE94\uFE91", "final teh marbuta"},
          {u"\u0628\u0629\u064B", u"\u064B\uFE94\uFE91", "teh marbuta before fathatan stays final"},
          {u"\u0629\u0628", u"\uFE90\u0629", "teh marbuta first stays isolated"},
          {u"\u0628\u0649", u"\uFEF0\uFE91", "final alef maksura"},
          {u"\u0628\u0649\u0628", u"\uFE90\uFEF0\uFE91", "alef maksura inside a word stays final"},
          {u"\u0649\u0628", u"\uFE90\u0649", "alef maksura first stays isolated"},
      },
      false, false, false);
}

TEST(ArabicFixTest, NonLettersOfThePresentationBlockAreNotShaped) {
  // U+FEFF + 3 would wrap to U+0002.
  ExpectFix({{u"\u0628\uFEFF\u0628", u"\uFE90\uFEFF\uFE91", "zero width no-break space between letters"},
             {u"\uFEFF\u0628", u"\uFE90\uFEFF", "byte order mark first"}},
            false, false, false);
}

TEST(ArabicFixTest, SwallowedAlefStillCountsAsRightToLeft) {
  // The removal marker left by lam-alef must not pull the next space or full stop into a
  // Latin run.
  ExpectFix({{u"abc \u0644\u0627 def", u"def \uFEFB abc", "space after lam-alef before a Latin word"},
             {u"abc \u0644\u0627. def", u"def .\uFEFB abc", "full stop after lam-alef"}},
            false, false, false);
}

TEST(ArabicFixTest, TagsStayPaired) {
  ExpectFix(
      {
          {u"<color=red>\u0628\u0628</color>", u"<color=red>\uFE90\uFE91</color>", "colour pair"},
          {u"\u062A <color=red>\u0628\u0628</color> \u062B", u"\u062B <color=red>\uFE90\uFE91</color> \u062A",
           "colour pair between words"},
          {u"<color=red><hyl=1>\u0628\u0628</hyl></color>", u"<color=red><hyl=1>\uFE90\uFE91</hyl></color>",
           "nested colour and hyperlink"},
          {u"<color=red>\u0628</color>!abc", u"abc!<color=red>\u0628</color>",
           "punctuation after a tag takes the Arabic side"},
          {u"<strikethrough=1>\u0628</strikethrough>", u"<strikethrough=1>\u0628</strikethrough>",
           "strike-through protected along with hyperlinks"},
      },
      true, true, true);
  ExpectFix({{u"<hyl=1>\u0628\u0628</hyl>", u"<hyl=1>\uFE90\uFE91</hyl>", "hyperlink alone"},
             {u"<color=red>\u0628</color>", u"</color>\u0628<color=red>", "colour is not scanned without rich text"}},
            false, true, false);
  ExpectFix({{u"<strikethrough=1>\u0628</strikethrough>", u"</strikethrough>\u0628<strikethrough=1>",
              "strike-through alone protects nothing"}},
            false, false, true);
}

TEST(ArabicFixTest, LineDirectionTable) {
  std::map<int, bool> lines = {{7, true}};
  EXPECT_EQ(Codes(ArabicFixer::Fix(u"\u0628\u062A", false, false, false, lines)), Codes(u"\uFE96\uFE91"));
  EXPECT_TRUE(lines.empty());

  const std::vector<std::tuple<std::u16string, std::u16string, std::map<int, bool>>> cases = {
      {u"\u0628\nabc", u"\u0628\nabc", {{0, true}, {1, false}}},
      {u"\u0628\n!abc", u"\u0628\n!abc", {{0, true}, {1, false}}},
      {u"\u0628\n", u"\u0628\n", {{0, true}, {1, false}}},
      {u"\n", u"\n", {{0, false}, {1, false}}},
      {u"abc\n\u0628\u062A\n\uFFFF", u"abc\n\uFE96\uFE91\n\uFFFF", {{0, false}, {1, true}, {2, false}}},
      {u"\u0628\u062A\r\n\u062A", u"\r\uFE96\uFE91\n\u062A", {{0, true}, {1, true}}},
  };
  for (const auto& [input, expected, table] : cases) {
    EXPECT_EQ(Codes(ArabicFixer::Fix(input, false, false, false, lines)), Codes(expected)) << Codes(input);
    EXPECT_EQ(lines, table) << Codes(input);
  }

  // The short form fills the shared table.
  ArabicFixer::Fix(u"\u0628\nabc", false, false, false);
  EXPECT_EQ(ArabicFixerTool::s_rtlLineDic, (std::map<int, bool>{{0, true}, {1, false}}));
}

TEST(ArabicFixTest, TagsAcrossLines) {
  std::map<int, bool> lines;
  // Each tag lies within its line: each line gets the swapped partner of its own tag.
  EXPECT_EQ(Codes(ArabicFixer::Fix(u"<color=red>\u0628\n\u062A</color>", true, false, false, lines)),
            Codes(u"\u0628</color>\n<color=red>\u062A"));
  // A tag wholly inside a later line is found at its position in the whole text.
  EXPECT_EQ(Codes(ArabicFixer::Fix(u"\u0628\n<color=red>\u0628\u0628</color>", true, false, false, lines)),
            Codes(u"\u0628\n<color=red>\uFE90\uFE91</color>"));
  // A colour value holding a line feed: the opening tag belongs to neither line, so line 0
  // treats its part as ordinary text; line 1 still swaps the closing tag it holds.
  EXPECT_EQ(Codes(ArabicFixer::Fix(u"\u0628<color=a\nb>\u062A</color>", true, false, false, lines)),
            Codes(u"<color=a\u0628\n<color=a\nb>\u062Ab>"));
  EXPECT_EQ(lines, (std::map<int, bool>{{0, true}, {1, true}}));
  EXPECT_EQ(Codes(ArabicFixer::Fix(u"<hyl=\u0628\n\u062A>\u062A</hyl>\u0628", false, true, false, lines)),
            Codes(u"\u0628<hyl=\n\u0628<hyl=\u0628\n\u062A>\u062A>\u062A"));
}

TEST(ArabicFixL2RTest, RunsFixedInPlace) {
  const std::vector<FixCase> cases = {
      {u"", u"", "empty"},
      {u"abc def", u"abc def", "no Arabic"},
      {u"abc \u0628\u062A def", u"abc \uFE96\uFE91 def", "one word"},
      {u"abc \u0628\u060C \u062A def", u"abc \u062A \u060C\u0628 def", "a phrase with its punctuation"},
      {u"\u0628\u062A. abc", u"\uFE96\uFE91. abc", "punctuation before Latin stays outside"},
      {u"\u0644\u0627 1", u"\uFEFB 1", "lam alef"},
      {u"\u0628\n\u062A", u"\u0628\n\u062A", "run across a line feed"},
  };
  for (const FixCase& c : cases) {
    EXPECT_EQ(Codes(ArabicFixer::FixL2R(c.input, false, false, false)), Codes(c.expected)) << c.name;
  }
  EXPECT_EQ(Codes(ArabicFixer::FixL2R(u"a<color=red>\u0628\u062A</color>b", true, false, false)),
            Codes(u"a<color=red>\uFE96\uFE91</color>b"));
  EXPECT_EQ(Codes(ArabicFixer::FixL2R(u"\u0628<hyl=1>\u062A</hyl>\u062B", false, true, false)),
            Codes(u"\u0628<hyl=1>\u062A</hyl>\u062B"));
}

TEST(ArabicFixUtf8Test, EntryPointsConvertAtTheBoundary) {
  EXPECT_EQ(ArabicFixer::Fix(std::string_view("\xD9\x84\xD8\xA7"), false, false, false),
            engine::Utf16ToUtf8(u"\uFEFB"));
  std::map<int, bool> lines;
  EXPECT_EQ(ArabicFixer::Fix(engine::Utf16ToUtf8(u"\u0628\u062A\nabc"), false, false, false, lines),
            engine::Utf16ToUtf8(u"\uFE96\uFE91\nabc"));
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(ArabicFixer::FixL2R(engine::Utf16ToUtf8(u"abc \u0628\u062A \U0001F600"), false, false, false),
            engine::Utf16ToUtf8(u"abc \uFE96\uFE91 \U0001F600"));
  // A surrogate pair keeps its order inside a right-to-left line.
  EXPECT_EQ(ArabicFixer::Fix(engine::Utf16ToUtf8(u"\u0628 \U0001F600"), false, false, false),
            engine::Utf16ToUtf8(u"\U0001F600 \u0628"));
}

// The fastest of some runs of f, in seconds; stops early once a run takes no more than enough.
double Seconds(const std::function<void()>& f, int runs, double enough = 0) {
  double best = 1e9;
  for (int r = 0; r < runs && best > enough; ++r) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// A hostile chat line must not stall the main thread: shaping grows with the text's length.
// Each shape is timed at two lengths 32 times apart; work that grows with the square of the
// length takes about 1,000 times as long on the long one, linear work about 32 times, and the
// bound lies well away from both. A ratio, so no absolute time is assumed; a long run over the
// bound is run again, up to five times, in case the machine was busy (tests run many at once).
struct ScaleShape {
  const char* name;
  std::function<std::u16string(size_t)> text;  // of about the length given
  bool leftToRight;
  bool richText;
};

// Texts of left, then run repeated, then right.
std::function<std::u16string(size_t)> Between(std::u16string_view left, std::u16string_view run,
                                              std::u16string_view right) {
  return [=](size_t n) {
    std::u16string text(left);
    while (text.size() < n) text += run;
    return text += right;
  };
}

void ExpectLinearTime(const std::vector<ScaleShape>& shapes) {
  constexpr size_t kShort = 2000;
  constexpr size_t kLong = 32 * kShort;
  constexpr double kBound = 160;
  for (const ScaleShape& shape : shapes) {
    const auto seconds = [&](size_t n, int runs, double enough) {
      const std::u16string text = shape.text(n);
      return Seconds(
          [&] {
            std::map<int, bool> lines;
            const bool rich = shape.richText;
            const std::u16string fixed = shape.leftToRight ? ArabicFixer::FixL2R(text, rich, rich, false)
                                                           : ArabicFixer::Fix(text, rich, rich, false, lines);
            EXPECT_EQ(fixed.size(), text.size()) << shape.name;
          },
          runs, enough);
    };
    const double shortTime = std::max(seconds(kShort, 5, 0), 1e-6);
    const double longTime = seconds(kLong, 5, kBound * shortTime);
    EXPECT_LT(longTime / shortTime, kBound) << shape.name << ": " << shortTime << " s, then " << longTime << " s";
  }
}

TEST(ArabicFixScaleTest, LongBlankRunsTakeTimeInProportionToTheirLength) {
  ExpectLinearTime({
      // Each blank used to look back past the whole run for the Latin word before it.
      {"spaces between Latin words on a right-to-left line", Between(u"\u0628 a", u" ", u"b"), false, false},
      {"tabs, no-break and ideographic spaces between Latin words",
       Between(u"\u0628 a", u"\t\u00A0\u3000 ", u"b"), false, false},
      // Each blank or full stop used to look ahead past the whole run for the Arabic word after it.
      {"spaces between Arabic words, left to right", Between(u"\u0628", u" ", u"\u0628"), true, false},
      {"spaces and full stops between Arabic words, left to right", Between(u"\u0628", u". ", u"\u0628"), true,
       false},
  });
}

TEST(ArabicFixScaleTest, ManyTagsTakeTimeInProportionToTheirLength) {
  const std::u16string_view tag = u"<color=red>a</color>";
  ExpectLinearTime({
      // Every position used to try every pair of its line.
      {"a right-to-left line full of colour tags", Between(u"\u0628 ", tag, u""), false, true},
      {"a line full of colour tags, left to right", Between(u"\u0628 ", tag, u""), true, true},
      // Every line used to try every pair of the text.
      {"many short Arabic lines, then many tags",
       [=](size_t n) { return Between(u"", u"\u0628\n", u"")(n / 2) + Between(u"", tag, u"")(n / 2); }, false,
       true},
  });
}

}  // namespace
