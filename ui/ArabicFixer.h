// Entry points of Arabic shaping: turn a logical (typed-order) text into the string the UI must
// draw left to right, with contextual letter forms, lam-alef ligatures and right-to-left lines
// in visual order. Tag pairs found by RichText stay whole and well nested. Not reentrant.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Lumora::GameFramework {

class ArabicFixer {
 public:
  // Right-to-left layout with the shared line-direction table ArabicFixerTool::s_rtlLineDic.
  static std::u16string Fix(std::u16string_view str, bool isSupportRichText, bool isSupportHyperlink,
                            bool isSupportStrikeThrough);
  // Right-to-left layout. rtlLineDic is cleared, then for a text of more than one line gets,
  // per line number from 0, whether that line holds a right-to-left character; a line without
  // one comes back unchanged. A single line is always shaped and reordered.
  static std::u16string Fix(std::u16string_view str, bool isSupportRichText, bool isSupportHyperlink,
                            bool isSupportStrikeThrough, std::map<int, bool>& rtlLineDic);
  // Left-to-right base direction: only the right-to-left runs are shaped and reversed in place.
  static std::u16string FixL2R(std::u16string_view str, bool isSupportRichText, bool isSupportHyperlink,
                               bool isSupportStrikeThrough);

  // UTF-8 forms of the above for the rest of the program.
  static std::string Fix(std::string_view utf8, bool isSupportRichText, bool isSupportHyperlink,
                         bool isSupportStrikeThrough);
  static std::string Fix(std::string_view utf8, bool isSupportRichText, bool isSupportHyperlink,
                         bool isSupportStrikeThrough, std::map<int, bool>& rtlLineDic);
  static std::string FixL2R(std::string_view utf8, bool isSupportRichText, bool isSupportHyperlink,
                            bool isSupportStrikeThrough);
};

}  // namespace Lumora::GameFramework
