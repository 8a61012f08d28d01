/*
 * Stores each supported emoji as one private-use character, so that caret positions and the
 * character limit count it as one; two maps lead from emoji to character and back. SetText and
 * TakeKeyboardText replace the whole text and start the maps afresh, while Append, Insert and
 * AppendEmj add to the present text and maps. ExpandEmoji restores the real emoji, for instance
 * for the touch keyboard, and LayoutText puts in a placeholder for measuring. The two filter
 * components at the end install a static check as a field's onValidateInput.
 */
#include "ui/InputFieldEx.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Utf.h"
#include "engine/ui/Text.h"
#include "ui/TextEx.h"
#include "ui/UIHelper.h"

namespace Lumora::GameFramework {

namespace {

// Either half of a UTF-16 pair: U+1F600 is D83D DE00, and both units fall in this range.
bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

// The emoji and new-line settings must be read before the base assigns the text, because SetText
// consults them while it filters.
void InputFieldEx::Transfer(engine::Serializer& s) {
  s.Field("m_isSupportEmoji", m_isSupportEmoji);
  s.Field("m_removeEmoji", m_removeEmoji);
  s.Field("m_isLimitNewLine", m_isLimitNewLine);
  s.Field("m_limitNewLineNub", m_limitNewLineNub);
  s.Field("m_customKeyboardType", m_customKeyboardType);
  // The base reads the text last, through this field's assignment.
  engine::InputField::Transfer(s);
}

// ---------------------------------------------------------------- emoji map

char16_t InputFieldEx::EmojiChar(std::u16string_view emoji) {
  // Codes are handed out in order: the first emoji gets EMJSTARTCHAR, the third EMJSTARTCHAR + 2,
  // and a repeated emoji gets the code it already has. Entries are not removed one by one, so the
  // map's size always gives the next free code. A result of 0 means the map is full, and callers
  // then leave the emoji out.
  std::u16string key(emoji);
  if (auto it = m_emjDic.find(key); it != m_emjDic.end()) return it->second;
  if (static_cast<int>(m_emjDic.size()) >= kMaxEmoji) return 0;
  const auto c = static_cast<char16_t>(EMJSTARTCHAR + m_emjDic.size());
  m_emjByChar[c] = key;
  m_emjDic.emplace(std::move(key), c);
  return c;
}

std::u16string InputFieldEx::ExpandEmoji(std::u16string_view text) const {
  // One stored character can become several units: "a", a two-unit emoji and "b" are 3 characters
  // in m_Text and 4 here. Indexes into the result are therefore not indexes into m_Text. A
  // private-use character without an entry is copied as it is.
  if (!m_isSupportEmoji || m_emjByChar.empty()) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size() + 8);
  for (char16_t c : text) {
    if (IsPrivateUse(c)) {
      if (auto it = m_emjByChar.find(c); it != m_emjByChar.end()) {
        out += it->second;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

std::string InputFieldEx::GetEmjText() const { return engine::Utf16ToUtf8(GetEmjTextU16()); }

std::u16string InputFieldEx::ConvertEmoji(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size());
  const int n = static_cast<int>(value.size());
  for (int i = 0; i < n;) {
    bool hasPicture = false;
    int length = 0;
    if (TextEx::CheckEmj(value, i, hasPicture, length)) {
      // At least one unit is consumed, so a reported length of 0 cannot stall the loop.
      length = std::max(length, 1);
      // An emoji without a picture, or any emoji while m_removeEmoji is set, is skipped over its
      // full length and leaves nothing behind.
      if (hasPicture && !m_removeEmoji) {
        if (const char16_t c = EmojiChar(value.substr(static_cast<size_t>(i), static_cast<size_t>(length)))) {
          out.push_back(c);
        }
      }
      i += length;
      continue;
    }
    out.push_back(value[static_cast<size_t>(i)]);
    ++i;
  }
  return out;
}

bool InputFieldEx::Storable(char16_t c) const {
  // 0 is how a validator refuses a character. With emoji support, real emoji have already become
  // private-use codes, so a surrogate still here is refused, as is a private-use character that
  // has no emoji behind it.
  if (c == 0) return false;
  if (!m_isSupportEmoji) return true;
  if (IsSurrogate(c)) return false;
  return !IsPrivateUse(c) || m_emjByChar.count(c) != 0;
}

bool InputFieldEx::NewLineRefused(const std::u16string& text) const {
  if (!m_isLimitNewLine || m_limitNewLineNub < 1) return false;
  // The count is taken before the new line is added. With a limit of 2, "a\nb" still accepts one
  // and "a\nb\n" refuses the next. A limit below 1 means no limit.
  return std::count(text.begin(), text.end(), u'\n') >= m_limitNewLineNub;
}

// ---------------------------------------------------------------- assignment

void InputFieldEx::SetText(std::u16string value, bool sendCallback) {
  // The comparison uses the stored form, and an equal value returns before the maps are cleared,
  // so the codes in m_Text stay resolvable.
  if (value == m_Text) return;
  m_emjDic.clear();
  m_emjByChar.clear();
  std::erase(value, u'\0');
  if (lineType() == LineType::SingleLine) {
    std::erase(value, u'\n');
    std::erase(value, u'\t');
  }
  if (m_isSupportEmoji) value = ConvertEmoji(value);
  // onValidateInput takes precedence over the built-in validation. Either one sees the text
  // accepted so far and its length as the position, so its answer can depend on earlier
  // characters.
  const bool validates = static_cast<bool>(onValidateInput) || characterValidation() != CharacterValidation::None;
  std::u16string result;
  result.reserve(value.size());
  for (char16_t c : value) {
    // The limit counts stored characters, so an emoji of several units uses up one place.
    if (m_CharacterLimit > 0 && static_cast<int>(result.size()) >= m_CharacterLimit) break;
    if (validates) {
      c = onValidateInput ? onValidateInput(result, static_cast<int>(result.size()), c)
                          : Validate(result, static_cast<int>(result.size()), c);
    }
    if (!Storable(c)) continue;
    if (c == u'\n' && NewLineRefused(result)) continue;
    result.push_back(c);
  }
  m_Text = std::move(result);
  // The filtered text may be shorter than value; the ClampPos calls below bring both positions
  // back into range.
  if (validates) m_CaretPosition = m_CaretSelectPosition = static_cast<int>(value.size());
  if (m_Keyboard) m_Keyboard->SetText(GetEmjText());
  ClampPos(m_CaretPosition);
  ClampPos(m_CaretSelectPosition);
  // One character more than at the last notification: the handler hears it.
  if (m_OnAddOneChar && m_Text.size() == m_lastText.size() + 1) {
    // The first difference is the added character: from "abd" to "abcd" the loop stops at 2, and
    // the handler gets 'c' and 3, the position just after it. For an addition at the end it stops
    // at the old length, which is a valid index in the longer text.
    size_t at = 0;
    while (at < m_lastText.size() && m_lastText[at] == m_Text[at]) ++at;
    // A local copy is called, so the handler may replace m_OnAddOneChar while it runs.
    const auto handler = m_OnAddOneChar;
    handler(m_Text[at], static_cast<int>(at) + 1);
  }
  if (sendCallback) SendOnValueChanged();
  UpdateLabel();
}

void InputFieldEx::TakeKeyboardText(const std::u16string& keyboardText) {
  // The keyboard delivers full emoji, not stored codes, so the maps are rebuilt together with the
  // text.
  m_emjDic.clear();
  m_emjByChar.clear();
  std::u16string value = m_isSupportEmoji ? ConvertEmoji(keyboardText) : keyboardText;
  m_Text.clear();
  for (char16_t c : value) {
    // Line-end variants are unified first, so that the single-line test and the new-line limit
    // below see them all as '\n'.
    if (c == u'\r' || c == 3) c = u'\n';
    if (lineType() == LineType::SingleLine && (c == u'\n' || c == u'\t')) continue;
    if (onValidateInput) {
      c = onValidateInput(m_Text, static_cast<int>(m_Text.size()), c);
    } else if (characterValidation() != CharacterValidation::None) {
      c = Validate(m_Text, static_cast<int>(m_Text.size()), c);
    }
    if (!Storable(c)) continue;
    if (c == u'\n' && NewLineRefused(m_Text)) continue;
    if (m_CharacterLimit > 0 && static_cast<int>(m_Text.size()) >= m_CharacterLimit) break;
    m_Text.push_back(c);
  }
  if (m_OnAddOneChar && m_Text.size() == m_lastText.size() + 1) {
    size_t at = 0;
    while (at < m_lastText.size() && m_lastText[at] == m_Text[at]) ++at;
    const auto handler = m_OnAddOneChar;
    handler(m_Text[at], static_cast<int>(at) + 1);
  }
}

// ---------------------------------------------------------------- typed text

void InputFieldEx::Append(std::u16string_view input) {
  if (m_ReadOnly) return;
  if (!InPlaceEditing() && !m_ignorePlaceEditing) return;
  const int n = static_cast<int>(input.size());
  for (int i = 0; i < n;) {
    const char16_t c = input[static_cast<size_t>(i)];
    // Control characters other than tab, new line and carriage return are dropped before any
    // validator sees them.
    if (c < u' ' && c != u'\t' && c != u'\n' && c != u'\r') {
      ++i;
      continue;
    }
    if (m_isSupportEmoji) {
      bool hasPicture = false;
      int length = 0;
      if (TextEx::CheckEmj(input, i, hasPicture, length)) {
        length = std::max(length, 1);
        if (hasPicture && !m_removeEmoji) {
          AppendEmj(input.substr(static_cast<size_t>(i), static_cast<size_t>(length)));
        }
        i += length;
        continue;
      }
    }
    // No add event for this path: m_OnAddOneChar stays silent, but Insert still reports a value
    // change for each character it stores.
    Append(c, false);
    ++i;
  }
}

void InputFieldEx::Append(char16_t input, bool triggerAddEvent) {
  // A lone unit cannot form an emoji here; whole emoji enter through AppendEmj.
  if (IsSurrogate(input)) return;
  if (m_ReadOnly || static_cast<int>(m_Text.size()) >= k_MaxTextLength) return;
  if (!InPlaceEditing() && !m_ignorePlaceEditing) return;
  const int pos = std::min(m_CaretPosition, m_CaretSelectPosition);
  // Checks run against the text as it will be once the selection is gone. With a limit of one new
  // line and all of "a\nb" selected, typing a new line is accepted, since the remaining text has
  // none.
  std::u16string without = m_Text;
  if (HasSelection()) {
    without.erase(static_cast<size_t>(pos), static_cast<size_t>(std::abs(m_CaretPosition - m_CaretSelectPosition)));
  }
  if (onValidateInput) {
    input = onValidateInput(without, pos, input);
  } else if (characterValidation() != CharacterValidation::None) {
    input = Validate(without, pos, input);
  }
  if (!Storable(input)) return;
  if (input == u'\n' && NewLineRefused(without)) return;
  Insert(input, triggerAddEvent);
}

void InputFieldEx::Insert(char16_t c, bool triggerAddEvent) {
  if (m_ReadOnly) return;
  DeleteSelection();
  if (m_CharacterLimit > 0 && static_cast<int>(m_Text.size()) >= m_CharacterLimit) return;
  m_Text.insert(m_Text.begin() + m_CaretPosition, c);
  m_CaretSelectPosition = m_CaretPosition = m_CaretPosition + 1;
  // The remembered position for unfocused emoji input moves along with the inserted character.
  if (!isFocused()) m_notAllowPosition += 1;
  if (m_Keyboard) m_Keyboard->SetText(GetEmjText());
  if (triggerAddEvent && m_OnAddOneChar) {
    const auto handler = m_OnAddOneChar;
    handler(c, caretPosition());
  }
  SendOnValueChanged();
}

void InputFieldEx::AppendEmj(std::u16string_view emoji) {
  if (m_ReadOnly || static_cast<int>(m_Text.size()) >= k_MaxTextLength) return;
  // A validator (an emoji filter) may refuse the emoji: it sees each of its units.
  if (onValidateInput) {
    for (char16_t unit : emoji) {
      if (onValidateInput(m_Text, m_CaretPosition, unit) == 0) return;
    }
  }
  DeleteSelection();
  if (m_CharacterLimit > 0 && static_cast<int>(m_Text.size()) >= m_CharacterLimit) return;
  const char16_t c = EmojiChar(emoji);
  if (c == 0) return;
  if (isFocused()) {
    m_Text.insert(m_Text.begin() + m_CaretPosition, c);
    m_CaretSelectPosition = m_CaretPosition = m_CaretPosition + 1;
  } else {
    // Without focus the emoji goes to the remembered position. It is clamped because the text may
    // have become shorter since it was recorded.
    const int pos = std::clamp(m_notAllowPosition, 0, static_cast<int>(m_Text.size()));
    m_Text.insert(m_Text.begin() + pos, c);
    m_notAllowPosition = pos + 1;
    m_CaretSelectPosition = m_CaretPosition = pos + 1;
  }
  if (m_Keyboard) m_Keyboard->SetText(GetEmjText());
  SendOnValueChanged();
}

void InputFieldEx::InsertStr(const std::string& str) {
  // Lets both Append overloads pass their in-place editing test. The flag is reset on an exception
  // too, or later input would keep bypassing that test.
  m_ignorePlaceEditing = true;
  try {
    Append(std::u16string_view(engine::Utf8ToUtf16(str)));
  } catch (...) {
    m_ignorePlaceEditing = false;
    throw;
  }
  m_ignorePlaceEditing = false;
  UpdateLabel();
}

void InputFieldEx::InsertStr(int index, const std::string& str) {
  SetCaretPosition(index);
  InsertStr(str);
}

void InputFieldEx::InsertEmj(const std::string& str) {
  // The converted string is entered as one map entry and one stored character; it is not scanned
  // for several emoji.
  const std::u16string emoji = TextEx::GetConvertedString(str);
  AppendEmj(emoji);
  UpdateLabel();
}

void InputFieldEx::MoveTextEnd(bool shift) {
  m_isMoveEnd = true;
  engine::InputField::MoveTextEnd(shift);
  if (!shift) m_notAllowPosition = static_cast<int>(m_Text.size());
  m_isMoveEnd = false;
}

void InputFieldEx::SendOnValueChanged() {
  // Recorded before the event, so a handler that assigns new text has it compared with the text
  // just reported.
  m_lastText = m_Text;
  onValueChanged().Invoke(text());
  UpdateLabel();
}

void InputFieldEx::OnEndEditing() {
  // Records where AppendEmj inserts once focus is gone, preferring the touch keyboard's selection
  // when it reports one.
  if (m_Keyboard && m_Keyboard->selection().start >= 0) {
    m_notAllowPosition = m_Keyboard->selection().start;
  } else {
    m_notAllowPosition = std::min(m_CaretPosition, m_CaretSelectPosition);
  }
}

engine::TouchScreenKeyboard::Options InputFieldEx::KeyboardOptions() const {
  engine::TouchScreenKeyboard::Options o = engine::InputField::KeyboardOptions();
  o.customKind = static_cast<int>(m_customKeyboardType);
  return o;
}

// ---------------------------------------------------------------- label

float InputFieldEx::MeasuredCharWidth(char16_t c, float measured) const {
  return m_isSupportEmoji && IsPrivateUse(c) && m_emjByChar.count(c) ? m_spaceWidth : measured;
}

std::u16string InputFieldEx::LayoutText(std::u16string_view part) const {
  std::u16string out(part);
  if (!m_isSupportEmoji) return out;
  // Replaces one character by one, so the length stays the same and layout indexes remain valid
  // for m_Text.
  for (char16_t& c : out) {
    if (IsPrivateUse(c) && m_emjByChar.count(c)) c = TextEx::EMJSPACE;
  }
  return out;
}

void InputFieldEx::UpdateLabel() {
  if (m_Text.empty()) {
    // With no text left no code is in use, so numbering can start again at EMJSTARTCHAR.
    m_emjDic.clear();
    m_emjByChar.clear();
  }
  engine::Text* label = textComponent();
  if (m_spaceWidth == 0.0f && label && label->font() && label->rectTransform()) {
    // The emoji placeholder's width, measured once.
    const engine::Rect r = label->rectTransform()->rect();
    engine::TextGenerationSettings settings = label->GetGenerationSettings(engine::Vector2(r.width, r.height));
    // Overflow keeps a narrow label from wrapping the measurement; dividing by pixelsPerUnit turns
    // the result into the label's own units.
    settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    const std::u16string space(1, TextEx::EMJSPACE);
    m_spaceWidth = label->cachedTextGeneratorForLayout().GetPreferredWidth(space, settings) / label->pixelsPerUnit();
  }
  engine::InputField::UpdateLabel();
}

// ---------------------------------------------------------------- filters

char16_t InputFieldExEmojiFilter::Validate(const std::u16string&, int, char16_t addedChar) {
  // Judges one UTF-16 unit at a time; AppendEmj drops the whole emoji if any of its units is
  // refused.
  return UIHelper::isEmojiCharacter(addedChar) ? u'\0' : addedChar;
}

void InputFieldExEmojiFilter::Awake() {
  engine::Behaviour::Awake();
  // Replaces any validator set earlier, and the field's characterValidation is then no longer
  // consulted.
  if (auto* field = GetComponent<InputFieldEx>()) field->onValidateInput = &InputFieldExEmojiFilter::Validate;
}

char16_t InputFieldEmojiFilter::Validate(const std::u16string&, int, char16_t addedChar) {
  return UIHelper::isEmojiCharacter(addedChar) ? u'\0' : addedChar;
}

void InputFieldEmojiFilter::Awake() {
  engine::Behaviour::Awake();
  if (auto* field = GetComponent<engine::InputField>()) field->onValidateInput = &InputFieldEmojiFilter::Validate;
}

}  // namespace Lumora::GameFramework
