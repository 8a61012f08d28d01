// Rich-text tag scanner: finds matched colour, hyperlink and strike-through tag pairs so that
// right-to-left shaping can copy them whole and keep them paired. Positions are UTF-16 units.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace Lumora::GameFramework {

class RichText {
 public:
  enum class RichText_Tag : int {
    None = -1,
    B = 0,
    BEnd = 1,
    I = 2,
    IEnd = 3,
    Size = 4,
    SizeEnd = 5,
    Color = 6,
    ColorEnd = 7,
    Material = 8,
    MaterialEnd = 9,
    Quad = 10,
    Hyperlink = 11,
    HyperlinkEnd = 12,
    StrikeThrough = 13,
    StrikeThroughEnd = 14,
  };

  // Which standard tags a scan looks for; hyperlink and strike-through come by their own switches.
  enum class RichTextTag_Type : int { All = 0, OnlyColor = 1, AllNot = 2 };

  // Opening tag start, opening tag end, closing tag start, closing tag end (ends exclusive).
  using Pair = std::array<int, 4>;
  // Ordered by the position of the closing tags.
  using PairList = std::vector<Pair>;

  // Texts shorter than this hold no pair: "<hyl=></hyl>" is the shortest one.
  static constexpr size_t kMinLength = 12;

  // What must follow '<' for each tag kind, indexed by kind.
  static constexpr std::array<std::u16string_view, 15> richTextTagStr = {
      u"b>",     u"/b>",     u"i>",        u"/i>",         u"size=", u"/size>",
      u"color=", u"/color>", u"material=", u"/material>",  u"quad ", u"hyl=",
      u"/hyl>",  u"strikethrough=", u"/strikethrough>",
  };

  // The matched colour, hyperlink and strike-through pairs of str. Unclosed opening tags and
  // closing tags without an opening one are dropped; same-kind tags pair innermost first.
  static PairList GetRichText(std::u16string_view str, bool isSupportHyperlink, bool isSupportStrikeThrough,
                              RichTextTag_Type tagType);

  // Reads the tag whose '<' stands just before startIndex. On success endIndex is the position
  // of its '>'; None when the text is no tag of the kinds asked for.
  static RichText_Tag GetRichTexTag(std::u16string_view chars, int startIndex, RichTextTag_Type tagType,
                                    bool isSupportHyperlink, bool isSupportStrikeThrough, int& endIndex);

  // Whether idx lies in the record's opening tag or, for a four-position record, its closing
  // tag; on true offset is the number of tag characters after idx.
  static bool IsRichText(int idx, std::span<const int> indexs);
  static bool IsRichText(int idx, std::span<const int> indexs, int& offset);

  // Whether any pair, tried from the first, contains index; false for an empty list or a
  // negative index, leaving offset untouched.
  static bool CheckRichText(int index, const PairList& richList, int& offset);

 private:
  using OpenTag = std::array<int, 2>;
  // Scan state, reused by every scan (main thread only).
  static std::vector<OpenTag> s_colStk;
  static std::vector<OpenTag> s_hylStk;
  static std::vector<OpenTag> s_strikeThroughStk;
  static std::vector<RichText_Tag> s_tagIndexs;
};

}  // namespace Lumora::GameFramework
