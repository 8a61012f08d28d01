// Arabic shaping of one line: character classification, contextual letter forms, lam-alef
// ligatures and the visual reordering of a right-to-left line, with the working state that the
// entry points of ArabicFixer share. All text is UTF-16; positions count UTF-16 units.
#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "ui/RichText.h"

namespace Lumora::GameFramework {

class ArabicFixerTool {
 public:
  // Working state, overwritten by every ArabicFixer::Fix call (main thread only).
  static bool s_isSupportRichText;            // whether tag pairs are protected
  static RichText::PairList s_richLst;        // pairs of the complete text being fixed
  static std::map<int, bool> s_rtlLineDic;    // line directions of the four-argument Fix

  // Punctuation whose direction depends on its neighbours.
  static constexpr std::array<char16_t, 2> s_typePunctuationFront = {u'%', u'\u066B'};
  static constexpr std::array<char16_t, 2> s_typePunctuationBack = {u'+', u'-'};
  static constexpr std::array<char16_t, 1> s_typePunctuationEither = {u'#'};
  // Mirrored pairs, each character next to its partner.
  static constexpr std::array<char16_t, 14> s_replacePunctuation = {
      u'\u201C', u'\u201D', u'(', u')', u'\uFF08', u'\uFF09', u'[',
      u']',      u'\u3010', u'\u3011', u'{', u'}', u'\u300A', u'\u300B',
  };

  // Removal marker left where a lam-alef ligature swallowed the alef.
  static constexpr char16_t kRemoved = u'\uFFFF';

  static bool CheckRTL(std::u16string_view text);
  static bool CheckRTL(std::string_view utf8);
  // Whether the first character that is not white space, punctuation or a number is
  // right-to-left; false when there is none.
  static bool CheckFirstRTL(std::u16string_view text);
  static bool CheckFirstRTL(std::string_view utf8);
  // Hebrew, Arabic (not the Arabic-Indic digits U+0660..U+0669), Arabic Supplement, Arabic
  // Extended-A and both presentation-forms blocks.
  static bool IsRTL(char16_t c);

  // isRtl = CheckRTL(text); the fixed line when true, the line unchanged otherwise.
  static std::u16string CheckFixLine(std::u16string_view text, int startIndex, std::u16string_view completeStr,
                                     bool& isRtl);
  // Shapes and reorders one line. startIndex is the line's position in completeStr, the text
  // that s_richLst was scanned from. Only tags lying wholly inside the line are protected.
  static std::u16string FixLine(std::u16string_view text, int startIndex, std::u16string_view completeStr);
  // The same, trying only the pairs of s_richLst at pairIndexes (ascending), which must hold
  // every pair with a tag inside the line. Fix hands each line the pairs with a tag starting
  // in it, so that a text of many lines and many tags does not have each line try every pair.
  static std::u16string FixLine(std::u16string_view text, int startIndex, std::u16string_view completeStr,
                                std::span<const int> pairIndexes);

  // Unicode general categories of one UTF-16 unit (a surrogate half is Cs).
  static bool IsWhiteSpace(char16_t c);
  static bool IsPunctuation(char16_t c);
  static bool IsNumber(char16_t c);
  static bool IsSymbol(char16_t c);

  // Characters that shaping leaves alone: everything but the table's letters and the
  // presentation forms.
  static bool IsIgnoredCharacter(char16_t c);
  // Contextual form tests on the letter copy of a line (letters as isolated forms).
  static bool IsMiddleLetter(std::u16string_view letters, int index);
  static bool IsFinishingLetter(std::u16string_view letters, int index);
  static bool IsLeadingLetter(std::u16string_view letters, int index);

  // Whether the punctuation at index takes the right-to-left side, given whether a
  // left-to-right run is pending.
  static bool IsRTLPunctuation(std::u16string_view text, int index, bool hasLtrRun);
  // Whether the nearest character left (Last) or right (Next) of index that is neither white
  // space nor punctuation is right-to-left; false when there is none.
  static bool IsRTLLastWord(std::u16string_view text, int index);
  static bool IsRTLNextWord(std::u16string_view text, int index);
  // Index in s_replacePunctuation of the mirror partner of c, or -1.
  static int ReplacePunctuation(char16_t c);
  // Appends the pending left-to-right run (collected backwards) to result in reading order.
  static void CheckLtr2Arab(std::u16string& ltrRun, std::u16string& result);

  // Index of the first pair at or after searchStart whose opening or closing tag contains
  // index, moving searchStart to it; -1 for none, an empty list or a negative index.
  static int CheckRichText(int index, const RichText::PairList& richList, int& searchStart);
  static int CheckRichText(int index, const RichText::PairList& richList);

 private:
  // FixLine with the pairs at *pairIndexes, or with all of s_richLst for null.
  static std::u16string ShapeLine(std::u16string_view text, int startIndex, std::u16string_view completeStr,
                                  const std::span<const int>* pairIndexes);
};

}  // namespace Lumora::GameFramework
