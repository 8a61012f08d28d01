// InputField: the editable text control. The text is UTF-16 inside (caret
// and selection count units); text() and the events carry UTF-8.
//
// Editing: a select (press or the event system) focuses the field at the
// next late update. While focused, the characters typed this frame
// (Input::inputString: "\b" backspace, "\n" return) are appended one by one,
// an emoji's units as one string; the arrow keys, Home and End move the caret
// (with shift the selection end); Delete, Ctrl+A, C, X and V work on the
// selection through the engine's copy buffer; Escape cancels (the text at
// focus comes back). A press places the caret and a drag selects, from the
// label's character positions. Return submits a single-line or
// multi-line-submit field and ends editing.
//
// The label shows a window of the text that keeps the caret in view: a run
// of characters that fits the width on a single line, whole lines that fit
// the height on several. A drag that leaves the label keeps moving the
// selection's end towards the pointer, one character every kHScrollSpeed
// seconds sideways, one line every kVScrollSpeed seconds up or down for a
// multi-line field. The caret (blinking at caretBlinkRate per second) or the
// selection is drawn by a renderer of its own, on an object made beside the
// label and laid over it.
//
// Where the platform has an on-screen keyboard, focusing opens it with the
// text; while it is open the text is edited there (no in-place editing) and
// each late update takes its text back, through the same validation.
//
// Derived fields change what a character, a string or an assignment does
// through the protected virtuals (Append, Insert, SetText, DisplayText...).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/TouchScreenKeyboard.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class CanvasRenderer;
class Graphic;
class RectTransform;
class Text;

