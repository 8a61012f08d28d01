// Fix and FixL2R over a fixed corpus with every switch combination, against golden output
// written by the shaping code before its word and tag scans were made linear: any change of
// any unit of any case fails. The corpus: chat-like lines (Arabic, Persian, Urdu, mixed with
// English, tags, numbers, emoji), blank and punctuation runs between every kind of neighbour,
// and random texts drawn from a fixed seed. COBALT_WRITE_GOLDEN=1 rewrites the file; do that
// only for a change that is meant to alter the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/Random.h"
#include "ui/ArabicFixer.h"

namespace {

using Lumora::GameFramework::ArabicFixer;

struct Case {
  std::string family;
  std::u16string text;
};

// Chat-like lines as players type them.
const std::vector<std::u16string>& ChatLines() {
  static const std::vector<std::u16string> lines = {
      u"مرحبا بكم في Harbor 2!",
      u"السلام عليكم ورحمة الله وبركاته",
      u"هل أنت مستعد للمعركة؟ نبدأ بعد 5 دقائق",
      u"لا، لا أستطيع الآن... ربما غداً",
      u"تمت ترقية القلعة إلى المستوى 25 \U0001F389",
      u"اللهم صل على محمد",
      u"العرض: 50% خصم على الذهب (لمدة 24 ساعة فقط)",
      u"رقم التحالف #1024 - انضموا إلينا",
      u"قال: \u201Cسنهاجم عند الفجر\u201D",
      u"كِتَابٌ جَمِيلٌ وَلَا أَحَدَ يَقْرَأُهُ",
      u"ok ok شكراً لك يا صديقي",
      u"Sami: هل رأيت سيف اللهب اليوم؟",
      u"<color=#ffcc00>[العالم]</color> مرحبا",
      u"<hyl=item_1024><color=#ff00ff>سيف اللهب</color></hyl> السعر 1,250 ذهب",
      u"<strikethrough=1>السعر القديم</strikethrough> السعر الجديد 99",
      u"<color=red>تحذير:</color> <b>لا</b> تهاجم <hyl=pos_12_340>#12 (340, 56)</hyl> الآن",
      u"السطر الأول\nsecond line\nالسطر الثالث 3",
      u"مرحبا\r\nhello\r\nأهلاً وسهلاً",
      u"سلام دوست من، چطوری؟",
      u"گروه ما آماده است، ژاله پیروز شد",
      u"این یک پیام فارسی است ۱۲۳۴ و ۵۶",
      u"آپ کیسے ہیں؟",
      u"میں ٹھیک ہوں، شکریہ۔ کل ملیں گے",
      u"שלום עולם and مرحبا",
      u"I love لعبة Harbor very much",
      u"level 30 المستوى الثلاثون",
      u"راسلني على test@example.com يا صديقي",
      u"3.5 مليون ذهب و -15% فقط",
      u"(مرحبا) [عالم] {نص} \uFF08تجربة\uFF09",
      u"\u300Aالتحالف\u300B \u3010الأخبار\u3011",
      u"٫٥ و ١٢٣ و ۴۵۶ و 789",
      u"مرحبا     بكم",
      u"hello          world مرحبا",
      u"  مرحبا  ",
      u"\U0001F600 مرحبا \U0001F44D",
      u"مرحبا\U0001F600بكم",
      u"ـــــــ لاااا للا \uFEFB \uFE91\uFE8E",
      u"الله أكبر! الله أكبر!",
      u"GG wp، مباراة رائعة 3-2",
      u"\u0628\u200C\u062A \u0628\u200D\u062A \u0628\u200B\u062A",
  };
  return lines;
}

// Blank and punctuation runs between each kind of neighbour, on lines with and without other
// right-to-left text: the places where the word scans look past the run.
std::vector<Case> RunCases() {
  const std::u16string neighbours[] = {u"\u0628\u062A", u"ab", u"12", u"\u0661\u0662", u"!", u""};
  const std::u16string runs[] = {u" ", u"   ", std::u16string(37, u' '), u" . , ", u"\t \u00A0\u3000"};
  const std::u16string contexts[][2] = {{u"", u""}, {u"\u0645 ", u" \u0646"}, {u"x ", u" y"}};
  std::vector<Case> cases;
  size_t k = 0;
  for (const std::u16string& left : neighbours) {
    for (const std::u16string& right : neighbours) {
      for (const std::u16string& run : runs) {
        const auto& context = contexts[k++ % std::size(contexts)];
        cases.push_back({"run", context[0] + left + run + right + context[1]});
      }
    }
  }
  return cases;
}

// Random texts from a fixed seed; RandomSource gives the same draws on every platform.
// tagShare percent of the tokens are tags, besides the few that the other draws give.
std::vector<Case> RandomCases(const std::string& family, uint32_t seed, int count, int tagShare) {
  engine::RandomSource random(seed);
  const auto pick = [&](const auto& pool) {
    return pool[static_cast<size_t>(random.Range(0, static_cast<int>(std::size(pool))))];
  };
  const std::u16string_view persian[] = {u"\u067E", u"\u0686", u"\u0698", u"\u06AF", u"\u06A9", u"\u06CC",
                                         u"\u0679", u"\u0688", u"\u0691", u"\u06BA", u"\u06BE", u"\u06C1",
                                         u"\u06D2", u"\u06CC\u06CC"};
  const std::u16string_view lamAlef[] = {u"\u0644\u0627", u"\u0644\u0622", u"\u0644\u0623", u"\u0644\u0625",
                                         u"\u0644\u064E\u0627", u"\u0628\u0644\u0627", u"\u0644\u0644\u0627"};
  const std::u16string_view forms[] = {u"\uFE8F", u"\uFE91", u"\uFEDD", u"\uFEFB", u"\uFB56", u"\uFB8E",
                                       u"\uFBFC", u"\uFEFF", u"\uFE75", u"\uFDF2", u"\u05D0", u"\u05E9"};
  const std::u16string_view digits[] = {u"0", u"7", u"42", u"\u0660", u"\u0665\u0669", u"\u06F1", u"\u06F4\u06F0",
                                        u"3.5", u"1,250"};
  const std::u16string_view blanks[] = {u" ", u" ", u" ", u"\t", u"\u00A0", u"\u2003", u"\u3000"};
  const std::u16string_view punctuation[] = {
      u".", u",", u"!", u"?", u":", u";", u"'", u"\"", u"-", u"+", u"%", u"#", u"(", u")", u"[", u"]",
      u"{", u"}", u"\u201C", u"\u201D", u"\u3010", u"\u3011", u"\u300A", u"\u300B", u"\uFF08", u"\uFF09",
      u"\u060C", u"\u061B", u"\u061F", u"\u066B", u"\u066A", u"\u2026", u"\u2014", u"/", u"*", u"$", u"@",
      u"&", u"_", u"=", u"<", u">", u"~", u"^", u"\u06D4"};
  const std::u16string_view breaks[] = {u"\n", u"\r\n", u"\r"};
  const std::u16string_view others[] = {u"\U0001F600", u"\U0001F44D", u"\xD83D", u"\xDE00", u"\uFFFF",
                                        u"\u200B", u"\u200C", u"\u200D", u"\u200F", u"\u202B", u"\u0640"};
  const std::u16string_view tags[] = {u"<color=red>", u"</color>", u"<color=#ff0>", u"<hyl=1>", u"</hyl>",
                                      u"<hyl=\u0628 a>", u"<strikethrough=1>", u"</strikethrough>", u"<b>",
                                      u"</b>", u"<size=3>", u"<color=red>\u0628\u062A</color>",
                                      u"<hyl=2>ab</hyl>", u"<hyl=\u0644\u0627>", u"<color=a\nb>",
                                      u"<hyl=\u0628\u062A>\u062B</hyl>"};

  std::vector<Case> cases;
  for (int n = 0; n < count; ++n) {
    std::u16string text;
    const int tokens = random.Range(1, 41);
    for (int t = 0; t < tokens; ++t) {
      if (random.Range(0, 100) < tagShare) {
        text += pick(tags);
        continue;
      }
      const int kind = random.Range(0, 100);
      if (kind < 30) {
        text.push_back(static_cast<char16_t>(random.Range(0x0621, 0x064B)));
      } else if (kind < 35) {
        text.push_back(static_cast<char16_t>(random.Range(0x064B, 0x0653)));  // harakat
      } else if (kind < 39) {
        text += pick(lamAlef);
      } else if (kind < 43) {
        text += pick(persian);
      } else if (kind < 46) {
        text += pick(forms);
      } else if (kind < 56) {
        text.push_back(static_cast<char16_t>(random.Range(0, 2) == 0 ? random.Range(u'a', u'z' + 1)
                                                                      : random.Range(u'A', u'Z' + 1)));
      } else if (kind < 61) {
        text += pick(digits);
      } else if (kind < 74) {
        text += pick(blanks);
      } else if (kind < 77) {
        // A long blank run, now and then with punctuation in it.
        const int length = random.Range(0, 4) == 0 ? random.Range(60, 301) : random.Range(5, 41);
        const bool dotted = random.Range(0, 3) == 0;
        for (int i = 0; i < length; ++i) text.push_back(dotted && i % 4 == 2 ? u'.' : u' ');
      } else if (kind < 87) {
        text += pick(punctuation);
      } else if (kind < 90) {
        text += pick(breaks);
      } else if (kind < 94) {
        text += pick(others);
      } else {
        text += pick(tags);
      }
    }
    cases.push_back({family, std::move(text)});
  }
  return cases;
}

std::vector<Case> Corpus() {
  std::vector<Case> cases;
  for (const std::u16string& line : ChatLines()) cases.push_back({"chat", line});
  for (Case& c : RunCases()) cases.push_back(std::move(c));
  for (Case& c : RandomCases("random", 20250611, 200, 0)) cases.push_back(std::move(c));
  for (Case& c : RandomCases("tagged", 20250612, 80, 30)) cases.push_back(std::move(c));
  return cases;
}

void AppendUtf8(std::string& out, char16_t c) {
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
}

// One unit as the golden file writes it: printable ASCII as itself, the letters and marks of
// the Arabic and Hebrew blocks and the presentation forms as UTF-8, anything else \uXXXX.
void AppendUnit(std::string& out, char16_t c) {
  if (c == u'\\') {
    out += "\\\\";
  } else if (c >= 0x20 && c < 0x7F) {
    out += static_cast<char>(c);
  } else if ((c >= 0x05D0 && c <= 0x05EA) || (c >= 0x0621 && c <= 0x065F) || (c >= 0x066E && c <= 0x06D3) ||
             (c >= 0xFB50 && c <= 0xFBFF) || (c >= 0xFE70 && c <= 0xFEFC)) {
    AppendUtf8(out, c);
  } else {
    out += fmt::format("\\u{:04X}", static_cast<unsigned>(c));
  }
}

// A text for the golden file, a run of eight or more equal units written once as X\*N;.
std::string Escape(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t run = 1;
    while (i + run < text.size() && text[i + run] == text[i]) ++run;
    if (run >= 8) {
      AppendUnit(out, text[i]);
      out += fmt::format("\\*{};", run);
      i += run;
    } else {
      AppendUnit(out, text[i]);
      ++i;
    }
  }
  return out;
}

