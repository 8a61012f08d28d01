// Whole-text shaping: tag scan, split into lines, one FixLine per line; and the left-to-right
// variant that fixes each right-to-left run where it stands.
#include "ui/ArabicFixer.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "engine/Utf.h"
#include "ui/ArabicFixerTool.h"
#include "ui/RichText.h"

namespace Lumora::GameFramework {

namespace {

using Tool = ArabicFixerTool;

RichText::RichTextTag_Type ScanMode(bool isSupportRichText) {
  return isSupportRichText ? RichText::RichTextTag_Type::OnlyColor : RichText::RichTextTag_Type::AllNot;
}

// Per position of str, the index of the pair whose opening or closing tag holds it, or -1.
// Tags never overlap (each ends at the first '>' after its '<'), so this is the one pair that
// CheckRichText would find there, without trying every pair at every position.
std::vector<int> TagOwners(std::u16string_view str, const RichText::PairList& pairs) {
  std::vector<int> owners(str.size(), -1);
  const int n = static_cast<int>(str.size());
  for (size_t j = 0; j < pairs.size(); ++j) {
    const RichText::Pair& p = pairs[j];
    for (const auto& [from, to] : {std::pair(p[0], p[1]), std::pair(p[2], p[3])}) {
      for (int pos = std::max(from, 0); pos < std::min(to, n); ++pos) {
        int& owner = owners[static_cast<size_t>(pos)];
        if (owner < 0) owner = static_cast<int>(j);
      }
    }
  }
  return owners;
}

// For each line of str, the indices of the pairs with a tag starting in it, in list order:
// every pair that the line can protect, each pair in at most two lines.
class PairsByLine {
 public:
  PairsByLine(std::u16string_view str, const RichText::PairList& pairs) {
    if (pairs.empty()) return;
    std::vector<int> lineStarts = {0};
    for (size_t i = 0; i < str.size(); ++i) {
      if (str[i] == u'\n') lineStarts.push_back(static_cast<int>(i + 1));
    }
    const auto lineOf = [&](int pos) {
      return static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), std::max(pos, 0)) -
                              lineStarts.begin()) - 1;
    };
    std::vector<std::pair<int, int>> entries;  // line, pair
    for (size_t j = 0; j < pairs.size(); ++j) {
      const int opening = lineOf(pairs[j][0]);
      const int closing = lineOf(pairs[j][2]);
      entries.emplace_back(opening, static_cast<int>(j));
      if (closing != opening) entries.emplace_back(closing, static_cast<int>(j));
    }
    // Grouped by line, keeping the list order within each line.
    m_first.assign(lineStarts.size() + 1, 0);
    for (const auto& entry : entries) ++m_first[static_cast<size_t>(entry.first) + 1];
    for (size_t line = 1; line < m_first.size(); ++line) m_first[line] += m_first[line - 1];
    std::vector<size_t> next(m_first.begin(), m_first.end() - 1);
    m_pairs.resize(entries.size());
    for (const auto& [line, j] : entries) m_pairs[next[static_cast<size_t>(line)]++] = j;
  }

  std::span<const int> Of(int line) const {
    if (line < 0 || static_cast<size_t>(line) + 1 >= m_first.size()) return {};
    const size_t first = m_first[static_cast<size_t>(line)];
    return std::span<const int>(m_pairs).subspan(first, m_first[static_cast<size_t>(line) + 1] - first);
  }

 private:
  std::vector<size_t> m_first;  // per line, where its pairs start in m_pairs; one more for the end
  std::vector<int> m_pairs;
};

// IsRTLNextWord for a walk that only moves right. A scan stops at the word it finds, and every
// position from where it started up to just before that word has the same answer; so along
// the walk each unit is read once, where a scan per blank was quadratic in a long blank run.
class NextWordScan {
 public:
  explicit NextWordScan(std::u16string_view text) : m_text(text) {}

  bool IsRTL(int index) {
    index = std::max(index, -1);
    if (index < m_from || index >= m_word) {
      const int n = static_cast<int>(m_text.size());
      m_from = index;
      m_word = index + 1;
      while (m_word < n && Skipped(m_text[static_cast<size_t>(m_word)])) ++m_word;
      m_rtl = m_word < n && Tool::IsRTL(m_text[static_cast<size_t>(m_word)]);
    }
    return m_rtl;
  }

 private:
  static bool Skipped(char16_t c) { return Tool::IsWhiteSpace(c) || Tool::IsPunctuation(c); }

  std::u16string_view m_text;
  int m_from = std::numeric_limits<int>::max();  // where the last scan started
  int m_word = 0;                                // where it stopped: the word's position, or the end
  bool m_rtl = false;
};

}  // namespace