class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IPointerClickHandler,
                   public ISubmitHandler {
 public:
  enum class ContentType { Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4,
                           Name = 5, EmailAddress = 6, Password = 7, Pin = 8, Custom = 9 };
  enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };
  enum class CharacterValidation { None = 0, Integer = 1, Decimal = 2, Alphanumeric = 3, Name = 4, EmailAddress = 5 };
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

  class SubmitEvent : public UIEvent<std::string> {};
  class OnChangeEvent : public UIEvent<std::string> {};
  // (text, charIndex, addedChar) -> the character to insert, 0 refusing it.
  using OnValidateInput = std::function<char16_t(const std::u16string& text, int charIndex, char16_t addedChar)>;

  // A text this long takes no more input.
  static constexpr int k_MaxTextLength = 16382;
  static constexpr std::u16string_view kEmailSpecialCharacters = u"!#$%&'*+-/=?^_`{|}~";
  // Seconds between the steps of a drag outside the label: sideways, up or down.
  static constexpr float kHScrollSpeed = 0.05f;
  static constexpr float kVScrollSpeed = 0.1f;

  InputField() = default;
  std::string TypeName() const override { return "InputField"; }
  void Transfer(Serializer& s) override;

  // --- text ---------------------------------------------------------------
  std::string text() const;
  const std::u16string& textU16() const { return m_Text; }
  void SetText(const std::string& value) { SetText(Utf8Text(value), true); }
  void SetTextWithoutNotify(const std::string& value) { SetText(Utf8Text(value), false); }

  // --- settings -------------------------------------------------------------
  Text* textComponent() const { return m_TextComponent.Get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return m_Placeholder.Get(); }
  void SetPlaceholder(Graphic* placeholder);
  ContentType contentType() const { return m_ContentType; }
  // Sets the line type, input type and validation the content type implies.
  void SetContentType(ContentType type);
  LineType lineType() const { return m_LineType; }
  void SetLineType(LineType type);
  bool multiLine() const { return m_LineType != LineType::SingleLine; }
  InputType inputType() const { return m_InputType; }
  void SetInputType(InputType type) { m_InputType = type; }
  CharacterValidation characterValidation() const { return m_CharacterValidation; }
  void SetCharacterValidation(CharacterValidation v) { m_CharacterValidation = v; }
  TouchScreenKeyboardType keyboardType() const { return m_KeyboardType; }
  void SetKeyboardType(TouchScreenKeyboardType type) { m_KeyboardType = type; }
  // 0: no limit.
  int characterLimit() const { return m_CharacterLimit; }
  void SetCharacterLimit(int limit);
  bool readOnly() const { return m_ReadOnly; }
  void SetReadOnly(bool value) { m_ReadOnly = value; }
  char16_t asteriskChar() const { return m_AsteriskChar; }
  void SetAsteriskChar(char16_t c);
  float caretBlinkRate() const { return m_CaretBlinkRate; }
  // Blinks per second; 0 or below keeps the caret shown.
  void SetCaretBlinkRate(float rate);
  int caretWidth() const { return m_CaretWidth; }
  // At least 1 unit.
  void SetCaretWidth(int width);
  const Color& caretColor() const { return m_CaretColor; }
  void SetCaretColor(const Color& color);
  const Color& selectionColor() const { return m_SelectionColor; }
  void SetSelectionColor(const Color& color);
  bool shouldActivateOnSelect() const { return m_ShouldActivateOnSelect; }
  void SetShouldActivateOnSelect(bool value) { m_ShouldActivateOnSelect = value; }

  // --- caret and selection --------------------------------------------------
  // The caret (with the composition's length) and the two ends of the selection.
  int caretPosition() const;
  void SetCaretPosition(int pos);
  int selectionAnchorPosition() const { return m_CaretPosition; }
  void SetSelectionAnchorPosition(int pos);
  int selectionFocusPosition() const { return m_CaretSelectPosition; }
  void SetSelectionFocusPosition(int pos);
  bool HasSelection() const { return m_CaretPosition != m_CaretSelectPosition; }
  std::u16string SelectedText() const;

  // --- events ---------------------------------------------------------------
  OnChangeEvent& onValueChanged() { return m_OnValueChanged; }
  SubmitEvent& onEndEdit() { return m_OnEndEdit; }
  SubmitEvent& onSubmit() { return m_OnSubmit; }
  OnValidateInput onValidateInput;

  // --- focus ----------------------------------------------------------------
  bool isFocused() const { return m_AllowInput; }
  // Focuses at the next late update.
  void ActivateInputField();
  void DeactivateInputField();
  TouchScreenKeyboard* touchScreenKeyboard() const { return m_Keyboard.get(); }
  bool wasCanceled() const { return m_WasCanceled; }

  void MoveTextStart(bool shift);
  virtual void MoveTextEnd(bool shift);
  void SelectAll();
  void ForceLabelUpdate() { UpdateLabel(); }

  // The label's visible window: the text from drawStart to drawEnd.
  int drawStart() const { return m_DrawStart; }
  int drawEnd() const { return m_DrawEnd; }

  // The caret's object and renderer (null until the field first shows a
  // caret); its mesh is the caret's quad or the selection's quads, empty
  // while the field is not edited in place or the caret blinks off.
  RectTransform* caretRectTrans() const;
  CanvasRenderer* caretRenderer() const;
  // The caret is in its shown half of the blink.
  bool caretVisible() const { return m_CaretVisible; }

  // The character index under a point of the label's rectangle (local units).
  int GetCharacterIndexFromPosition(const Vector2& localPosition) const;

  // The character validation on its own.
  char16_t Validate(const std::u16string& text, int pos, char16_t ch) const;
  static char16_t ValidateWith(CharacterValidation validation, const std::u16string& text, int pos, char16_t ch);

  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnUpdateSelected(BaseEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // The assignment: U+0000 removed (line feeds and tabs too for a single
  // line), the validator or the limit applied, caret clamped, then the
  // value-changed notification when sendCallback.
  virtual void SetText(std::u16string value, bool sendCallback);
  // Typed or pasted text: each character through Append(char16_t) ...
  virtual void Append(std::u16string_view input);
  // ... a character from the keyboard (hardware keys come here too).
  virtual void Append(char16_t input);
  // The character goes in at the caret, replacing the selection.
  virtual void Insert(char16_t c);
  // Typed character of a hardware key.
  virtual void KeyTyped(char16_t c) { Append(c); }
  virtual void SendOnValueChanged();
  virtual void SendOnSubmit();
  virtual void SendOnEndEdit();
  // Called first thing when editing ends, while the caret is still there.
  virtual void OnEndEditing() {}
  // The on-screen keyboard's text changed: the field's text is rebuilt from it.
  virtual void TakeKeyboardText(const std::u16string& keyboardText);
  // What the keyboard is given.
  virtual std::string KeyboardText() const;
  virtual TouchScreenKeyboard::Options KeyboardOptions() const;
  // The text as the label shows it (a part of the processed text).
  virtual std::u16string DisplayText(std::u16string_view part) const { return std::u16string(part); }
  // The width one character counts for when keeping the caret in view (label units).
  virtual float MeasuredCharWidth(char16_t c, float measured) const {
    (void)c;
    return measured;
  }
  // The text laid out to find where characters stand: one unit for each of
  // the part's, as wide as the label draws it.
  virtual std::u16string LayoutText(std::u16string_view part) const { return std::u16string(part); }
  virtual void UpdateLabel();
  // Text edited in the field itself (false while an on-screen keyboard edits it).
  bool InPlaceEditing() const { return !m_Keyboard; }
  void UpdateTouchKeyboardFromEditChanges();
  void Backspace();
  void ForwardSpace();
  // Deletes the selection; false when there was none.
  bool DeleteSelection();
  void ClampPos(int& pos) const;
  static std::u16string Utf8Text(std::string_view v);

  std::u16string m_Text;
  std::u16string m_OriginalText;
  int m_CaretPosition = 0;        // the selection's anchor
  int m_CaretSelectPosition = 0;  // the selection's focus (the caret)
  int m_DrawStart = 0;
  int m_DrawEnd = 0;
  bool m_AllowInput = false;
  bool m_ShouldActivateNextUpdate = false;
  bool m_WasCanceled = false;
  std::unique_ptr<TouchScreenKeyboard> m_Keyboard;
  int m_CharacterLimit = 0;
  bool m_ReadOnly = false;
  char16_t m_AsteriskChar = u'*';
  float m_CaretBlinkRate = 0.85f;
  int m_CaretWidth = 1;
  bool m_ShouldActivateOnSelect = true;

 private:
  void ProcessKeys();
  void ProcessTyped(const std::u16string& typed);
  void MoveLeft(bool shift, bool ctrl);
  void MoveRight(bool shift, bool ctrl);
  void MoveUpDown(bool shift, bool up);
  void ActivateInputFieldInternal();
  void PlaceCaret(const PointerEventData& eventData, bool extend);
  // Keeps the caret inside [m_DrawStart, m_DrawEnd].
  void ScrollToCaret(const std::u16string& processed);
  void ScrollToCaretMultiLine(const std::u16string& processed, int caret);
  // Where the pointer of a drag is, against the label: -1, 0 or 1 on each axis (1 right, 1 above).
  void TrackDragOutside(const PointerEventData& eventData);
  // One step of a drag held outside the label, when its time has come.
  void StepDragScroll();
  // The caret's object, made beside the label on first need and kept over it.
  CanvasRenderer* EnsureCaret();
  // Rebuilds the caret's mesh (hidden when not edited in place or blinked off).
  void UpdateCaretMesh();
  void ResetBlink();

  Ref<Text> m_TextComponent;
  Ref<Graphic> m_Placeholder;
  ContentType m_ContentType = ContentType::Standard;
  LineType m_LineType = LineType::SingleLine;
  InputType m_InputType = InputType::Standard;
  CharacterValidation m_CharacterValidation = CharacterValidation::None;
  TouchScreenKeyboardType m_KeyboardType = TouchScreenKeyboardType::Default;
  OnChangeEvent m_OnValueChanged;
  SubmitEvent m_OnEndEdit;
  SubmitEvent m_OnSubmit;
  bool m_Dragging = false;
  int m_DragOutsideX = 0;
  int m_DragOutsideY = 0;
  float m_DragScrollTime = 0.0f;
  Color m_CaretColor{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
  Color m_SelectionColor{168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f};
  Ref<RectTransform> m_CaretRect;
  Ref<CanvasRenderer> m_CaretRenderer;
  float m_BlinkStartTime = 0.0f;
  bool m_CaretVisible = false;
  // The caret's two ends when the blink last restarted: a move restarts it.
  int m_BlinkAnchor = -1;
  int m_BlinkFocus = -1;
  // What the label shows, before DisplayText (the composition in, a password masked).
  std::u16string m_VisibleText;
};

}  // namespace engine
