// Shaping and visual order of one line. Phase 1 writes each letter's contextual form (and the
// lam-alef ligatures) into an output copy; phase 2 walks that copy backwards, reversing
// right-to-left text while left-to-right runs keep their reading order.
#include "ui/ArabicFixerTool.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <vector>

#include "engine/Utf.h"
#include "ui/ArabicTable.h"

namespace Lumora::GameFramework {

bool ArabicFixerTool::s_isSupportRichText = false;
RichText::PairList ArabicFixerTool::s_richLst;
std::map<int, bool> ArabicFixerTool::s_rtlLineDic;

namespace {

constexpr char16_t kHamza = 0xFE80;
constexpr char16_t kLam = 0xFEDD;
// Two-form letters whose initial and medial slots belong to other letters (teh, yeh).
constexpr char16_t kTehMarbuta = 0xFE93;
constexpr char16_t kAlefMaksura = 0xFEEF;
constexpr char16_t kZeroWidthSpace = 0x200B;

// Isolated forms of the letters that never join the following letter.
constexpr std::array<char16_t, 12> kNonJoining = {0xFE80, 0xFE81, 0xFE83, 0xFE85, 0xFE87, 0xFE8D,
                                                  0xFEA9, 0xFEAB, 0xFEAD, 0xFEAF, 0xFEED, 0xFB8A};

// Presentation forms outside U+FE70..U+FEFF that are shaped: peh, tcheh, jeh, gaf, keheh, farsi yeh.
constexpr std::array<char16_t, 6> kShapedFormsA = {0xFB56, 0xFB7A, 0xFB8A, 0xFB92, 0xFB8E, 0xFBFC};

template <size_t N>
bool OneOf(const std::array<char16_t, N>& set, char16_t c) {
  return std::find(set.begin(), set.end(), c) != set.end();
}

bool InSetN(char16_t c) { return OneOf(kNonJoining, c); }

uint32_t CategoryMask(char16_t c) { return U_GET_GC_MASK(static_cast<UChar32>(c)); }

bool IsAngle(char16_t c) { return c == u'<' || c == u'>'; }

// The ligature base B for an alef (as isolated form) after lam; 0 for any other letter.
// B + 2 is the isolated ligature, B + 3 the final one.
char16_t LamAlefBase(char16_t alef) {
  switch (alef) {
    case 0xFE81: return 0xFEF3;
    case 0xFE83: return 0xFEF5;
    case 0xFE87: return 0xFEF7;
    case 0xFE8D: return 0xFEF9;
    default: return 0;
  }
}

// Whether the letter at the next position joins the one before it.
bool NextJoins(char16_t c) {
  return ArabicFixerTool::IsRTL(c) && !ArabicFixerTool::IsWhiteSpace(c) && !ArabicFixerTool::IsPunctuation(c) &&
         !ArabicFixerTool::IsNumber(c) && !ArabicFixerTool::IsSymbol(c) && c != kHamza;
}

bool TakesInitialOrMedial(char16_t c) { return !InSetN(c) && c != kTehMarbuta && c != kAlefMaksura; }

// Offset of the contextual form of the letter at i (3 medial, 1 final, 2 initial), 0 for none.
int FormOffset(std::u16string_view letters, int i) {
  if (ArabicFixerTool::IsMiddleLetter(letters, i)) return 3;
  if (ArabicFixerTool::IsFinishingLetter(letters, i)) return 1;
  if (ArabicFixerTool::IsLeadingLetter(letters, i)) return 2;
  return 0;
}

// The tags of one line that are protected: only those lying wholly inside the line. A colour
// or hyperlink value may hold a line feed, and the walk over a line must never follow a tag
// out of it. Pairs are kept in list order, so lookups match CheckRichText over the full list.
// Tags never overlap (each ends at the first '>' after its '<'), so a position lies in one
// protected tag at most: a table of the line's positions answers at once, where trying every
// pair at every position was quadratic in a line full of tags.
class LineTags {
 public:
  // Tries the pairs of s_richLst at *pairIndexes, or all of them for null.
  LineTags(bool protect, int lineStart, int lineEnd, int completeLength, const std::span<const int>* pairIndexes)
      : m_start(lineStart), m_end(lineEnd) {
    if (!protect) return;
    const RichText::PairList& pairs = ArabicFixerTool::s_richLst;
    const auto consider = [&](const RichText::Pair& p) {
      if (p[3] <= completeLength && (Inside(p[0], p[1]) || Inside(p[2], p[3]))) m_pairs.push_back(&p);
    };
    if (pairIndexes == nullptr) {
      for (const RichText::Pair& p : pairs) consider(p);
    } else {
      for (int j : *pairIndexes) {
        if (j >= 0 && static_cast<size_t>(j) < pairs.size()) consider(pairs[static_cast<size_t>(j)]);
      }
    }
    if (m_pairs.empty()) return;
    m_owner.assign(static_cast<size_t>(m_end - m_start), -1);
    for (size_t j = 0; j < m_pairs.size(); ++j) {
      const RichText::Pair& p = *m_pairs[j];
      Own(p[0], p[1], static_cast<int>(j));
      Own(p[2], p[3], static_cast<int>(j));
    }
  }

