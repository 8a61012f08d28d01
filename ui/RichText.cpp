// Tag scanning: one left-to-right pass over '<' positions with a stack per paired kind.
#include "ui/RichText.h"

namespace Lumora::GameFramework {

std::vector<RichText::OpenTag> RichText::s_colStk;
std::vector<RichText::OpenTag> RichText::s_hylStk;
std::vector<RichText::OpenTag> RichText::s_strikeThroughStk;
std::vector<RichText::RichText_Tag> RichText::s_tagIndexs;

RichText::PairList RichText::GetRichText(std::u16string_view str, bool isSupportHyperlink,
                                         bool isSupportStrikeThrough, RichTextTag_Type tagType) {
  PairList result;
  if (str.size() < kMinLength) return result;
  s_colStk.clear();
  s_hylStk.clear();
  s_strikeThroughStk.clear();
  const int length = static_cast<int>(str.size());
  for (int i = 0; i < length; ++i) {
    if (str[i] != u'<') continue;
    int endIndex = 0;
    const RichText_Tag tag =
        GetRichTexTag(str, i + 1, tagType, isSupportHyperlink, isSupportStrikeThrough, endIndex);
    std::vector<OpenTag>* stack = nullptr;
    bool opening = false;
    switch (tag) {
      case RichText_Tag::Color: opening = true; [[fallthrough]];
      case RichText_Tag::ColorEnd: stack = &s_colStk; break;
      case RichText_Tag::Hyperlink: opening = true; [[fallthrough]];
      case RichText_Tag::HyperlinkEnd: stack = &s_hylStk; break;
      case RichText_Tag::StrikeThrough: opening = true; [[fallthrough]];
      case RichText_Tag::StrikeThroughEnd: stack = &s_strikeThroughStk; break;
      default: break;
    }
    if (stack == nullptr) continue;
    if (opening) {
      stack->push_back({i, endIndex + 1});
    } else if (!stack->empty()) {
      const OpenTag open = stack->back();
      stack->pop_back();
      result.push_back({open[0], open[1], i, endIndex + 1});
    }
    // The scan goes on at i + 1: a tag is never jumped over.
  }
  return result;
}

RichText::RichText_Tag RichText::GetRichTexTag(std::u16string_view chars, int startIndex, RichTextTag_Type tagType,
                                               bool isSupportHyperlink, bool isSupportStrikeThrough, int& endIndex) {
  endIndex = startIndex;
  s_tagIndexs.clear();
  switch (tagType) {
    case RichTextTag_Type::OnlyColor:
      s_tagIndexs.push_back(RichText_Tag::Color);
      s_tagIndexs.push_back(RichText_Tag::ColorEnd);
      break;
    case RichTextTag_Type::All:
      for (int k = static_cast<int>(RichText_Tag::B); k <= static_cast<int>(RichText_Tag::Quad); ++k) {
        s_tagIndexs.push_back(static_cast<RichText_Tag>(k));
      }
      break;
    case RichTextTag_Type::AllNot: break;
  }
  if (isSupportHyperlink) {
    s_tagIndexs.push_back(RichText_Tag::Hyperlink);
    s_tagIndexs.push_back(RichText_Tag::HyperlinkEnd);
  }
  if (isSupportStrikeThrough) {
    s_tagIndexs.push_back(RichText_Tag::StrikeThrough);
    s_tagIndexs.push_back(RichText_Tag::StrikeThroughEnd);
  }

  const int length = static_cast<int>(chars.size());
  if (startIndex < 0 || startIndex >= length) return RichText_Tag::None;

  RichText_Tag matched = RichText_Tag::None;
  for (int p = startIndex; p < length; ++p) {
    const char16_t c = chars[p];
    if (c == u'<') return RichText_Tag::None;
    const size_t k = static_cast<size_t>(p - startIndex);
    // Candidates are tried from the last; a candidate whose text is used up has either
    // matched or been removed, so k always indexes inside the remaining texts.
    for (size_t j = s_tagIndexs.size(); matched == RichText_Tag::None && j-- > 0;) {
      const RichText_Tag kind = s_tagIndexs[j];
      const std::u16string_view text = richTextTagStr[static_cast<size_t>(kind)];
      const bool last = k + 1 == text.size();
      if (text[k] == c) {
        if (last) matched = kind;
        continue;
      }
      if (last) {
        const char16_t tail = text.back();
        const bool bareName = tail == u'=' && c == u'>' && kind != RichText_Tag::Hyperlink &&
                              kind != RichText_Tag::StrikeThrough;
        const bool blankName = tail == u' ' && (c == u'=' || c == u'>');
        if (bareName || blankName) {
          matched = kind;
          continue;
        }
      }
      s_tagIndexs.erase(s_tagIndexs.begin() + static_cast<std::ptrdiff_t>(j));
    }
    if (c == u'>') {
      if (matched != RichText_Tag::None) endIndex = p;
      return matched;
    }
  }
  return RichText_Tag::None;
}

bool RichText::IsRichText(int idx, std::span<const int> indexs) {
  int offset = 0;
  return IsRichText(idx, indexs, offset);
}

bool RichText::IsRichText(int idx, std::span<const int> indexs, int& offset) {
  if (indexs.size() >= 2 && idx >= indexs[0] && idx < indexs[1]) {
    offset = indexs[1] - idx - 1;
    return true;
  }
  if (indexs.size() >= 4 && idx >= indexs[2] && idx < indexs[3]) {
    offset = indexs[3] - idx - 1;
    return true;
  }
  return false;
}

bool RichText::CheckRichText(int index, const PairList& richList, int& offset) {
  if (index < 0) return false;
  for (const Pair& pair : richList) {
    if (IsRichText(index, pair, offset)) return true;
  }
  return false;
}

}  // namespace Lumora::GameFramework
