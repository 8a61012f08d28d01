/*
 * Keeps an editable UTF-16 string with a caret and a selection, and shows the part of it that fits
 * in a Text label. Edits come from keys and typed text, from pointer presses and drags that place
 * the caret, or from an on-screen keyboard polled in LateUpdate. Edits report through
 * SendOnValueChanged, whose UpdateLabel picks the visible window, fills the label and rebuilds the
 * caret mesh. Positions are unit indices into m_Text: m_CaretPosition is the fixed end of a
 * selection, m_CaretSelectPosition the moving one, and equal values mean a plain caret. Events
 * request activation and LateUpdate carries it out; DeactivateInputField ends it.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/GUIUtility.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/Utf.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

namespace {

// UTF-16 writes a character above U+FFFF as a high surrogate followed by a low one. Caret steps
// and single deletions use these tests so that they do not stop between the two halves.
bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// ASCII only, so the validators built on it refuse accented and non-Latin letters.
bool IsAsciiLetter(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
// Units that join the one before them into one emoji as keyboards send it.
bool Joins(char16_t c) { return IsSurrogate(c) || c == 0x200D || c == 0xFE0F || c == 0xFE0E || c == 0x20E3; }

// Command counts as Control, so the shortcuts work with either key.
bool Ctrl() {
  return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl) ||
         Input::GetKey(KeyCode::LeftCommand) || Input::GetKey(KeyCode::RightCommand);
}
bool Shift() { return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift); }

}  // namespace

std::u16string InputField::Utf8Text(std::string_view v) { return Utf8ToUtf16(v); }

// The rules are transferred before the text because SetText applies them: a loaded string is
// filtered by the line type, validation and limit loaded with it. When saving, the value comes
// back unchanged and SetText is not called. Loading sends no value-changed callback.
void InputField::Transfer(Serializer& s) {
  Selectable::Transfer(s);
  s.Field("textComponent", m_TextComponent);
  s.Field("placeholder", m_Placeholder);
  s.Field("contentType", m_ContentType);
  s.Field("lineType", m_LineType);
  s.Field("inputType", m_InputType);
  s.Field("characterValidation", m_CharacterValidation);
  s.Field("keyboardType", m_KeyboardType);
  s.Field("characterLimit", m_CharacterLimit);
  s.Field("readOnly", m_ReadOnly);
  s.Field("shouldActivateOnSelect", m_ShouldActivateOnSelect);
  s.Field("caretBlinkRate", m_CaretBlinkRate);
  s.Field("caretWidth", m_CaretWidth);
  s.Field("caretColor", m_CaretColor);
  s.Field("selectionColor", m_SelectionColor);
  // UpdateCaretMesh adds the width to the caret's x, so a loaded 0 or negative width would give a
  // caret with no area.
  if (m_CaretWidth < 1) m_CaretWidth = 1;
  std::string value = text();
  s.Field("text", value);
  if (Utf8Text(value) != m_Text) SetText(Utf8Text(value), false);
  if (m_CharacterLimit < 0) m_CharacterLimit = 0;
}

std::string InputField::text() const { return Utf16ToUtf8(m_Text); }

void InputField::SetTextComponent(Text* text) {
  m_TextComponent = text;
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  m_Placeholder = placeholder;
  UpdateLabel();
}

// A content type is a preset that overwrites the separate settings. Standard and Autocorrected
// leave the line type as it is, the other presets force a single line, and Custom changes nothing,
// so the settings in force stay. Text already entered is not validated again here.
void InputField::SetContentType(ContentType type) {
  m_ContentType = type;
  switch (type) {
    case ContentType::Standard:
      m_InputType = InputType::Standard;
      m_KeyboardType = TouchScreenKeyboardType::Default;
      m_CharacterValidation = CharacterValidation::None;
      break;
    case ContentType::Autocorrected:
      m_InputType = InputType::AutoCorrect;
      m_KeyboardType = TouchScreenKeyboardType::Default;
      m_CharacterValidation = CharacterValidation::None;
      break;
    case ContentType::IntegerNumber:
      m_LineType = LineType::SingleLine;
      m_InputType = InputType::Standard;
      m_KeyboardType = TouchScreenKeyboardType::NumberPad;
      m_CharacterValidation = CharacterValidation::Integer;
      break;
    case ContentType::DecimalNumber:
      m_LineType = LineType::SingleLine;
      m_InputType = InputType::Standard;
      m_KeyboardType = TouchScreenKeyboardType::NumbersAndPunctuation;
      m_CharacterValidation = CharacterValidation::Decimal;
      break;
    case ContentType::Alphanumeric:
      m_LineType = LineType::SingleLine;
      m_InputType = InputType::Standard;
      m_KeyboardType = TouchScreenKeyboardType::ASCIICapable;
      m_CharacterValidation = CharacterValidation::Alphanumeric;
      break;
    case ContentType::Name:
      m_LineType = LineType::SingleLine;
      m_InputType = InputType::Standard;
      m_KeyboardType = TouchScreenKeyboardType::NamePhonePad;
      m_CharacterValidation = CharacterValidation::Name;
      break;
    case ContentType::EmailAddress:
      m_LineType = LineType::SingleLine;
      m_InputType = InputType::Standard;
      m_KeyboardType = TouchScreenKeyboardType::EmailAddress;
      m_CharacterValidation = CharacterValidation::EmailAddress;
      break;
    case ContentType::Password:
      m_LineType = LineType::SingleLine;
      m_InputType = InputType::Password;
      m_KeyboardType = TouchScreenKeyboardType::Default;
      m_CharacterValidation = CharacterValidation::None;
      break;
    case ContentType::Pin:
      m_LineType = LineType::SingleLine;
      m_InputType = InputType::Password;
      m_KeyboardType = TouchScreenKeyboardType::NumberPad;
      m_CharacterValidation = CharacterValidation::Integer;
      break;
    case ContentType::Custom:
      break;
  }
  UpdateLabel();
}

void InputField::SetLineType(LineType type) {
  m_LineType = type;
  // Only Standard and Autocorrected go with several lines; any other preset implies a single line,
  // so the field becomes Custom while its validation and keyboard settings stay.
  if (type != LineType::SingleLine && m_ContentType != ContentType::Standard &&
      m_ContentType != ContentType::Autocorrected) {
    m_ContentType = ContentType::Custom;
  }
}

// 0 means no limit, and a negative limit becomes 0. Text that is too long is cut from its end
// through SetText, which reports the change: with "abcdef" and a limit of 4, "abcd" remains.
void InputField::SetCharacterLimit(int limit) {
  m_CharacterLimit = std::max(0, limit);
  if (m_CharacterLimit > 0 && static_cast<int>(m_Text.size()) > m_CharacterLimit) {
    SetText(m_Text.substr(0, static_cast<size_t>(m_CharacterLimit)), true);
  }
}

void InputField::SetAsteriskChar(char16_t c) {
  m_AsteriskChar = c;
  UpdateLabel();
}

// ---------------------------------------------------------------- caret

void InputField::SetCaretBlinkRate(float rate) {
  // A rate of 0 or below gives a steady caret in UpdateCaretMesh. NaN is turned into 0 so that the
  // stored rate can be compared and divided by.
  m_CaretBlinkRate = std::isnan(rate) ? 0.0f : rate;
  ResetBlink();
  UpdateCaretMesh();
}

void InputField::SetCaretWidth(int width) {
  m_CaretWidth = std::max(width, 1);
  UpdateCaretMesh();
}

void InputField::SetCaretColor(const Color& color) {
  m_CaretColor = color;
  UpdateCaretMesh();
}

void InputField::SetSelectionColor(const Color& color) {
  m_SelectionColor = color;
  UpdateCaretMesh();
}

void InputField::ClampPos(int& pos) const { pos = std::clamp(pos, 0, static_cast<int>(m_Text.size())); }

// Text still being composed by an input method is shown at the caret but is not in m_Text, so this
// can exceed the length of the text. Do not use it as an index into m_Text.
int InputField::caretPosition() const {
  return m_CaretSelectPosition + static_cast<int>(Input::compositionString().size());
}

void InputField::SetCaretPosition(int pos) {
  ClampPos(pos);
  m_CaretPosition = m_CaretSelectPosition = pos;
  UpdateLabel();
}

// Moves just the fixed end, so the selection grows or shrinks while the caret's moving end stays.
void InputField::SetSelectionAnchorPosition(int pos) {
  ClampPos(pos);
  m_CaretPosition = pos;
  UpdateLabel();
}

void InputField::SetSelectionFocusPosition(int pos) {
  ClampPos(pos);
  m_CaretSelectPosition = pos;
  UpdateLabel();
}

// The focus may lie before the anchor when selecting backwards, hence the ordering of the two
// ends. With the anchor at 5 and the focus at 2, units 2 to 4 are returned.
std::u16string InputField::SelectedText() const {
  if (!HasSelection()) return {};
  const int a = std::min(m_CaretPosition, m_CaretSelectPosition);
  const int b = std::max(m_CaretPosition, m_CaretSelectPosition);
  return m_Text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

void InputField::MoveTextStart(bool shift) {
  m_CaretSelectPosition = 0;
  if (!shift) m_CaretPosition = 0;
  UpdateLabel();
}

void InputField::MoveTextEnd(bool shift) {
  m_CaretSelectPosition = static_cast<int>(m_Text.size());
  if (!shift) m_CaretPosition = m_CaretSelectPosition;
  UpdateLabel();
}

void InputField::SelectAll() {
  m_CaretPosition = 0;
  m_CaretSelectPosition = static_cast<int>(m_Text.size());
  UpdateLabel();
}

// Without shift an existing selection collapses to its left end instead of moving, even with ctrl.
// With ctrl, blanks are skipped first and then the word: in "ab cd " from 6 the caret lands on 3.
// The label is not refreshed here; callers do that after their moves.
void InputField::MoveLeft(bool shift, bool ctrl) {
  if (HasSelection() && !shift) {
    m_CaretPosition = m_CaretSelectPosition = std::min(m_CaretPosition, m_CaretSelectPosition);
    return;
  }
  int pos = m_CaretSelectPosition;
  if (ctrl) {
    // To the start of the word before.
    while (pos > 0 && m_Text[pos - 1] == u' ') --pos;
    while (pos > 0 && m_Text[pos - 1] != u' ') --pos;
  } else if (pos > 0) {
    --pos;
    // One step has landed between the halves of a surrogate pair, so a second one takes the caret
    // in front of the character.
    if (pos > 0 && IsLowSurrogate(m_Text[pos]) && IsHighSurrogate(m_Text[pos - 1])) --pos;
  }
  m_CaretSelectPosition = pos;
  if (!shift) m_CaretPosition = pos;
}

// The mirror of MoveLeft, except that ctrl skips the rest of the word first and then the blanks,
// ending at the start of the next word: in "ab cd" from 0 it lands on 3.
void InputField::MoveRight(bool shift, bool ctrl) {
  if (HasSelection() && !shift) {
    m_CaretPosition = m_CaretSelectPosition = std::max(m_CaretPosition, m_CaretSelectPosition);
    return;
  }
  const int n = static_cast<int>(m_Text.size());
  int pos = m_CaretSelectPosition;
  if (ctrl) {
    while (pos < n && m_Text[pos] != u' ') ++pos;
    while (pos < n && m_Text[pos] == u' ') ++pos;
  } else if (pos < n) {
    ++pos;
    if (pos < n && IsLowSurrogate(m_Text[pos]) && IsHighSurrogate(m_Text[pos - 1])) ++pos;
  }
  m_CaretSelectPosition = pos;
  if (!shift) m_CaretPosition = pos;
}

// Lines are those split by line feeds, not the ones the label wraps. In "abc\nde" from 5, the line
// starts at 4 and the column is 1, so up gives 1; from 2, down aims at 6, the end of "de". On the
// first line up goes to the start of the text, on the last line down goes to its end.
void InputField::MoveUpDown(bool shift, bool up) {
  const int n = static_cast<int>(m_Text.size());
  int pos = m_CaretSelectPosition;
  if (!multiLine()) {
    pos = up ? 0 : n;
  } else {
    // The same column on the line before or after, counted between line feeds.
    const size_t lineStart = pos == 0 ? 0 : m_Text.rfind(u'\n', static_cast<size_t>(pos - 1));
    // Position 0 is handled apart because pos - 1 would turn into the largest size_t and make
    // rfind search the whole text.
    const int start = lineStart == std::u16string::npos || pos == 0 ? 0 : static_cast<int>(lineStart) + 1;
    const int column = pos - start;
    if (up) {
      if (start == 0) {
        pos = 0;
      } else {
        // start - 1 is the line feed that ends the previous line, so the search for the one before
        // it begins at start - 2. When start is 1 the previous line is empty and there is nothing
        // to search.
        const size_t prev = start >= 2 ? m_Text.rfind(u'\n', static_cast<size_t>(start - 2)) : std::u16string::npos;
        const int prevStart = prev == std::u16string::npos ? 0 : static_cast<int>(prev) + 1;
        // A shorter previous line stops the caret at its end, just before its line feed.
        pos = std::min(prevStart + column, start - 1);
      }
    } else {
      const size_t next = m_Text.find(u'\n', static_cast<size_t>(pos));
      if (next == std::u16string::npos) {
        pos = n;
      } else {
        const int nextStart = static_cast<int>(next) + 1;
        const size_t after = m_Text.find(u'\n', static_cast<size_t>(nextStart));
        const int nextEnd = after == std::u16string::npos ? n : static_cast<int>(after);
        pos = std::min(nextStart + column, nextEnd);
      }
    }
  }
  m_CaretSelectPosition = pos;
  if (!shift) m_CaretPosition = pos;
}

// ---------------------------------------------------------------- editing

bool InputField::DeleteSelection() {
  if (!HasSelection()) return false;
  const int a = std::min(m_CaretPosition, m_CaretSelectPosition);
  const int b = std::max(m_CaretPosition, m_CaretSelectPosition);
  m_Text.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
  m_CaretPosition = m_CaretSelectPosition = a;
  return true;
}

// A selection is removed as a whole; otherwise the character before the caret goes, two units for
// a surrogate pair. At the start of the text nothing happens and no change is sent.
void InputField::Backspace() {
  if (m_ReadOnly) return;
  if (!DeleteSelection()) {
    int pos = m_CaretSelectPosition;
    if (pos <= 0) return;
    int count = 1;
    if (pos >= 2 && IsLowSurrogate(m_Text[pos - 1]) && IsHighSurrogate(m_Text[pos - 2])) count = 2;
    m_Text.erase(static_cast<size_t>(pos - count), static_cast<size_t>(count));
    m_CaretPosition = m_CaretSelectPosition = pos - count;
  }
  UpdateTouchKeyboardFromEditChanges();
  SendOnValueChanged();
}

// Deletes after the caret, which therefore keeps its index. As in Backspace, a selection takes
// precedence, and the end of the text returns without a callback.
void InputField::ForwardSpace() {
  if (m_ReadOnly) return;
  if (!DeleteSelection()) {
    const int pos = m_CaretSelectPosition;
    const int n = static_cast<int>(m_Text.size());
    if (pos >= n) return;
    int count = 1;
    if (pos + 1 < n && IsHighSurrogate(m_Text[pos]) && IsLowSurrogate(m_Text[pos + 1])) count = 2;
    m_Text.erase(static_cast<size_t>(pos), static_cast<size_t>(count));
  }
  UpdateTouchKeyboardFromEditChanges();
  SendOnValueChanged();
}

// Control units other than tab and line ends are dropped. The rest go in one at a time, each
// validated against the text the earlier ones left, so a paste may be taken in part.
void InputField::Append(std::u16string_view input) {
  if (m_ReadOnly || !InPlaceEditing()) return;
  for (char16_t c : input) {
    if (c >= u' ' || c == u'\t' || c == u'\r' || c == u'\n') Append(c);
  }
}

void InputField::Append(char16_t input) {
  if (m_ReadOnly || !InPlaceEditing()) return;
  if (static_cast<int>(m_Text.size()) >= k_MaxTextLength) return;
  if (input == 0) return;
  // A selection is replaced: the validators see the text without it.
  const int pos = std::min(m_CaretPosition, m_CaretSelectPosition);
  std::u16string without = m_Text;
  if (HasSelection()) {
    without.erase(static_cast<size_t>(pos), static_cast<size_t>(std::abs(m_CaretPosition - m_CaretSelectPosition)));
  }
  if (onValidateInput) {
    // The custom validator replaces the built-in one rather than running before it. Either may
    // change the unit or return 0 to refuse it; a refusal leaves the selection in place because it
    // is deleted only in Insert.
    input = onValidateInput(without, pos, input);
  } else if (m_CharacterValidation != CharacterValidation::None) {
    input = Validate(without, pos, input);
  }
  if (input == 0) return;
  Insert(input);
}

void InputField::Insert(char16_t c) {
  if (m_ReadOnly) return;
  // Deleting first makes both ends equal and frees room under the limit, so a full field still
  // accepts a character typed over a selection.
  DeleteSelection();
  if (m_CharacterLimit > 0 && static_cast<int>(m_Text.size()) >= m_CharacterLimit) return;
  m_Text.insert(m_Text.begin() + m_CaretPosition, c);
  m_CaretSelectPosition = m_CaretPosition = m_CaretPosition + 1;
  UpdateTouchKeyboardFromEditChanges();
  SendOnValueChanged();
}

// Assigns the text as a whole, past the read-only flag, and puts it through the same filters as
// typing. Passing the current text returns at once with no callback. The caret keeps its index as
// far as the new length allows.
void InputField::SetText(std::u16string value, bool sendCallback) {
  if (m_Text == value) return;
  std::erase(value, u'\0');
  if (m_LineType == LineType::SingleLine) {
    std::erase(value, u'\n');
    std::erase(value, u'\t');
  }
  if (onValidateInput || m_CharacterValidation != CharacterValidation::None) {
    // The text is rebuilt from nothing so that each unit is judged against the accepted prefix, as
    // if typed at its end. With Integer validation "1-2" becomes "12", since a minus is refused
    // once a digit stands before it.
    m_Text.clear();
    for (char16_t c : value) {
      if (m_CharacterLimit > 0 && static_cast<int>(m_Text.size()) >= m_CharacterLimit) break;
      const char16_t v = onValidateInput ? onValidateInput(m_Text, static_cast<int>(m_Text.size()), c)
                                         : Validate(m_Text, static_cast<int>(m_Text.size()), c);
      if (v != 0) m_Text.push_back(v);
    }
  } else {
    if (m_CharacterLimit > 0 && static_cast<int>(value.size()) > m_CharacterLimit) {
      value.resize(static_cast<size_t>(m_CharacterLimit));
    }
    m_Text = std::move(value);
  }
  // The on-screen keyboard gets the filtered text; otherwise LateUpdate would see a difference and
  // take the old text back from it.
  if (m_Keyboard) m_Keyboard->SetText(KeyboardText());
  // Both ends must lie inside the new text before the callback runs, because listeners may read
  // the selection.
  ClampPos(m_CaretPosition);
  ClampPos(m_CaretSelectPosition);
  if (sendCallback) SendOnValueChanged();
  UpdateLabel();
}

void InputField::UpdateTouchKeyboardFromEditChanges() {
  if (m_Keyboard && InPlaceEditing()) m_Keyboard->SetText(KeyboardText());
}

std::string InputField::KeyboardText() const { return text(); }

TouchScreenKeyboard::Options InputField::KeyboardOptions() const {
  TouchScreenKeyboard::Options o;
  o.type = m_KeyboardType;
  o.autocorrection = m_InputType == InputType::AutoCorrect;
  o.multiline = multiLine();
  // KeyboardText hands over the real characters even for a password, so hiding them on the
  // keyboard's side depends on this option.
  o.secure = m_InputType == InputType::Password;
  o.characterLimit = m_CharacterLimit;
  return o;
}

// Listeners run before the label is refreshed, so a change they make to the text is already in
// what gets shown.
void InputField::SendOnValueChanged() {
  m_OnValueChanged.Invoke(text());
  UpdateLabel();
}

void InputField::SendOnSubmit() { m_OnSubmit.Invoke(text()); }

void InputField::SendOnEndEdit() { m_OnEndEdit.Invoke(text()); }

// Rebuilds m_Text from the keyboard's full text through the same validators as typing. Carriage
// return and unit 3 count as line feeds, which a single-line field then drops. It neither moves
// the caret nor sends a callback; LateUpdate does both afterwards.
void InputField::TakeKeyboardText(const std::u16string& keyboardText) {
  m_Text.clear();
  for (char16_t c : keyboardText) {
    if (c == u'\r' || c == 3) c = u'\n';
    if (c == 0) continue;
    if (m_LineType == LineType::SingleLine && (c == u'\n' || c == u'\t')) continue;
    if (onValidateInput) {
      c = onValidateInput(m_Text, static_cast<int>(m_Text.size()), c);
    } else if (m_CharacterValidation != CharacterValidation::None) {
      c = Validate(m_Text, static_cast<int>(m_Text.size()), c);
    }
    if (c == 0) continue;
    // Checked after validation, so refused units do not use up the limit.
    if (m_CharacterLimit > 0 && static_cast<int>(m_Text.size()) >= m_CharacterLimit) break;
    m_Text.push_back(c);
  }
}

// ---------------------------------------------------------------- validation

char16_t InputField::Validate(const std::u16string& text, int pos, char16_t ch) const {
  return ValidateWith(m_CharacterValidation, text, pos, ch);
}

// Returns the unit to insert at pos, possibly changed, or 0 to refuse it. The text is the one
// without the new unit and without any selection about to be replaced.
char16_t InputField::ValidateWith(CharacterValidation validation, const std::u16string& text, int pos, char16_t ch) {
  const int n = static_cast<int>(text.size());
  pos = std::clamp(pos, 0, n);
  switch (validation) {
    case CharacterValidation::None:
      return ch;
    case CharacterValidation::Integer:
    case CharacterValidation::Decimal: {
      // A sign only at the very start, before any other sign.
      const bool signFirst = n > 0 && text[0] == u'-';
      // Nothing may go in front of an existing minus: in "-5" at 0 both "3" and a second minus are
      // refused, while at 1 a digit passes.
      if (signFirst && pos == 0) return 0;
      if (IsDigit(ch)) return ch;
      if (ch == u'-' && pos == 0 && !signFirst) return ch;
      // Point and comma share one allowance, so "1,5" takes no point as well.
      if (validation == CharacterValidation::Decimal && (ch == u'.' || ch == u',') &&
          text.find(u'.') == std::u16string::npos && text.find(u',') == std::u16string::npos) {
        return ch;
      }
      return 0;
    }
    case CharacterValidation::Alphanumeric:
      return IsAsciiLetter(ch) || IsDigit(ch) ? ch : 0;
    case CharacterValidation::Name: {
      // The start of the text counts as following a blank, which gives the first letter its
      // capital. Letters inside a word are lowered: "jOHN sMITH" typed in order becomes "John
      // Smith". After an apostrophe either case is kept, so "O'Neil" stays as typed.
      const char16_t last = pos > 0 ? text[pos - 1] : u' ';
      if (IsAsciiLetter(ch)) {
        const bool lower = ch >= 'a' && ch <= 'z';
        if (lower && last == u' ') return static_cast<char16_t>(ch - 'a' + 'A');
        if (!lower && last != u' ' && last != u'\'') return static_cast<char16_t>(ch - 'A' + 'a');
        return ch;
      }
      // One apostrophe in the whole text, and not at the start of a word.
      if (ch == u'\'') return last != u' ' && last != u'\'' && text.find(u'\'') == std::u16string::npos ? ch : 0;
      // No leading blank, no two in a row and none after an apostrophe. Only the unit before is
      // checked.
      if (ch == u' ') return pos > 0 && last != u' ' && last != u'\'' ? ch : 0;
      return 0;
    }
    case CharacterValidation::EmailAddress: {
      if (IsAsciiLetter(ch) || IsDigit(ch)) return ch;
      if (ch == u'@') return text.find(u'@') == std::u16string::npos ? ch : 0;
      if (kEmailSpecialCharacters.find(ch) != std::u16string_view::npos) return ch;
      if (ch == u'.') {
        const char16_t last = pos > 0 ? text[pos - 1] : u' ';
        // A dot that gets this far is compared with both neighbours, since it may be typed into
        // the middle of the text. At either end the missing neighbour is replaced by a unit that
        // is not a dot.
        const char16_t next = pos < n ? text[pos] : u'\n';
        return last != u'.' && next != u'.' ? ch : 0;
      }
      return 0;
    }
  }
  return 0;
}

// ---------------------------------------------------------------- focus

void InputField::OnEnable() {
  Selectable::OnEnable();
  m_DrawStart = 0;
  m_DrawEnd = static_cast<int>(m_Text.size());
  UpdateLabel();
}

// Editing ends before the base class is disabled, and a waiting activation is dropped so that it
// does not fire when the field is enabled again.
void InputField::OnDisable() {
  DeactivateInputField();
  m_ShouldActivateNextUpdate = false;
  Selectable::OnDisable();
}

void InputField::OnDestroy() {
  // The caret object hangs under the label's parent, not under this field, so it is destroyed here
  // explicitly.
  if (RectTransform* caret = m_CaretRect.Get()) Object::Destroy(caret->gameObject());
  m_CaretRect = nullptr;
  m_CaretRenderer = nullptr;
}

// Only raises a request that LateUpdate carries out. If the field is already being edited and its
// keyboard has closed, the keyboard is shown again at once with the current text.
void InputField::ActivateInputField() {
  if (!m_TextComponent.Get() || !isActiveAndEnabled()) return;
  if (isFocused() && m_Keyboard && !m_Keyboard->active()) {
    m_Keyboard->SetActive(true);
    m_Keyboard->SetText(KeyboardText());
  }
  m_ShouldActivateNextUpdate = true;
}

void InputField::ActivateInputFieldInternal() {
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject()) {
    es->SetSelectedGameObject(gameObject());
  }
  if (TouchScreenKeyboard::isSupported()) {
    m_Keyboard = TouchScreenKeyboard::Open(KeyboardText(), KeyboardOptions());
    // Editing through a keyboard starts at the end of the text. Without one the caret stays where
    // it was.
    if (m_Keyboard) MoveTextEnd(false);
  }
  m_AllowInput = true;
  // Kept so that a cancelled edit can be undone in DeactivateInputField.
  m_OriginalText = m_Text;
  m_WasCanceled = false;
  ResetBlink();
  UpdateLabel();
}

// Ends editing once: the flag is cleared before any callback below, so a listener that calls this
// again returns at the first line. A cancelled edit gets its original text back, with a
// value-changed callback if it differs, before end-edit is sent, so end-edit listeners receive the
// restored text.
void InputField::DeactivateInputField() {
  if (!m_AllowInput) return;
  OnEndEditing();
  m_AllowInput = false;
  if (m_WasCanceled) SetText(m_OriginalText, true);
  if (m_Keyboard) {
    m_Keyboard->SetActive(false);
    m_Keyboard.reset();
  }
  // With the caret at 0, the final UpdateLabel scrolls the label back to the start of the text.
  m_CaretPosition = m_CaretSelectPosition = 0;
  SendOnEndEdit();
  UpdateLabel();
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  if (m_ShouldActivateOnSelect) ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

void InputField::OnSubmit(BaseEventData&) {
  if (!IsActive() || !IsInteractable()) return;
  // Submit on a selected field that is not being edited starts editing. During editing,
  // ProcessTyped handles line ends itself.
  if (!isFocused()) m_ShouldActivateNextUpdate = true;
}

void InputField::LateUpdate() {
  if (m_ShouldActivateNextUpdate) {
    // Cleared before activating, so a request raised during activation waits for the next
    // LateUpdate, where it is dropped if the field has focus.
    m_ShouldActivateNextUpdate = false;
    if (!isFocused()) {
      ActivateInputFieldInternal();
      return;
    }
  }
  if (!isFocused()) return;
  if (InPlaceEditing()) {
    StepDragScroll();
    if (!isFocused()) return;
    UpdateCaretMesh();  // the blink turns over without any edit
    return;
  }
  // From here the keyboard owns the edit. If it has closed, nothing more is read from it; a cancel
  // marks the edit so that deactivating restores the original text.
  if (!m_Keyboard->active()) {
    if (m_Keyboard->status() == TouchScreenKeyboard::Status::Canceled) m_WasCanceled = true;
    DeactivateInputField();
    return;
  }
  const std::u16string val = Utf8Text(m_Keyboard->text());
  if (Utf8Text(KeyboardText()) != val) {
    if (m_ReadOnly) {
      // A read-only field undoes what was typed by writing its own text back.
      m_Keyboard->SetText(KeyboardText());
    } else {
      TakeKeyboardText(val);
      const RangeInt sel = m_Keyboard->selection();
      // Only the start of the keyboard's selection is used, as a plain caret. It is clamped
      // because validation may have made the text shorter than the keyboard's.
      m_CaretPosition = m_CaretSelectPosition = sel.start;
      ClampPos(m_CaretPosition);
      ClampPos(m_CaretSelectPosition);
      SendOnValueChanged();
    }
  }
  // Looked at after the text was taken, so Done submits the last characters too. Submit goes out
  // before the end-edit callback.
  if (m_Keyboard->status() != TouchScreenKeyboard::Status::Visible) {
    if (m_Keyboard->status() == TouchScreenKeyboard::Status::Canceled) m_WasCanceled = true;
    if (m_Keyboard->status() == TouchScreenKeyboard::Status::Done) SendOnSubmit();
    DeactivateInputField();
    return;
  }
  UpdateLabel();
}

// ---------------------------------------------------------------- keys

void InputField::OnUpdateSelected(BaseEventData&) {
  if (!isFocused()) return;
  ProcessKeys();
  // Escape, or a listener called by a key's edit, may have ended editing; typed text is then
  // discarded.
  if (!isFocused()) return;
  ProcessTyped(Input::inputString());
  // The arrow-key moves do not refresh the label themselves, so this shows the new caret.
  UpdateLabel();
}

void InputField::ProcessKeys() {
  const bool ctrl = Ctrl();
  const bool shift = Shift();
  if (Input::GetKeyDown(KeyCode::Escape)) {
    // Must be set before deactivating, which reads it to decide whether to restore the original
    // text.
    m_WasCanceled = true;
    DeactivateInputField();
    return;
  }
  if (Input::GetKeyDown(KeyCode::Delete)) ForwardSpace();
  if (Input::GetKeyDown(KeyCode::Home)) MoveTextStart(shift);
  if (Input::GetKeyDown(KeyCode::End)) MoveTextEnd(shift);
  if (ctrl && Input::GetKeyDown(KeyCode::A)) SelectAll();
  if (ctrl && (Input::GetKeyDown(KeyCode::C) || Input::GetKeyDown(KeyCode::X))) {
    // A password is never copied.
    GUIUtility::SetSystemCopyBuffer(m_InputType == InputType::Password ? std::string()
                                                                         : Utf16ToUtf8(SelectedText()));
    // Cut needs its own read-only test because DeleteSelection has none.
    if (Input::GetKeyDown(KeyCode::X) && !m_ReadOnly && HasSelection()) {
      DeleteSelection();
      UpdateTouchKeyboardFromEditChanges();
      SendOnValueChanged();
    }
  }
  if (ctrl && Input::GetKeyDown(KeyCode::V)) Append(Utf8Text(GUIUtility::systemCopyBuffer()));
  if (Input::GetKeyDown(KeyCode::LeftArrow)) MoveLeft(shift, ctrl);
  if (Input::GetKeyDown(KeyCode::RightArrow)) MoveRight(shift, ctrl);
  if (Input::GetKeyDown(KeyCode::UpArrow)) MoveUpDown(shift, true);
  if (Input::GetKeyDown(KeyCode::DownArrow)) MoveUpDown(shift, false);
}

void InputField::ProcessTyped(const std::u16string& typed) {
  const size_t n = typed.size();
  // Focus is tested for every unit: a line end that submits closes the field, and whatever
  // followed it in the same input is dropped.
  for (size_t i = 0; i < n && isFocused();) {
    const char16_t c = typed[i];
    if (c == u'\b') {
      Backspace();
      ++i;
      continue;
    }
    if (c == u'\n' || c == u'\r') {
      ++i;
      if (m_LineType == LineType::MultiLineNewline) {
        KeyTyped(u'\n');
      } else {
        SendOnSubmit();
        DeactivateInputField();
      }
      continue;
    }
    // An emoji's units arrive together, as an input method commits them.
    if (Joins(c) || (i + 1 < n && typed[i + 1] != 0 && (typed[i + 1] == 0xFE0F || typed[i + 1] == 0x20E3))) {
      size_t j = i + 1;
      while (j < n && (Joins(typed[j]) || typed[j - 1] == 0x200D)) ++j;
      // A keycap such as "1", 0xFE0F, 0x20E3 starts with a plain digit, which is why the next unit
      // was looked at too. The whole run goes in before the loop tests focus again; a unit after
      // 0x200D belongs to the run even if it is not a joining one.
      Append(std::u16string_view(typed).substr(i, j - i));
      i = j;
      continue;
    }
    if (c >= u' ' || c == u'\t') KeyTyped(c);
    ++i;
  }
}

// ---------------------------------------------------------------- pointer

int InputField::GetCharacterIndexFromPosition(const Vector2& localPosition) const {
  Text* label = m_TextComponent.Get();
  if (!label) return m_DrawEnd;
  const TextGenerator& gen = label->cachedTextGenerator();
  const auto& chars = gen.characters();
  const auto& lines = gen.lines();
  if (chars.empty() || lines.empty()) return m_DrawStart;
  const float ppu = label->pixelsPerUnit();
  const Vector2 p = localPosition * ppu;
  // The line under the point (the last one below it all).
  int line = static_cast<int>(lines.size()) - 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].visible) continue;
    if (p.y > lines[i].topY - lines[i].height) {
      line = static_cast<int>(i);
      break;
    }
  }
  const int start = lines[line].startCharIdx;
  // A line followed by another ends one unit early, so a click beyond its right edge lands before
  // its last unit, usually the line feed, and not on the next line.
  int end = line + 1 < static_cast<int>(lines.size()) ? lines[line + 1].startCharIdx - 1 : gen.characterCount();
  end = std::min(end, static_cast<int>(chars.size()));
  for (int i = start; i < end; ++i) {
    const TextCharInfo& ci = chars[static_cast<size_t>(i)];
    // The nearer side of a character wins: one at 10 with a width of 8 has its middle at 14, so 13
    // puts the caret before it and 15 after it.
    if (p.x < ci.cursorPos.x + ci.charWidth * 0.5f) return m_DrawStart + i;
  }
  return m_DrawStart + end;
}

void InputField::PlaceCaret(const PointerEventData& eventData, bool extend) {
  Text* label = m_TextComponent.Get();
  if (!label || !label->rectTransform()) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(label->rectTransform(), eventData.position,
                                                               eventData.pressEventCamera(), local)) {
    return;
  }
  int pos = GetCharacterIndexFromPosition(local);
  ClampPos(pos);
  m_CaretSelectPosition = pos;
  // When extending, the anchor stays and the units between it and the new position become
  // selected.
  if (!extend) m_CaretPosition = pos;
  UpdateLabel();
}

void InputField::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  // Read before the base handler, which may change the focus. A press that only brings focus does
  // not place the caret; a press during editing does.
  const bool hadFocus = m_AllowInput;
  Selectable::OnPointerDown(eventData);
  if (!InPlaceEditing()) return;
  if (hadFocus) PlaceCaret(eventData, Shift());
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  ActivateInputField();
}

// The flag is decided once per drag, so a drag begun without focus does not select even if focus
// arrives on the way.
void InputField::OnBeginDrag(PointerEventData& eventData) {
  m_Dragging = eventData.button == InputButton::Left && IsActive() && IsInteractable() && isFocused();
  m_DragOutsideX = m_DragOutsideY = 0;
}

void InputField::OnDrag(PointerEventData& eventData) {
  if (!m_Dragging || !InPlaceEditing()) return;
  PlaceCaret(eventData, true);
  TrackDragOutside(eventData);
}

void InputField::OnEndDrag(PointerEventData&) {
  m_Dragging = false;
  m_DragOutsideX = m_DragOutsideY = 0;
}

// Stores on which side of the label the pointer is: -1 left or below, 1 right or above, 0 inside.
// StepDragScroll uses this every frame, so scrolling goes on while the pointer rests outside.
void InputField::TrackDragOutside(const PointerEventData& eventData) {
  Text* label = m_TextComponent.Get();
  if (!label || !label->rectTransform()) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(label->rectTransform(), eventData.position,
                                                               eventData.pressEventCamera(), local)) {
    return;
  }
  const Rect r = label->rectTransform()->rect();
  const int x = local.x < r.x ? -1 : (local.x > r.x + r.width ? 1 : 0);
  const int y = local.y < r.y ? -1 : (local.y > r.y + r.height ? 1 : 0);
  // Leaving the label starts the clock; the first step comes one interval later.
  if (m_DragOutsideX == 0 && m_DragOutsideY == 0) m_DragScrollTime = 0.0f;
  m_DragOutsideX = x;
  m_DragOutsideY = y;
}

// Moves the selection's end one step per interval, and UpdateLabel brings it into view. In a
// multi-line field, above or below wins over left or right.
void InputField::StepDragScroll() {
  if (!m_Dragging || (m_DragOutsideX == 0 && m_DragOutsideY == 0)) return;
  const bool vertical = multiLine() && m_DragOutsideY != 0;
  if (!vertical && m_DragOutsideX == 0) return;  // above or below a single line: nowhere to go
  const float interval = vertical ? kVScrollSpeed : kHScrollSpeed;
  m_DragScrollTime += Time::UnscaledDeltaTime();
  bool moved = false;
  // The constants are seconds per step. Time left over is carried on: with an interval of 0.05 and
  // 0.12 gathered, two steps are made and 0.02 stays.
  while (m_DragScrollTime >= interval) {
    m_DragScrollTime -= interval;
    if (vertical) {
      MoveUpDown(true, m_DragOutsideY > 0);
    } else if (m_DragOutsideX < 0) {
      MoveLeft(true, false);
    } else {
      MoveRight(true, false);
    }
    moved = true;
  }
  if (moved) UpdateLabel();
}

// ---------------------------------------------------------------- label

void InputField::ScrollToCaret(const std::u16string& processed) {
  const int n = static_cast<int>(processed.size());
  m_DrawStart = std::clamp(m_DrawStart, 0, n);
  m_DrawEnd = n;
  Text* label = m_TextComponent.Get();
  if (!label || !label->font() || !label->rectTransform()) {
    m_DrawStart = 0;
    return;
  }
  if (multiLine()) {
    const int composition = static_cast<int>(Input::compositionString().size());
    ScrollToCaretMultiLine(processed, std::clamp(m_CaretSelectPosition + composition, 0, n));
    return;
  }
  const float width = label->rectTransform()->rect().width;
  // Each unit's advance, laid out once without wrapping.
  TextGenerationSettings settings = label->GetGenerationSettings(Vector2(width, label->rectTransform()->rect().height));
  // Without wrapping, all units get their advance on one line, even those beyond the label's
  // width.
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  settings.richText = false;
  TextGenerator& gen = label->cachedTextGeneratorForLayout();
  gen.Populate(processed, settings);
  const float ppu = label->pixelsPerUnit();
  const auto& chars = gen.characters();
  auto advance = [&](int i) {
    const float w = i < static_cast<int>(chars.size()) ? chars[static_cast<size_t>(i)].charWidth / ppu : 0.0f;
    return MeasuredCharWidth(processed[static_cast<size_t>(i)], w);
  };
  const int caret = std::clamp(m_CaretSelectPosition + static_cast<int>(Input::compositionString().size()), 0, n);
  // To the left of the window, the window begins at the caret.
  if (caret < m_DrawStart) m_DrawStart = caret;
  // Grow the window from its start; when the caret falls outside, fit it ending at the caret.
  float used = 0.0f;
  int end = m_DrawStart;
  while (end < n && used + advance(end) <= width) used += advance(end++);
  // With a label width of 50, ten units of 10 each, a start of 0 and the caret at 8, the first
  // window is 0 to 5. Going back from 8 gives a start of 3, and no room is left after the caret,
  // so 3 to 8 is shown.
  if (caret > end) {
    used = 0.0f;
    int start = caret;
    while (start > 0 && used + advance(start - 1) <= width) used += advance(--start);
    m_DrawStart = start;
    end = caret;
    while (end < n && used + advance(end) <= width) used += advance(end++);
  }
  m_DrawEnd = end;
}

// Call it after a change of text or caret that must be seen. The order matters: the composition is
// inserted first, then masked, and the window is measured on the masked text, since that is what
// the label draws.
void InputField::UpdateLabel() {
  Text* label = m_TextComponent.Get();
  if (!label) return;
  std::u16string processed;
  const std::u16string& composition = Input::compositionString();
  if (composition.empty() || !isFocused()) {
    processed = m_Text;
  } else {
    const size_t at = static_cast<size_t>(std::clamp(m_CaretSelectPosition, 0, static_cast<int>(m_Text.size())));
    processed = m_Text.substr(0, at) + composition + m_Text.substr(at);
  }
  // One mask per UTF-16 unit, so positions in the masked text match those in the real one.
  if (m_InputType == InputType::Password) processed.assign(processed.size(), m_AsteriskChar);
  // Tested on the processed text, so a composition hides the placeholder before anything is
  // committed.
  if (Graphic* ph = m_Placeholder.Get()) ph->SetEnabled(processed.empty());
  ScrollToCaret(processed);
  const int start = std::clamp(m_DrawStart, 0, static_cast<int>(processed.size()));
  const int end = std::clamp(m_DrawEnd, start, static_cast<int>(processed.size()));
  m_VisibleText = processed.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  label->SetText(Utf16ToUtf8(DisplayText(m_VisibleText)));
  UpdateCaretMesh();
}

namespace {

// The line holding a unit: the last that starts at or before it.
int LineOf(const std::vector<TextLineInfo>& lines, int index) {
  int line = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].startCharIdx <= index) line = static_cast<int>(i);
  }
  return line;
}

}  // namespace

void InputField::ScrollToCaretMultiLine(const std::u16string& processed, int caret) {
  const int n = static_cast<int>(processed.size());
  Text* label = m_TextComponent.Get();
  const Rect r = label->rectTransform()->rect();
  TextGenerationSettings settings = label->GetGenerationSettings(Vector2(r.width, r.height));
  // Lines below the label must still be laid out, as the caret may be on one of them.
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  settings.richText = false;
  TextGenerator& gen = label->cachedTextGeneratorForLayout();
  gen.Populate(LayoutText(processed), settings);
  const auto& lines = gen.lines();
  const int count = static_cast<int>(lines.size());
  if (count == 0) {
    m_DrawStart = 0;
    m_DrawEnd = n;
    return;
  }
  const float ppu = label->pixelsPerUnit();
  // Lines a to b (inclusive) fit the label's height.
  auto fits = [&](int a, int b) {
    // Measured from the top of line a to the bottom of line b, so the generator's line spacing is
    // included. The small margin keeps rounding from dropping a line that fits exactly.
    const float span = lines[a].topY - (lines[b].topY - lines[b].height);
    return span / ppu <= r.height + 0.001f;
  };
  // The old start may lie inside a line after an edit changed the wrapping; taking its line moves
  // the window back to a line's beginning. The window always holds at least this line, even if the
  // label is too low for it.
  int first = LineOf(lines, std::clamp(m_DrawStart, 0, n));
  const int caretLine = LineOf(lines, caret);
  if (caretLine < first) first = caretLine;
  int last = first;
  while (last + 1 < count && fits(first, last + 1)) ++last;
  if (caretLine > last) {
    // Below the window: it ends at the caret's line.
    last = first = caretLine;
    while (first > 0 && fits(first - 1, last)) --first;
  }
  // Room under the text's end: show more of what is above.
  while (last == count - 1 && first > 0 && fits(first - 1, last)) --first;
  m_DrawStart = lines[first].startCharIdx;
  m_DrawEnd = last + 1 < count ? lines[last + 1].startCharIdx : n;
}

// ---------------------------------------------------------------- caret

RectTransform* InputField::caretRectTrans() const { return m_CaretRect.Get(); }

CanvasRenderer* InputField::caretRenderer() const { return m_CaretRenderer.Get(); }

// Also records the caret and anchor, which UpdateCaretMesh compares to notice a move.
void InputField::ResetBlink() {
  m_BlinkStartTime = Time::UnscaledTime();
  m_BlinkAnchor = m_CaretPosition;
  m_BlinkFocus = m_CaretSelectPosition;
}

// Creates the caret object on first need and lines it up with the label on every call, because the
// label may have been moved, resized or reparented. Returns null without a label rectangle or
// while this object is being destroyed, so no new object appears during teardown.
CanvasRenderer* InputField::EnsureCaret() {
  Text* label = m_TextComponent.Get();
  RectTransform* labelRect = label ? label->rectTransform() : nullptr;
  if (!labelRect || IsDestroying()) return nullptr;
  RectTransform* caret = m_CaretRect.Get();
  if (!caret || caret->IsDestroying()) {
    GameObject* go = GameObject::Create(gameObject()->Name() + " Input Caret", labelRect->Parent(),
                                        std::make_unique<RectTransform>(), true);
    go->SetLayer(labelRect->gameObject()->layer());
    caret = static_cast<RectTransform*>(go->transform());
    m_CaretRect = caret;
    m_CaretRenderer = go->AddComponent<CanvasRenderer>();
  }
  // Laid over the label, drawn under its text.
  if (caret->Parent() != labelRect->Parent()) caret->SetParent(labelRect->Parent(), false);
  const int labelIndex = labelRect->GetSiblingIndex();
  if (caret->GetSiblingIndex() + 1 != labelIndex) {
    // Taking the caret out first shifts later siblings down. With the caret at 0 and the label at
    // 3, the target is 2 and the label stays at 3; with the caret at 5 and the label at 2, the
    // target is 2 and the label moves to 3.
    caret->SetSiblingIndex(caret->GetSiblingIndex() < labelIndex ? labelIndex - 1 : labelIndex);
  }
  // The same rectangle, pivot, rotation and scale let UpdateCaretMesh use the label's own
  // coordinates for its vertices.
  caret->SetAnchorMin(labelRect->anchorMin());
  caret->SetAnchorMax(labelRect->anchorMax());
  caret->SetPivot(labelRect->pivot());
  caret->SetSizeDelta(labelRect->sizeDelta());
  caret->SetAnchoredPosition(labelRect->anchoredPosition());
  caret->SetLocalRotation(labelRect->LocalRotation());
  caret->SetLocalScale(labelRect->LocalScale());
  return m_CaretRenderer.Get();
}

void InputField::UpdateCaretMesh() {
  Text* label = m_TextComponent.Get();
  const bool editing = isFocused() && InPlaceEditing() && label && label->font() && label->rectTransform() &&
                       isActiveAndEnabled();
  if (!editing) {
    m_CaretVisible = false;
    // Hiding means an empty mesh; the object is kept for the next edit. A mesh that is already
    // empty is not set again.
    if (CanvasRenderer* r = m_CaretRenderer.Get(); r && r->vertexCount() > 0) r->SetMesh(VertexHelper());
    return;
  }
  CanvasRenderer* renderer = EnsureCaret();
  if (!renderer) return;
  // Any move restarts the blink, so the caret is visible right after it.
  if (m_BlinkAnchor != m_CaretPosition || m_BlinkFocus != m_CaretSelectPosition) ResetBlink();
  const bool selecting = HasSelection();
  bool shown = true;
  if (!selecting && m_CaretBlinkRate > 0.0f) {
    const float period = 1.0f / m_CaretBlinkRate;
    // Shown in the first half of each period: a rate of 2 gives a period of 0.5 s, with the caret
    // on for 0.25 s and off for 0.25 s. A selection does not blink.
    shown = std::fmod(Time::UnscaledTime() - m_BlinkStartTime, period) < period * 0.5f;
  }
  m_CaretVisible = shown;

  VertexHelper vh;
  if (shown) {
    // Where the visible characters stand, as the label lays them out.
    const Rect r = label->rectTransform()->rect();
    TextGenerationSettings settings = label->GetGenerationSettings(Vector2(r.width, r.height));
    settings.richText = false;
    // Matches the single-line measuring in ScrollToCaret, so the visible text is not wrapped onto
    // a second line here.
    if (!multiLine()) settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    TextGenerator& gen = label->cachedTextGeneratorForLayout();
    // An empty text lays out one blank to find where its first character would stand.
    const bool empty = m_VisibleText.empty();
    gen.Populate(empty ? std::u16string(u" ") : LayoutText(m_VisibleText), settings);
    const auto& chars = gen.characters();
    const auto& lines = gen.lines();
    // The blank is not part of the text: a count of 0 makes penX skip its other cases and return
    // where the first character would stand.
    const int count = empty ? 0 : static_cast<int>(chars.size());
    if (!lines.empty() && !chars.empty()) {
      const float ppu = label->pixelsPerUnit();
      // The x of an insertion point on a line, in layout pixels. An index past the text or
      // belonging to another line has no character here, so the right edge of the unit before it
      // is used; a line feed's width is left out.
      auto penX = [&](int index, int line) -> float {
        if (index < count && chars[static_cast<size_t>(index)].line == line) {
          return chars[static_cast<size_t>(index)].cursorPos.x;
        }
        if (index > 0 && index - 1 < count) {
          const TextCharInfo& before = chars[static_cast<size_t>(index - 1)];
          return before.character == u'\n' ? before.cursorPos.x : before.cursorPos.x + before.charWidth;
        }
        return chars.front().cursorPos.x;
      };
      auto quad = [&](float x0, float x1, int line, const Color& color) {
        const TextLineInfo& info = lines[static_cast<size_t>(line)];
        const float top = info.topY / ppu;
        const float bottom = (info.topY - info.height) / ppu;
        const Color32 c = color;
        const int v = vh.currentVertCount();
        vh.AddVert(Vector3(x0, bottom, 0.0f), c, Vector2(0, 0));
        vh.AddVert(Vector3(x0, top, 0.0f), c, Vector2(0, 1));
        vh.AddVert(Vector3(x1, top, 0.0f), c, Vector2(1, 1));
        vh.AddVert(Vector3(x1, bottom, 0.0f), c, Vector2(1, 0));
        vh.AddTriangle(v, v + 1, v + 2);
        vh.AddTriangle(v + 2, v + 3, v);
      };
      const int composition = static_cast<int>(Input::compositionString().size());
      // Turns a text position into one in the visible window. Clamping cuts a selection that
      // reaches beyond the window to the part on view.
      auto visibleIndex = [&](int pos) { return std::clamp(pos - m_DrawStart, 0, count); };
      if (!selecting) {
        const int at = visibleIndex(m_CaretSelectPosition + composition);
        const int line = LineOf(lines, at);
        const float x = penX(at, line) / ppu;
        quad(x, x + static_cast<float>(m_CaretWidth), line, m_CaretColor);
      } else {
        const int a = visibleIndex(std::min(m_CaretPosition, m_CaretSelectPosition));
        const int b = visibleIndex(std::max(m_CaretPosition, m_CaretSelectPosition));
        const int firstLine = LineOf(lines, a);
        const int lastLine = LineOf(lines, b);
        for (int line = firstLine; line <= lastLine; ++line) {
          const int from = line == firstLine ? a : lines[static_cast<size_t>(line)].startCharIdx;
          int to = b;
          if (line != lastLine) {
            to = line + 1 < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(line) + 1].startCharIdx : count;
            if (to > from && to - 1 < count && chars[static_cast<size_t>(to - 1)].character == u'\n') --to;
          }
          const float x0 = penX(from, line) / ppu;
          const float x1 = penX(to, line) / ppu;
          // A line with nothing but its line feed has no width and gets no quad.
          if (x1 > x0) quad(x0, x1, line, m_SelectionColor);
        }
      }
    }
  }
  // Set even when the blink hides the caret: the empty mesh is what removes the last one drawn.
  renderer->SetMesh(vh);
}

}  // namespace engine