std::u16string ArabicFixer::Fix(std::u16string_view str, bool isSupportRichText, bool isSupportHyperlink,
                                bool isSupportStrikeThrough) {
  return Fix(str, isSupportRichText, isSupportHyperlink, isSupportStrikeThrough, Tool::s_rtlLineDic);
}

std::u16string ArabicFixer::Fix(std::u16string_view str, bool isSupportRichText, bool isSupportHyperlink,
                                bool isSupportStrikeThrough, std::map<int, bool>& rtlLineDic) {
  Tool::s_isSupportRichText = isSupportRichText || isSupportHyperlink;
  Tool::s_richLst.clear();
  rtlLineDic.clear();
  if (Tool::s_isSupportRichText) {
    Tool::s_richLst =
        RichText::GetRichText(str, isSupportHyperlink, isSupportStrikeThrough, ScanMode(isSupportRichText));
  }

  if (str.find(u'\n') == std::u16string_view::npos) return Tool::FixLine(str, 0, str);

  const PairsByLine linePairs(str, Tool::s_richLst);
  std::u16string result;
  result.reserve(str.size());
  size_t start = 0;
  for (int line = 0;; ++line) {
    const size_t end = std::min(str.find(u'\n', start), str.size());
    const std::u16string_view text = str.substr(start, end - start);
    const bool isRtl = Tool::CheckRTL(text);
    if (isRtl) {
      result += Tool::FixLine(text, static_cast<int>(start), str, linePairs.Of(line));
    } else {
      result += text;
    }
    rtlLineDic[line] = isRtl;
    if (end == str.size()) break;
    result.push_back(u'\n');
    start = end + 1;
  }
  return result;
}

std::u16string ArabicFixer::FixL2R(std::u16string_view str, bool isSupportRichText, bool isSupportHyperlink,
                                   bool isSupportStrikeThrough) {
  RichText::PairList pairs;
  if (isSupportRichText || isSupportHyperlink) {
    pairs = RichText::GetRichText(str, isSupportHyperlink, isSupportStrikeThrough, ScanMode(isSupportRichText));
  }

  std::u16string result;
  std::u16string rtlRun;
  result.reserve(str.size());
  const auto flush = [&] {
    if (rtlRun.empty()) return;
    result += Fix(rtlRun, false, false, false);
    rtlRun.clear();
  };

  const std::vector<int> owners = pairs.empty() ? std::vector<int>() : TagOwners(str, pairs);
  NextWordScan nextWord(str);
  const int n = static_cast<int>(str.size());
  int searchStart = 0;
  for (int i = 0; i < n;) {
    if (!pairs.empty()) {
      // As CheckRichText(i, pairs, searchStart): a pair before searchStart is not found again.
      const int owner = owners[static_cast<size_t>(i)];
      const int idx = owner >= searchStart ? owner : -1;
      if (idx >= 0) {
        searchStart = idx;
        flush();
        const RichText::Pair& p = pairs[static_cast<size_t>(idx)];
        const int from = i == p[0] ? p[0] : p[2];
        const int to = i == p[0] ? p[1] : p[3];
        result.append(str.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
        i = to;
        continue;
      }
    }
    const char16_t c = str[static_cast<size_t>(i)];
    if (Tool::IsRTL(c)) {
      rtlRun.push_back(c);
    } else if (rtlRun.empty()) {
      result.push_back(c);
    } else if ((Tool::IsWhiteSpace(c) || Tool::IsPunctuation(c)) && nextWord.IsRTL(i)) {
      rtlRun.push_back(c);
    } else {
      flush();
      result.push_back(c);
    }
    ++i;
  }
  flush();
  return result;
}

std::string ArabicFixer::Fix(std::string_view utf8, bool isSupportRichText, bool isSupportHyperlink,
                             bool isSupportStrikeThrough) {
  return engine::Utf16ToUtf8(
      Fix(engine::Utf8ToUtf16(utf8), isSupportRichText, isSupportHyperlink, isSupportStrikeThrough));
}

std::string ArabicFixer::Fix(std::string_view utf8, bool isSupportRichText, bool isSupportHyperlink,
                             bool isSupportStrikeThrough, std::map<int, bool>& rtlLineDic) {
  return engine::Utf16ToUtf8(Fix(engine::Utf8ToUtf16(utf8), isSupportRichText, isSupportHyperlink,
                                 isSupportStrikeThrough, rtlLineDic));
}

std::string ArabicFixer::FixL2R(std::string_view utf8, bool isSupportRichText, bool isSupportHyperlink,
                                bool isSupportStrikeThrough) {
  return engine::Utf16ToUtf8(
      FixL2R(engine::Utf8ToUtf16(utf8), isSupportRichText, isSupportHyperlink, isSupportStrikeThrough));
}

}  // namespace Lumora::GameFramework