std::string Lines(const std::map<int, bool>& lines) {
  std::string out = "{";
  for (const auto& [line, rtl] : lines) out += fmt::format("{}{}:{}", out.size() > 1 ? " " : "", line, rtl ? 1 : 0);
  return out + "}";
}

std::string Switches(int s) {
  return std::string(s & 1 ? "r" : "-") + (s & 2 ? "h" : "-") + (s & 4 ? "s" : "-");
}

// One call's results by switches; "=" is the result without any switch, and one "any =" line
// says that every switch gives it.
void PrintResults(std::string& out, std::string_view call, const std::array<std::string, 8>& results) {
  out += fmt::format("{} --- {}\n", call, results[0]);
  if (std::all_of(results.begin(), results.end(), [&](const std::string& r) { return r == results[0]; })) {
    out += fmt::format("{} any =\n", call);
    return;
  }
  for (int s = 1; s < 8; ++s) {
    out += fmt::format("{} {} {}\n", call, Switches(s), results[s] == results[0] ? "=" : results[s]);
  }
}

// The golden text of the whole corpus: per case its input, then Fix (with its line table) and
// FixL2R for each combination of rich text (r), hyperlinks (h) and strike-through (s).
std::string Print(const std::vector<Case>& cases) {
  std::string out =
      "# Golden output of ArabicFixer::Fix and FixL2R, checked by ArabicFixerGoldenTest.cpp, which\n"
      "# makes the corpus. First written with COBALT_WRITE_GOLDEN=1 by the shaping code of 8f4e160,\n"
      "# before its word and tag scans were made linear.\n"
      "# Per case: its input, then each call with the switches r (rich text), h (hyperlinks) and\n"
      "# s (strike-through); Fix prints its line table first. \"=\" is the result of \"---\", \"any =\"\n"
      "# says that every switch gives it. Units: printable ASCII as itself, Arabic and Hebrew letters\n"
      "# and presentation forms as UTF-8, anything else \\uXXXX; X\\*N; is N units X.\n";
  for (size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    out += fmt::format("\n## {} {}\nin  {}\n", n, c.family, Escape(c.text));
    std::array<std::string, 8> fix;
    std::array<std::string, 8> l2r;
    for (int s = 0; s < 8; ++s) {
      const bool rich = (s & 1) != 0;
      const bool hyperlink = (s & 2) != 0;
      const bool strike = (s & 4) != 0;
      std::map<int, bool> lines = {{-1, true}};
      const std::u16string fixed = ArabicFixer::Fix(c.text, rich, hyperlink, strike, lines);
      fix[s] = Lines(lines) + " " + Escape(fixed);
      l2r[s] = Escape(ArabicFixer::FixL2R(c.text, rich, hyperlink, strike));
    }
    PrintResults(out, "fix", fix);
    PrintResults(out, "l2r", l2r);
  }
  return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::filesystem::path GoldenPath() {
  return std::filesystem::path(COBALT_SOURCE_DIR) / "tests" / "ui" / "golden" / "arabic_fixer.txt";
}

TEST(ArabicFixerGoldenTest, EveryCaseAndSwitchGivesTheGoldenOutput) {
  const std::vector<Case> cases = Corpus();
  ASSERT_EQ(cases.size(), 500u);
  const std::string printed = Print(cases);
  if (std::getenv("COBALT_WRITE_GOLDEN")) std::ofstream(GoldenPath(), std::ios::binary) << printed;
  std::ifstream in(GoldenPath(), std::ios::binary);
  ASSERT_TRUE(in) << GoldenPath();
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  // Line by line, naming the case, so that a difference is readable.
  const std::vector<std::string> got = SplitLines(printed);
  const std::vector<std::string> want = SplitLines(golden);
  ASSERT_EQ(got.size(), want.size());
  int shown = 0;
  std::string heading;
  for (size_t i = 0; i < got.size(); ++i) {
    if (want[i].starts_with("## ")) heading = want[i];
    if (got[i] == want[i]) continue;
    ADD_FAILURE() << heading << ", line " << i + 1 << "\n  got:  " << got[i] << "\n  want: " << want[i];
    if (++shown == 10) break;
  }
}

}  // namespace
