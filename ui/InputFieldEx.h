// InputFieldEx: the input field the scripts use. On top of the engine field:
// emoji held in the text as single private-use characters from U+E000 (so
// the caret, selection and deletion take one emoji as one character; the
// numbering restarts whenever the text is assigned or the label finds it
// empty), a switch that drops emoji instead, a limit on line feeds, an event
// per added character, insertion by the scripts also while not editing, and
// the chat keyboard kind. Wherever the text leaves the control (label,
// on-screen keyboard, scripts) GetEmjText puts the emoji back. Main thread.
//
// InputFieldExEmojiFilter and InputFieldEmojiFilter refuse emoji characters
// as they are typed, for this field and for the engine's plain one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/NativeHelper.h"
#include "engine/ui/InputField.h"

namespace Lumora::GameFramework {

class InputFieldEx : public engine::InputField {
 public:
  using OnAddCharEvent = std::function<void(char16_t ch, int charIndex)>;

  static constexpr char16_t EMJSTARTCHAR = 0xE000;
  // The private-use block ends there: more different emoji than it holds are dropped.
  static constexpr int kMaxEmoji = 0xF8FF - 0xE000 + 1;
  static constexpr float kHScrollSpeed = 0.05f;
  static constexpr float kVScrollSpeed = 0.1f;

  InputFieldEx() = default;
  std::string TypeName() const override { return "InputFieldEx"; }
  void Transfer(engine::Serializer& s) override;

  using engine::InputField::SetText;

  // The text with every private-use character replaced by its emoji (UTF-8).
  std::string GetEmjText() const;
  std::u16string GetEmjTextU16() const { return ExpandEmoji(m_Text); }
  // Inserts str at the caret as typed text, also while not editing.
  void InsertStr(const std::string& str);
  void InsertStr(int index, const std::string& str);
  // str: code points in hexadecimal joined by "_"; throws std::invalid_argument when not hexadecimal.
  void InsertEmj(const std::string& str);
  void MoveTextEnd(bool shift) override;

  OnAddCharEvent& onAddOneChar() { return m_OnAddOneChar; }
  void SetOnAddOneChar(OnAddCharEvent handler) { m_OnAddOneChar = std::move(handler); }
  CustomKeyboardType customKeyboardType() const { return m_customKeyboardType; }
  void SetCustomKeyboardType(CustomKeyboardType type) { m_customKeyboardType = type; }

  // One character, as a hardware key sends it (triggerAddEvent) or as typed text does.
  void Append(char16_t input, bool triggerAddEvent);
  void AppendEmj(std::u16string_view emoji);

  const std::unordered_map<std::u16string, char16_t>& emjDic() const { return m_emjDic; }
  int notAllowPosition() const { return m_notAllowPosition; }
  float spaceWidth() const { return m_spaceWidth; }

  CustomKeyboardType m_customKeyboardType = CustomKeyboardType::Default;
  bool m_isSupportEmoji = false;
  bool m_removeEmoji = false;
  int m_notAllowPosition = 0;
  bool m_isLimitNewLine = false;
  int m_limitNewLineNub = 10;
  bool m_isMoveEnd = false;
  std::u16string m_lastText;
  bool m_ignorePlaceEditing = false;

 protected:
  void SetText(std::u16string value, bool sendCallback) override;
  void Append(std::u16string_view input) override;
  void Append(char16_t input) override { Append(input, false); }
  void Insert(char16_t c) override { Insert(c, false); }
  void KeyTyped(char16_t c) override { Append(c, true); }
  void SendOnValueChanged() override;
  void OnEndEditing() override;
  void TakeKeyboardText(const std::u16string& keyboardText) override;
  std::string KeyboardText() const override { return GetEmjText(); }
  engine::TouchScreenKeyboard::Options KeyboardOptions() const override;
  std::u16string DisplayText(std::u16string_view part) const override { return ExpandEmoji(part); }
  float MeasuredCharWidth(char16_t c, float measured) const override;
  // Each held emoji stands as the text control's placeholder, as the label draws it.
  std::u16string LayoutText(std::u16string_view part) const override;
  void UpdateLabel() override;

 private:
  void Insert(char16_t c, bool triggerAddEvent);
  std::u16string ExpandEmoji(std::u16string_view text) const;
  // The emoji's character, made when new; 0 when the block is full.
  char16_t EmojiChar(std::u16string_view emoji);
  // Emoji to their characters (or dropped), as assignments and the keyboard do.
  std::u16string ConvertEmoji(std::u16string_view value);
  bool IsPrivateUse(char16_t c) const { return c >= EMJSTARTCHAR && c <= 0xF8FF; }
  // A character the text may hold (with emoji on: no surrogate, no unknown private-use one).
  bool Storable(char16_t c) const;
  bool NewLineRefused(const std::u16string& text) const;

  std::unordered_map<std::u16string, char16_t> m_emjDic;
  std::unordered_map<char16_t, std::u16string> m_emjByChar;
  float m_spaceWidth = 0.0f;
  OnAddCharEvent m_OnAddOneChar;
};

// Refuses emoji characters typed into the InputFieldEx on its object.
class InputFieldExEmojiFilter : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "InputFieldExEmojiFilter"; }
  static char16_t Validate(const std::u16string& text, int charIndex, char16_t addedChar);

 protected:
  void Awake() override;
};

// The same for the engine's plain input field.
class InputFieldEmojiFilter : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "InputFieldEmojiFilter"; }
  static char16_t Validate(const std::u16string& text, int charIndex, char16_t addedChar);

 protected:
  void Awake() override;
};

}  // namespace Lumora::GameFramework
