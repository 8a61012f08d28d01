/*
 * Provides text helpers for emoji filtering, width measurement, shortening to a text's width and
 * wrapping of matches in rich-text tags. Filtering and measuring work on UTF-16 units, and the
 * UTF-8 overloads convert and pass on. ClampText estimates from a random sample how much to cut
 * and then corrects the cut with real measurements. The tag helpers share one replace routine and
 * return new strings without changing the text component.
 */
#include "ui/UIHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Random.h"
#include "engine/Utf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGenerator.h"
#include "ui/TextEx.h"

namespace Lumora::GameFramework {

namespace {

std::optional<std::string> ReplaceAll(const std::string& src, const std::string& txt, const std::string& color,
                                      const std::string& with) {
  // An empty txt would match at each position without advancing, so the loop below would never
  // end. No value tells the caller that nothing was replaced.
  if (txt.empty() || color.empty() || src.find(txt) == std::string::npos) return std::nullopt;
  std::string out;
  out.reserve(src.size() + with.size() * 2);
  size_t pos = 0;
  while (true) {
    const size_t hit = src.find(txt, pos);
    if (hit == std::string::npos) break;
    out.append(src, pos, hit - pos);
    out += with;
    // Continues behind the match in the source, so inserted text is not searched again, although
    // the replacement contains txt itself.
    pos = hit + txt.size();
  }
  out.append(src, pos, std::string::npos);
  return out;
}

// Takes over the font and its size; fontStyle keeps the default of Style. Without a text the
// default style is returned.
UIHelper::Style StyleOf(const TextEx* text) {
  UIHelper::Style style;
  if (text) {
    style.font = text->font();
    style.fontSize = text->fontSize();
  }
  return style;
}

}  // namespace

// Works on single UTF-16 units. Both halves of a surrogate pair fall in the 0xD800 to 0xDFFF
// range, so any character stored as a pair is filtered out whole.
bool UIHelper::isEmojiCharacter(int c) {
  if (c < 0xA9) return false;  // most text: nothing below the first emoji unit
  switch (c) {
    case 0xA9: case 0xAE: case 0x203C: case 0x2049: case 0x303D: case 0x25B6: case 0x25C0: case 0x3030:
      return true;
    default: break;
  }
  static constexpr int kRanges[][2] = {
      {0x2600, 0x27BF}, {0x2194, 0x2199}, {0x21A9, 0x21AA}, {0x25AA, 0x25AB}, {0x25FB, 0x25FE},
      {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2065, 0x206F}, {0x2100, 0x2115}, {0x2117, 0x214F},
      {0x2300, 0x23FF}, {0x2B00, 0x2BFF}, {0x2900, 0x297F}, {0x3200, 0x32FF}, {0xD800, 0xDFFF},
      {0xE000, 0xF8FF}, {0xFE00, 0xFE0F},
  };
  for (const auto& r : kRanges) {
    if (IsIn(c, r[0], r[1])) return true;
  }
  // Reached with full code points only, as a char16_t cannot exceed 0xFFFF.
  return c > 0xFFFF;
}

bool UIHelper::HasEmojiCharacter(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return isEmojiCharacter(c); });
}

std::u16string UIHelper::FormatStringNoEmoji(std::u16string_view str) {
  std::u16string out;
  out.reserve(str.size());
  for (char16_t c : str) {
    if (!isEmojiCharacter(c)) out.push_back(c);
  }
  return out;
}

std::string UIHelper::FormatStringNoEmoji(const std::string& str) {
  return engine::Utf16ToUtf8(FormatStringNoEmoji(engine::Utf8ToUtf16(str)));
}

float UIHelper::GetWidth(std::u16string_view text, const Style* style) {
  if (text.empty() || !style || !style->font) return 0.0f;
  engine::TextGenerationSettings s;
  s.font = style->font;
  s.fontSize = style->fontSize;
  s.fontStyle = style->fontStyle;
  // Tags are measured as ordinary characters, so marked-up text comes out wider than it is
  // displayed.
  s.richText = false;
  engine::TextGenerator gen;
  return gen.GetPreferredWidth(text, s);
}

float UIHelper::GetWidth(const std::string& text, const Style* style) {
  // The converted string is a temporary that lives until this call returns; keeping the view any
  // longer would leave it dangling.
  return GetWidth(std::u16string_view(engine::Utf8ToUtf16(text)), style);
}