  bool Empty() const { return m_pairs.empty(); }

  // The pair with a protected tag containing pos, searching from searchStart (which then
  // moves to it), or null.
  const RichText::Pair* Find(int pos, size_t& searchStart) const {
    const int j = Owner(pos);
    if (j < 0 || static_cast<size_t>(j) < searchStart) return nullptr;
    searchStart = static_cast<size_t>(j);
    return m_pairs[static_cast<size_t>(j)];
  }

  const RichText::Pair* Find(int pos) const {
    const int j = Owner(pos);
    return j < 0 ? nullptr : m_pairs[static_cast<size_t>(j)];
  }

 private:
  bool Inside(int from, int to) const { return from >= m_start && to <= m_end; }

  // Marks the positions of one tag for pair j; a tag outside the line is not protected.
  void Own(int from, int to, int j) {
    if (!Inside(from, to)) return;
    for (int pos = from; pos < to; ++pos) {
      int& owner = m_owner[static_cast<size_t>(pos - m_start)];
      if (owner < 0) owner = j;
    }
  }

  int Owner(int pos) const {
    if (m_owner.empty() || pos < m_start || pos >= m_end) return -1;
    return m_owner[static_cast<size_t>(pos - m_start)];
  }

  int m_start;
  int m_end;
  std::vector<const RichText::Pair*> m_pairs;
  std::vector<int> m_owner;  // per position of the line, the index in m_pairs or -1
};

// IsRTLLastWord for a walk that only moves left. A scan stops at the word it finds, and every
// position from where it started down to just past that word has the same answer; so along
// the walk each unit is read once, where a scan per blank was quadratic in a long blank run.
class LastWordScan {
 public:
  explicit LastWordScan(std::u16string_view text) : m_text(text) {}

  bool IsRTL(int index) {
    index = std::min(index, static_cast<int>(m_text.size()));
    if (index > m_from || index <= m_word) {
      m_from = index;
      m_word = index - 1;
      while (m_word >= 0 && Skipped(m_text[static_cast<size_t>(m_word)])) --m_word;
      m_rtl = m_word >= 0 && ArabicFixerTool::IsRTL(m_text[static_cast<size_t>(m_word)]);
    }
    return m_rtl;
  }

 private:
  static bool Skipped(char16_t c) { return ArabicFixerTool::IsWhiteSpace(c) || ArabicFixerTool::IsPunctuation(c); }

