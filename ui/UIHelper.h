// UIHelper: static text helpers for the scripts and the text controls:
// which UTF-16 units are emoji, stripping them, shortening a text to its
// control's width, and wrapping words in colour or link markup.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Font.h"

namespace Lumora::GameFramework {

class TextEx;

class UIHelper {
 public:
  // A plain one-line text style to measure with.
  struct Style {
    engine::Font* font = nullptr;
    int fontSize = 14;
    engine::FontStyle fontStyle = engine::FontStyle::Normal;
  };

  // One UTF-16 unit (or a code point above the basic plane): the emoji
  // ranges, every surrogate included; U+2001 is not one.
  static bool isEmojiCharacter(int codePoint);
  static bool IsIn(int codePoint, int min, int max) { return min <= codePoint && codePoint <= max; }
  static bool HasEmojiCharacter(std::u16string_view text);
  // Every unit that is not an emoji character.
  static std::string FormatStringNoEmoji(const std::string& str);
  static std::u16string FormatStringNoEmoji(std::u16string_view str);

  // txt when it fits the control's width less 10, else a part of it cut to
  // fit with the suffix after it (before it, right to left). Widths are one
  // line at the control's font size; the unit width comes from a sample of
  // 10 characters drawn with the engine's random source.
  static std::string ClampText(const TextEx* text, const std::string& txt, bool IsRTL, const std::string& suffix);
  // One line's width; 0 for an empty text or no style.
  static float GetWidth(std::u16string_view text, const Style* style);
  static float GetWidth(const std::string& text, const Style* style);
  static float GetUnitWidth(std::u16string_view text, const Style* style);
  static float GetUnitWidth(const std::string& text, const Style* style);

  // Each occurrence of txt wrapped in "<color=…>…</color>"; nothing when txt
  // or color is empty or the text does not hold txt. The control is not changed.
  static std::optional<std::string> SetColor(const TextEx* text, const std::string& txt, const std::string& color);
  static std::optional<std::string> SetColor(const std::string& srcText, const std::string& txt,
                                             const std::string& color);
  // Each occurrence as "<hyl>herf <color=…>txt</color></hyl>".
  static std::optional<std::string> SetLink(const TextEx* text, const std::string& txt, const std::string& color,
                                            const std::string& herf);
};

}  // namespace Lumora::GameFramework