// Averages ten randomly picked units, so two calls on the same text may differ. ClampText uses it
// just as a first guess.
float UIHelper::GetUnitWidth(std::u16string_view text, const Style* style) {
  if (text.empty()) return 0.0f;
  std::u16string sample;
  for (int k = 0; k < 10; ++k) sample.push_back(text[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(text.size())))]);
  return GetWidth(sample, style) / 10.0f;
}

float UIHelper::GetUnitWidth(const std::string& text, const Style* style) {
  return GetUnitWidth(std::u16string_view(engine::Utf8ToUtf16(text)), style);
}

// Returns the input unchanged if it fits into the rect's width less 10. Without a text the
// available width is -10 and the result is the suffix alone.
std::string UIHelper::ClampText(const TextEx* text, const std::string& txt8, bool IsRTL, const std::string& suffix8) {
  const Style style = StyleOf(text);
  const engine::RectTransform* rt = text ? text->rectTransform() : nullptr;
  float available = (rt ? rt->sizeDelta().x : 0.0f) - 10.0f;
  const std::u16string txt = engine::Utf8ToUtf16(txt8);
  const float full = GetWidth(txt, &style);
  if (full <= available) return txt8;
  available -= GetWidth(suffix8, &style);
  // With 90 left after the suffix, a full width of 200 and a unit of 10, the first guess removes
  // 11 units.
  const float unit = GetUnitWidth(txt, &style);
  // A zero-wide sample gives no bound: n is at most the text's length.
  const double wanted = unit > 0.0f ? std::trunc((full - available) / unit) : std::numeric_limits<double>::infinity();
  // The comparison comes before the cast, because converting infinity to size_t is undefined.
  const size_t n = wanted >= static_cast<double>(txt.size()) ? txt.size() : static_cast<size_t>(std::max(0.0, wanted));
  const auto width = [&](const std::u16string& s) { return GetWidth(s, &style); };

  std::u16string rest;
  if (!IsRTL) {
    rest = txt.substr(0, txt.size() - n);
    const std::u16string removed = txt.substr(txt.size() - n);
    const float w = width(rest);
    if (w > available) {
      while (!rest.empty() && width(rest) > available) rest.pop_back();
    } else if (w < available) {
      size_t k = 0;
      while (k < removed.size() && width(rest) < available) rest.push_back(removed[k++]);
      // The loop stops on reaching the limit or running out of units, so the last one added is
      // taken back. An exact fit in the branch below gives up a unit as well.
      if (k > 0) rest.pop_back();
    } else if (!rest.empty()) {
      rest.pop_back();
    }
    return engine::Utf16ToUtf8(rest) + suffix8;
  }
  // Right-to-left text is cut at the start of the string, and the suffix goes in front.
  rest = txt.substr(n);
  const std::u16string removed = txt.substr(0, n);
  const float w = width(rest);
  if (w > available) {
    while (!rest.empty() && width(rest) > available) rest.erase(0, 1);
  } else if (n > 0 && w < available) {
    size_t remaining = removed.size();
    while (remaining >= 2 && width(rest) < available) rest.insert(rest.begin(), removed[--remaining]);
    if (!rest.empty()) rest.erase(0, 1);
  }
  return suffix8 + engine::Utf16ToUtf8(rest);
}

// The colour goes into the tag as given, unchecked. Each occurrence is wrapped, and running it
// again on its own result nests the tags.
std::optional<std::string> UIHelper::SetColor(const std::string& srcText, const std::string& txt,
                                              const std::string& color) {
  return ReplaceAll(srcText, txt, color, "<color=" + color + ">" + txt + "</color>");
}

std::optional<std::string> UIHelper::SetColor(const TextEx* text, const std::string& txt, const std::string& color) {
  if (!text) return std::nullopt;
  return SetColor(text->text(), txt, color);
}

std::optional<std::string> UIHelper::SetLink(const TextEx* text, const std::string& txt, const std::string& color,
                                             const std::string& herf) {
  if (!text) return std::nullopt;
  // A single space separates herf from the coloured text inside the link tag.
  return ReplaceAll(text->text(), txt, color, "<hyl>" + herf + " <color=" + color + ">" + txt + "</color></hyl>");
}

}  // namespace Lumora::GameFramework
