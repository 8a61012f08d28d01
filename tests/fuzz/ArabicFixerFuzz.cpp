// Fuzzes Fix and FixL2R with random UTF-16 text and switches. Besides memory safety it checks
// the length rule: every unit comes out once, except that a lam-alef pair becomes one ligature,
// U+FFFF is dropped from processed lines, and a protected tag of a right-to-left line is
// replaced by its partner tag.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "ui/ArabicFixer.h"
#include "ui/ArabicFixerTool.h"
#include "ui/ArabicTable.h"
#include "ui/RichText.h"

namespace {

using namespace Lumora::GameFramework;

// Pieces that reach the interesting paths far more often than random units do.
constexpr std::u16string_view kTokens[] = {
    u"\u0644", u"\u0627", u"\u0622", u"\u0623", u"\u0625", u"\u0628", u"\u062A", u"\u0631",
    u"\u0629", u"\u0649", u"\u0621", u"\u064E", u"\u0640", u"\u06A9", u" ",      u"\n",
    u"\r",     u"<",      u">",      u"=",      u"/",      u"<color=", u"</color>", u"<hyl=",
    u"</hyl>", u"<strikethrough=", u"</strikethrough>", u"<color=red>", u"<hyl=1>", u"a", u"1", u"\u0661",
    u"\u06F1", u"(",      u")",      u"%",      u"#",      u"-",      u"+",      u"$",
    u".",      u"\u060C", u"\uFFFF", u"\uFEFF", u"\uFEDD", u"\uFE8D", u"\uFEFB", u"\u200B",
    u"\u200C", u"\xD83D", u"\xDE00", u"\u201C", u"\u066B", u"\uFB8E", u"\u05D0", u"\t",
};

bool IsLamAlef(std::u16string_view s, size_t i) {
  const ArabicTable& table = ArabicTable::ArabicMapper();
  if (i + 1 >= s.size() || table.Convert(s[i]) != 0xFEDD) return false;
  const char16_t next = table.Convert(s[i + 1]);
  return next == 0xFE81 || next == 0xFE83 || next == 0xFE87 || next == 0xFE8D;
}

// Units of text[from, to) other than U+FFFF.
size_t Kept(std::u16string_view text, int from, int to) {
  const std::u16string_view part = text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  return part.size() - static_cast<size_t>(std::count(part.begin(), part.end(), u'\uFFFF'));
}

// Expected length of one line after FixLine, start being its position in the whole text.
// U+FFFF goes everywhere in the line, also inside the tag texts it writes.
size_t FixedLineLength(std::u16string_view text, size_t start, size_t lineLength, const RichText::PairList& pairs) {
  const auto end = static_cast<int>(start + lineLength);
  size_t length = 0;
  for (size_t i = start; i < start + lineLength;) {
    const int pos = static_cast<int>(i);
    bool tag = false;
    for (const RichText::Pair& p : pairs) {
      if (pos >= p[0] && pos < p[1] && p[0] >= static_cast<int>(start) && p[1] <= end) {
        length += Kept(text, p[2], p[3]);
        i = static_cast<size_t>(p[1]);
        tag = true;
        break;
      }
      if (pos >= p[2] && pos < p[3] && p[2] >= static_cast<int>(start) && p[3] <= end) {
        length += Kept(text, p[0], p[1]);
        i = static_cast<size_t>(p[3]);
        tag = true;
        break;
      }
    }
    if (tag) continue;
    if (IsLamAlef(text, i) && i + 1 < start + lineLength) {
      length += 1;
      i += 2;
      continue;
    }
    if (text[i] != 0xFFFF) ++length;
    ++i;
  }
  return length;
}

size_t ExpectedFix(std::u16string_view text, bool rich, bool hyperlink, bool strike) {
  RichText::PairList pairs;
  if (rich || hyperlink) {
    pairs = RichText::GetRichText(text, hyperlink, strike,
                                  rich ? RichText::RichTextTag_Type::OnlyColor : RichText::RichTextTag_Type::AllNot);
  }
  if (text.find(u'\n') == std::u16string_view::npos) return FixedLineLength(text, 0, text.size(), pairs);
  size_t length = 0;
  for (size_t start = 0;;) {
    const size_t end = std::min(text.find(u'\n', start), text.size());
    const std::u16string_view line = text.substr(start, end - start);
    length += ArabicFixerTool::CheckRTL(line) ? FixedLineLength(text, start, line.size(), pairs) : line.size();
    if (end == text.size()) break;
    ++length;  // the line feed
    start = end + 1;
  }
  return length;
}

// FixL2R copies every tag it finds in place and never sees U+FFFF inside a right-to-left run,
// so only ligatures shorten the text.
size_t ExpectedFixL2R(std::u16string_view text, bool rich, bool hyperlink, bool strike) {
  RichText::PairList pairs;
  if (rich || hyperlink) {
    pairs = RichText::GetRichText(text, hyperlink, strike,
                                  rich ? RichText::RichTextTag_Type::OnlyColor : RichText::RichTextTag_Type::AllNot);
  }
  size_t length = text.size();
  int searchStart = 0;
  for (size_t i = 0; i < text.size();) {
    const int idx = pairs.empty() ? -1 : ArabicFixerTool::CheckRichText(static_cast<int>(i), pairs, searchStart);
    if (idx >= 0) {
      const RichText::Pair& p = pairs[static_cast<size_t>(idx)];
      i = static_cast<size_t>(static_cast<int>(i) == p[0] ? p[1] : p[3]);
      continue;
    }
    if (IsLamAlef(text, i)) {
      --length;
      i += 2;
      continue;
    }
    ++i;
  }
  return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t switches = data[0];
  const bool rich = switches & 1;
  const bool hyperlink = switches & 2;
  const bool strike = switches & 4;
  const bool leftToRight = switches & 8;
  const bool tokens = switches & 16;

  std::u16string text;
  if (tokens) {
    for (size_t i = 1; i < size; ++i) text += kTokens[data[i] % std::size(kTokens)];
  } else {
    for (size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }

  size_t expected;
  std::u16string out;
  if (leftToRight) {
    out = ArabicFixer::FixL2R(text, rich, hyperlink, strike);
    expected = ExpectedFixL2R(text, rich, hyperlink, strike);
  } else {
    std::map<int, bool> lines;
    out = ArabicFixer::Fix(text, rich, hyperlink, strike, lines);
    expected = ExpectedFix(text, rich, hyperlink, strike);
    const size_t lineCount = static_cast<size_t>(std::count(text.begin(), text.end(), u'\n'));
    if (lines.size() != (lineCount == 0 ? 0 : lineCount + 1)) {
      std::fprintf(stderr, "line table has %zu entries for %zu line feeds\n", lines.size(), lineCount);
      std::abort();
    }
  }
  if (out.size() != expected) {
    std::fprintf(stderr, "length %zu, expected %zu (input %zu)\n", out.size(), expected, text.size());
    std::abort();
  }
  return 0;
}
