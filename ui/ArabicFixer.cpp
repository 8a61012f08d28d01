// Whole-text shaping: tag scan, split into lines, one FixLine per line; and the left-to-right
// variant that fixes each right-to-left run where it stands.
#include "ui/ArabicFixer.h"

#include <algorithm>
#include <limits>

#include "engine/Utf.h"
#include "ui/ArabicFixerTool.h"
#include "ui/RichText.h"

namespace Lumora::GameFramework {

namespace {

using Tool = ArabicFixerTool;

RichText::RichTextTag_Type ScanMode(bool isSupportRichText) {
  return isSupportRichText ? RichText::RichTextTag_Type::OnlyColor : RichText::RichTextTag_Type::AllNot;
}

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

  std::u16string result;
  result.reserve(str.size());
  size_t start = 0;
  for (int line = 0;; ++line) {
    const size_t end = std::min(str.find(u'\n', start), str.size());
    bool isRtl = false;
    result += Tool::CheckFixLine(str.substr(start, end - start), static_cast<int>(start), str, isRtl);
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

  NextWordScan nextWord(str);
  const int n = static_cast<int>(str.size());
  int searchStart = 0;
  for (int i = 0; i < n;) {
    if (!pairs.empty()) {
      const int idx = Tool::CheckRichText(i, pairs, searchStart);
      if (idx >= 0) {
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
