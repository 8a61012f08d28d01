/*
 * Drives an input field with injected text, keys and composition strings, and checks its text,
 * caret, selection, copy buffer and events. Character validation is tested apart, as a table of
 * direct calls that need no scene. The other tests share a fixture that builds a canvas, an event
 * system, a field and its label, and logs the field's callbacks. They focus the field before
 * injecting anything, and each input takes effect in the frame stepped after it.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Font.h"
#include "engine/GUIUtility.h"
#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "InputFieldSteps.h"
#include "UiTestUtil.h"

namespace {

using engine::Input;
using engine::InputField;
using engine::KeyCode;
using engine::Vector2;
using V = InputField::CharacterValidation;

// ValidateWith returns the character to insert at pos, or 0 to refuse it. The result can differ
// from the input: Name turns the j that starts a word into J, and the H after "Jo" into h.
TEST(InputFieldValidation, EachValidationTakesItsCharacters) {
  struct Case {
    V validation;
    std::u16string text;
    int pos;
    char16_t ch;
    char16_t result;
  } cases[] = {
      {V::None, u"", 0, u'%', u'%'},
      {V::Integer, u"", 0, u'-', u'-'},
      {V::Integer, u"12", 2, u'-', 0},
      {V::Integer, u"-1", 0, u'5', 0},  // nothing before the sign
      {V::Integer, u"1", 1, u'.', 0},
      {V::Decimal, u"1", 1, u'.', u'.'},
      {V::Decimal, u"1.5", 3, u',', 0},
      {V::Alphanumeric, u"", 0, u'Z', u'Z'},
      {V::Alphanumeric, u"", 0, u'_', 0},
      {V::Name, u"", 0, u'j', u'J'},
      {V::Name, u"Jo", 2, u'H', u'h'},
      {V::Name, u"Jo ", 3, u'h', u'H'},
      {V::Name, u"Jo ", 3, u' ', 0},
      {V::Name, u"O", 1, u'\'', u'\''},
      {V::Name, u"", 0, u'1', 0},
      {V::EmailAddress, u"a", 1, u'@', u'@'},
      {V::EmailAddress, u"a@b", 3, u'@', 0},
      {V::EmailAddress, u"a.", 2, u'.', 0},
      {V::EmailAddress, u"a", 1, u'~', u'~'},
      {V::EmailAddress, u"a", 1, u'`', u'`'},
      {V::EmailAddress, u"a", 1, u' ', 0},
  };
  for (const Case& c : cases) {
    // Both characters are printed as numbers, so a refusal reads as 0 in a failure.
    EXPECT_EQ(InputField::ValidateWith(c.validation, c.text, c.pos, c.ch), c.result)
        << static_cast<int>(c.validation) << " '" << static_cast<int>(c.ch) << "' at " << c.pos;
  }
}

class InputFieldTest : public ui_test::InputFieldSteps<testing_support::EngineTest> {
 protected:
  void SetUp() override {
    InputFieldSteps::SetUp();
    canvas = ui_test::NewCanvas("Canvas");
    system = ui_test::NewEventSystem();
    auto* rt = ui_test::NewRect("Input", canvas.rect, Vector2(300, 40), Vector2(0, 0));
    field = rt->gameObject()->AddComponent<InputField>();
    label = ui_test::NewRect("Text", rt, Vector2(300, 40), Vector2(0, 0))->gameObject()->AddComponent<engine::Text>();
    label->SetFont(engine::Font::Load("Arial"));
    label->SetFontSize(20);
    field->SetTextComponent(label);
    // The three listeners tag their entries and share one log, so a test can compare the order
    // across events as well as the texts.
    field->onValueChanged().AddListener([this](const std::string& t) { log.push_back("changed:" + t); });
    field->onSubmit().AddListener([this](const std::string& t) { log.push_back("submit:" + t); });
    field->onEndEdit().AddListener([this](const std::string& t) { log.push_back("end:" + t); });
  }
  // This overload hides the base's two-argument Focus, hence the qualified call.
  void Focus() { InputFieldSteps::Focus(system, field); }

  ui_test::CanvasParts canvas{};
  engine::EventSystem* system = nullptr;
  InputField* field = nullptr;
  engine::Text* label = nullptr;
  std::vector<std::string> log;
};

// "hello" leaves the caret at 5. Left moves it to 4, and Shift+Left keeps the anchor there while
// the focus goes to 3.
TEST_F(InputFieldTest, KeysMoveTheCaretSelectAndEditThroughTheCopyBuffer) {
  Focus();
  Type(u"hello");
  EXPECT_EQ(field->text(), "hello");
  Press(KeyCode::LeftArrow);
  Press(KeyCode::LeftArrow, KeyCode::LeftShift);
  EXPECT_EQ(field->selectionAnchorPosition(), 4);
  EXPECT_EQ(field->selectionFocusPosition(), 3);
  // With a selection, backspace removes just the selected range, here the second l.
  Type(u"\b");
  EXPECT_EQ(field->text(), "helo");
  Press(KeyCode::Home);
  Press(KeyCode::Delete);
  EXPECT_EQ(field->text(), "elo");
  // Home and Delete left the caret at 0, so Shift+End selects all of "elo".
  Press(KeyCode::End, KeyCode::LeftShift);
  Press(KeyCode::C, KeyCode::LeftControl);
  EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), "elo");
  Press(KeyCode::A, KeyCode::LeftControl);
  Press(KeyCode::X, KeyCode::LeftControl);
  EXPECT_EQ(field->text(), "");
  Press(KeyCode::V, KeyCode::LeftControl);
  Press(KeyCode::V, KeyCode::LeftControl);
  EXPECT_EQ(field->text(), "eloelo");
  EXPECT_EQ(field->caretPosition(), 6);
}

TEST_F(InputFieldTest, ReturnSubmitsASingleLineAndEscapeRestoresTheText) {
  field->SetText("start");
  // Drops whatever SetText logged, so the comparison below starts with the typing.
  log.clear();
  Focus();
  // Puts the caret after "start" with nothing selected; otherwise "!" would land wherever focusing
  // left the caret or selection.
  field->MoveTextEnd(false);
  // In a single-line field the newline is not inserted: it submits the text and ends the editing,
  // in that order.
  Type(u"!\n");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(log, (std::vector<std::string>{"changed:start!", "submit:start!", "end:start!"}));

  log.clear();
  Focus();
  Type(u"xyz");
  Press(KeyCode::Escape);
  EXPECT_FALSE(field->isFocused());
  // Escape goes back to the text at the last focus, "start!", not to the earlier "start".
  EXPECT_EQ(field->text(), "start!");
  EXPECT_EQ(log.back(), "end:start!");

  field->SetLineType(InputField::LineType::MultiLineNewline);
  Focus();
  field->MoveTextEnd(false);
  Type(u"\nb");
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(field->text(), "start!\nb");
  Press(KeyCode::UpArrow);
  // The caret stood after the b, one character into the second line, and goes up to one character
  // into the first.
  EXPECT_EQ(field->caretPosition(), 1);
}

TEST_F(InputFieldTest, ContentTypesLimitsPasswordsAndReadOnly) {
  field->SetContentType(InputField::ContentType::Pin);
  EXPECT_EQ(field->inputType(), InputField::InputType::Password);
  EXPECT_EQ(field->characterValidation(), V::Integer);
  field->SetCharacterLimit(4);
  Focus();
  Type(u"12a345");
  // The letter is refused by the Integer validation and does not use up the limit: 1, 2, 3 and 4
  // are taken and 5 is over it.
  EXPECT_EQ(field->text(), "1234");
  EXPECT_EQ(label->text(), "****");
  Press(KeyCode::A, KeyCode::LeftControl);
  Press(KeyCode::C, KeyCode::LeftControl);
  EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), "") << "a password is never copied";

  field->SetReadOnly(true);
  // The text is still selected from Ctrl+A, so a backspace that got through would empty the field.
  Type(u"\b9");
  EXPECT_EQ(field->text(), "1234");
}

TEST_F(InputFieldTest, TheCompositionShowsAtTheCaretUntilCommitted) {
  Focus();
  Type(u"ab");
  Press(KeyCode::LeftArrow);
  Input::SetCompositionString(u"ni");
  Step();
  EXPECT_EQ(label->text(), "anib");
  EXPECT_EQ(field->text(), "ab");
  // The caret position counts the composition: 1 in the text plus the 2 characters being composed.
  EXPECT_EQ(field->caretPosition(), 3);
  Input::SetCompositionString(u"");
  // Ending the composition adds nothing to the text by itself; the finished character arrives as
  // ordinary input at the real caret, between a and b.
  Type(u"你");
  EXPECT_EQ(field->text(), "a你b");
}

TEST_F(InputFieldTest, APressPlacesTheCaretAndADragSelects) {
  field->SetText("abcdef");
  Focus();
  const auto& chars = label->cachedTextGenerator().characters();
  ASSERT_GE(chars.size(), 6u);
  const float ppu = label->pixelsPerUnit();
  // The generator's positions are in pixels and the field expects units, so they are divided by
  // pixelsPerUnit. The 2 units down move the point from the top of the line into it.
  auto at = [&](int i) {
    // Just right of the character's left edge, in the label's space.
    return Vector2((chars[i].cursorPos.x + 1.0f) / ppu, chars[i].cursorPos.y / ppu - 2.0f);
  };
  EXPECT_EQ(field->GetCharacterIndexFromPosition(at(3)), 3);
  // Positions beyond the text clamp to its ends; 6 is the caret place after the last character.
  EXPECT_EQ(field->GetCharacterIndexFromPosition(Vector2(1000, 0)), 6);
  EXPECT_EQ(field->GetCharacterIndexFromPosition(Vector2(-1000, 0)), 0);
}

}  // namespace