  std::u16string_view m_text;
  int m_from = -1;  // where the last scan started
  int m_word = -1;  // where it stopped: the word's position, or -1 for none
  bool m_rtl = false;
};

}  // namespace

bool ArabicFixerTool::IsRTL(char16_t c) {
  if (c <= 0x007E) return false;
  if (c >= 0x0660 && c <= 0x0669) return false;
  return (c >= 0x0590 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
         (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool ArabicFixerTool::CheckRTL(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return IsRTL(c); });
}

bool ArabicFixerTool::CheckRTL(std::string_view utf8) { return CheckRTL(engine::Utf8ToUtf16(utf8)); }

bool ArabicFixerTool::CheckFirstRTL(std::u16string_view text) {
  for (char16_t c : text) {
    if (IsWhiteSpace(c) || IsPunctuation(c) || IsNumber(c)) continue;
    return IsRTL(c);
  }
  return false;
}

bool ArabicFixerTool::CheckFirstRTL(std::string_view utf8) { return CheckFirstRTL(engine::Utf8ToUtf16(utf8)); }

bool ArabicFixerTool::IsWhiteSpace(char16_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }
bool ArabicFixerTool::IsPunctuation(char16_t c) { return (CategoryMask(c) & U_GC_P_MASK) != 0; }
bool ArabicFixerTool::IsNumber(char16_t c) { return (CategoryMask(c) & U_GC_N_MASK) != 0; }
bool ArabicFixerTool::IsSymbol(char16_t c) { return (CategoryMask(c) & U_GC_S_MASK) != 0; }

bool ArabicFixerTool::IsIgnoredCharacter(char16_t c) {
  const uint32_t mask = CategoryMask(c);
  if (mask & (U_GC_P_MASK | U_GC_N_MASK | U_GC_LL_MASK | U_GC_LU_MASK | U_GC_S_MASK)) return true;
  // U+FEFF and the unassigned units of the block are no letters: shaping them by offset would
  // run past the block (U+FEFF + 1 wraps to U+0000).
  if (c >= 0xFE70 && c <= 0xFEFF) return (mask & U_GC_L_MASK) == 0;
  return !OneOf(kShapedFormsA, c);
}

bool ArabicFixerTool::IsMiddleLetter(std::u16string_view letters, int index) {
  const int n = static_cast<int>(letters.size());
  if (index <= 0 || index >= n - 1) return false;
  if (!TakesInitialOrMedial(letters[index])) return false;
  const char16_t prev = letters[index - 1];
  if (InSetN(prev) || IsWhiteSpace(prev) || IsPunctuation(prev) || IsAngle(prev)) return false;
  return NextJoins(letters[index + 1]);
}

bool ArabicFixerTool::IsFinishingLetter(std::u16string_view letters, int index) {
  const int n = static_cast<int>(letters.size());
  if (index <= 0 || index >= n) return false;
  if (letters[index] == kHamza) return false;
  const char16_t prev = letters[index - 1];
  return !InSetN(prev) && !IsWhiteSpace(prev) && !IsPunctuation(prev) && !IsSymbol(prev);
}

bool ArabicFixerTool::IsLeadingLetter(std::u16string_view letters, int index) {
  const int n = static_cast<int>(letters.size());
  if (index < 0 || index >= n - 1) return false;
  if (!TakesInitialOrMedial(letters[index])) return false;
  if (index > 0) {
    const char16_t prev = letters[index - 1];
    if (!IsWhiteSpace(prev) && !IsPunctuation(prev) && !IsAngle(prev) && !InSetN(prev)) return false;
  }
  return NextJoins(letters[index + 1]);
}

bool ArabicFixerTool::IsRTLPunctuation(std::u16string_view text, int index, bool hasLtrRun) {
  const char16_t c = text[static_cast<size_t>(index)];
  if (IsRTL(c) && c != u'\u066B') return true;
  if (OneOf(s_typePunctuationBack, c)) return !hasLtrRun;
  if (index == 0) return true;
  const char16_t prev = text[static_cast<size_t>(index - 1)];
  if (OneOf(s_typePunctuationFront, c)) {
    if (IsPunctuation(prev)) return !hasLtrRun || IsRTL(prev);
    return IsWhiteSpace(prev) || IsRTL(prev);
  }
  if (OneOf(s_typePunctuationEither, c)) {
    if (hasLtrRun) return false;
    return IsPunctuation(prev) || IsWhiteSpace(prev) || IsRTL(prev);
  }
  if (!hasLtrRun) return true;
  if (IsPunctuation(prev)) return IsRTL(prev);
  return IsWhiteSpace(prev) || IsRTL(prev);
}

bool ArabicFixerTool::IsRTLLastWord(std::u16string_view text, int index) {
  for (int i = std::min(index, static_cast<int>(text.size())) - 1; i >= 0; --i) {
    const char16_t c = text[static_cast<size_t>(i)];
    if (IsWhiteSpace(c) || IsPunctuation(c)) continue;
    return IsRTL(c);
  }
  return false;
}

bool ArabicFixerTool::IsRTLNextWord(std::u16string_view text, int index) {
  for (size_t i = static_cast<size_t>(std::max(index + 1, 0)); i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsWhiteSpace(c) || IsPunctuation(c)) continue;
    return IsRTL(c);
  }
  return false;
}

int ArabicFixerTool::ReplacePunctuation(char16_t c) {
  for (size_t i = 0; i < s_replacePunctuation.size(); ++i) {
    if (s_replacePunctuation[i] == c) return static_cast<int>(i % 2 == 0 ? i + 1 : i - 1);
  }
  return -1;
}

void ArabicFixerTool::CheckLtr2Arab(std::u16string& ltrRun, std::u16string& result) {
  result.append(ltrRun.rbegin(), ltrRun.rend());
  ltrRun.clear();
}

int ArabicFixerTool::CheckRichText(int index, const RichText::PairList& richList, int& searchStart) {
  if (index < 0) return -1;
  for (size_t j = static_cast<size_t>(std::max(searchStart, 0)); j < richList.size(); ++j) {
    if (RichText::IsRichText(index, richList[j])) {
      searchStart = static_cast<int>(j);
      return static_cast<int>(j);
    }
  }
  return -1;
}

int ArabicFixerTool::CheckRichText(int index, const RichText::PairList& richList) {
  int searchStart = 0;
  return CheckRichText(index, richList, searchStart);
}

std::u16string ArabicFixerTool::CheckFixLine(std::u16string_view text, int startIndex,
                                             std::u16string_view completeStr, bool& isRtl) {
  isRtl = CheckRTL(text);
  return isRtl ? FixLine(text, startIndex, completeStr) : std::u16string(text);
}

std::u16string ArabicFixerTool::FixLine(std::u16string_view text, int startIndex, std::u16string_view completeStr) {
  return ShapeLine(text, startIndex, completeStr, nullptr);
}

std::u16string ArabicFixerTool::FixLine(std::u16string_view text, int startIndex, std::u16string_view completeStr,
                                        std::span<const int> pairIndexes) {
  return ShapeLine(text, startIndex, completeStr, &pairIndexes);
}

std::u16string ArabicFixerTool::ShapeLine(std::u16string_view text, int startIndex, std::u16string_view completeStr,
                                          const std::span<const int>* pairIndexes) {
  const int n = static_cast<int>(text.size());
  const int lineEnd = startIndex + n;
  const int completeLength = static_cast<int>(completeStr.size());
  const LineTags tags(s_isSupportRichText, startIndex, lineEnd, completeLength, pairIndexes);
  const bool protect = !tags.Empty();
  const ArabicTable& table = ArabicTable::ArabicMapper();

  std::u16string letters(text);
  for (char16_t& c : letters) c = table.Convert(c);
  std::u16string out(text);

  // Phase 1: contextual forms. Tag characters are not shaped but stay in the letter copy,
  // where '<' and '>' stop joining.
  size_t searchStart = 0;
  for (int i = 0; i < n; ++i) {
    if (protect && tags.Find(i + startIndex, searchStart) != nullptr) continue;
    bool ligature = false;
    if (i + 1 < n && letters[static_cast<size_t>(i)] == kLam) {
      const char16_t base = LamAlefBase(letters[static_cast<size_t>(i + 1)]);
      if (base != 0) {
        // The alef stays in the letter copy as the ligature's next character.
        letters[static_cast<size_t>(i)] = base;
        out[static_cast<size_t>(i + 1)] = kRemoved;
        ligature = true;
      }
    }
    const char16_t letter = letters[static_cast<size_t>(i)];
    if (!IsIgnoredCharacter(letter)) {
      const int offset = FormOffset(letters, i);
      if (offset != 0) out[static_cast<size_t>(i)] = static_cast<char16_t>(letter + offset);
    }
    if (ligature) ++i;
  }

  // Phase 2: visual order. Direction tests read the line itself, where a swallowed alef still
  // stands as the right-to-left letter it is, not as the removal marker.
  std::u16string result;
  std::u16string ltrRun;
  LastWordScan lastWord(text);
  result.reserve(text.size());
  for (int i = n - 1; i >= 0;) {
    const int pos = i + startIndex;
    if (const RichText::Pair* tag = protect ? tags.Find(pos) : nullptr) {
      // The walk meets a tag at its last character. Write its partner instead, so that the
      // pair still encloses the same characters once the line is reversed.
      CheckLtr2Arab(ltrRun, result);
      const RichText::Pair& p = *tag;
      if (pos < p[1]) {
        result.append(completeStr.substr(static_cast<size_t>(p[2]), static_cast<size_t>(p[3] - p[2])));
        i = p[0] - startIndex - 1;
      } else {
        result.append(completeStr.substr(static_cast<size_t>(p[0]), static_cast<size_t>(p[1] - p[0])));
        i = p[2] - startIndex - 1;
      }
      continue;
    }
    const char16_t c = out[static_cast<size_t>(i)];
    bool rtl;
    char16_t written = c;
    if (IsWhiteSpace(c)) {
      rtl = ltrRun.empty() || lastWord.IsRTL(i);
    } else if (IsPunctuation(c)) {
      const int partner = ReplacePunctuation(c);
      if (partner >= 0) {
        rtl = true;
        written = s_replacePunctuation[static_cast<size_t>(partner)];
      } else {
        rtl = IsRTLPunctuation(text, i, !ltrRun.empty()) || (protect && tags.Find(pos - 1) != nullptr);
      }
    } else {
      rtl = IsRTL(c) || c == kZeroWidthSpace;
    }
    if (rtl) {
      CheckLtr2Arab(ltrRun, result);
      result.push_back(written);
    } else {
      ltrRun.push_back(c);
    }
    --i;
  }
  CheckLtr2Arab(ltrRun, result);
  std::erase(result, kRemoved);
  return result;
}

}  // namespace Lumora::GameFramework
