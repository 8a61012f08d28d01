// The extended input field, typed key by key through the engine's input:
// emoji as private-use characters (shared, numbered from U+E000, restarted
// by an assignment), the switch that drops them, the line-feed limit, the
// one-character event, insertion by the scripts while not editing, the
// assignment steps, the on-screen keyboard and the emoji filters.
#include "ui/InputFieldEx.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assets/EmojiConfig.h"
#include "core/CoreFixture.h"
#include "engine/Font.h"
#include "engine/GUIUtility.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ObjectTree.h"
#include "engine/TouchScreenKeyboard.h"
#include "engine/Utf.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputFieldSteps.h"
#include "engine/ui/UiTestUtil.h"
#include "ui/UIModule.h"
#include "ui/TextEx.h"
#include "ui/UIHelper.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Input;
using engine::KeyCode;
using engine::Vector2;

// The first two characters the field hands out for emoji, in order of first appearance. Which
// emoji they stand for depends on the text, so the tests compare them with the emoji text as well.
constexpr char16_t kE0 = 0xE000;
constexpr char16_t kE1 = 0xE001;
// Each emoji is a surrogate pair, two UTF-16 units, whereas the field's own text holds one
// character for it. Lengths and caret positions therefore differ between the two forms.
const std::u16string kGrin = u"\U0001F600";
const std::u16string kSmile = u"\U0001F603";

class InputFieldExTest : public ui_test::InputFieldSteps<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    InputFieldSteps::SetUp();
    // The entries are named by the hexadecimal code point and carry a UV rectangle. These two are
    // all the table holds.
    EmojiConfig cfg;
    cfg.m_datas.push_back({"1f600", engine::Vector4(0, 0, 0.5f, 0.5f)});
    cfg.m_datas.push_back({"1f603", engine::Vector4(0.5f, 0, 0.5f, 0.5f)});
    TextEx::InitEmjDic(cfg);
    canvas = ui_test::NewCanvas("Canvas");
    system = ui_test::NewEventSystem();
    auto* rt = ui_test::NewRect("Input", canvas.rect, Vector2(300, 40), Vector2(0, 0));
    field = rt->gameObject()->AddComponent<InputFieldEx>();
    // Emoji support is switched on twice, here for the numbering in the field and below on the
    // label for the display.
    field->m_isSupportEmoji = true;
    auto* labelRect = ui_test::NewRect("Text", rt, Vector2(280, 40), Vector2(0, 0));
    label = labelRect->gameObject()->AddComponent<TextEx>();
    label->SetFont(engine::Font::Load("Arial"));
    label->SetFontSize(20);
    label->m_supportEmoji = true;
    field->SetTextComponent(label);
  }

  // This name hides the base version, so the call has to be qualified to reach the one that takes
  // the event system and the field.
  void Focus() { InputFieldSteps::Focus(system, field); }

  ui_test::CanvasParts canvas{};
  engine::EventSystem* system = nullptr;
  InputFieldEx* field = nullptr;
  TextEx* label = nullptr;
};

TEST_F(InputFieldExTest, TypedEmojiShareTheirCharacterAndAssignmentRestartsTheNumbering) {
  Focus();
  Type(kGrin);
  Type(u"a");
  Type(kGrin);
  Type(kSmile);
  // The second grin reuses U+E000 and the smile gets the next number. The caret stands at 4
  // although the emoji text is seven units long.
  EXPECT_EQ(field->textU16(), (std::u16string{kE0, u'a', kE0, kE1}));
  EXPECT_EQ(field->GetEmjTextU16(), kGrin + u"a" + kGrin + kSmile);
  EXPECT_EQ(field->caretPosition(), 4);
  EXPECT_EQ(label->outputText(), kGrin + u"a" + kGrin + kSmile) << "the label shows the emoji";

  // One emoji is one character for the caret and for deletion.
  Type(u"\b");
  EXPECT_EQ(field->textU16(), (std::u16string{kE0, u'a', kE0}));

  // Assignment numbers the emoji afresh: the smile, U+E001 a moment ago, now comes first and gets
  // U+E000, and the grin becomes U+E001.
  field->SetText(engine::Utf16ToUtf8(kSmile + u"x" + kGrin));
  EXPECT_EQ(field->textU16(), (std::u16string{kE0, u'x', kE1}));
  EXPECT_EQ(field->GetEmjTextU16(), kSmile + u"x" + kGrin);
}

TEST_F(InputFieldExTest, RemoveEmojiDropsThemAndMakesNoCharacter) {
  field->m_removeEmoji = true;
  field->SetText(engine::Utf16ToUtf8(u"a" + kGrin + u"b\u00A9"));
  EXPECT_EQ(field->textU16(), u"ab");
  Focus();
  field->MoveTextEnd(false);
  Type(kSmile);
  Type(u"c");
  EXPECT_EQ(field->textU16(), u"abc");
  EXPECT_TRUE(field->emjDic().empty());

  // Without support, emoji stay as they are.
  field->m_isSupportEmoji = false;
  field->m_removeEmoji = false;
  field->SetText(engine::Utf16ToUtf8(u"a" + kGrin));
  EXPECT_EQ(field->textU16(), u"a" + kGrin);
}

TEST_F(InputFieldExTest, TheLineFeedLimitStopsEnterOnlyWhenPositive) {
  struct Case {
    bool limit;
    int nub;
    size_t feeds;
  } cases[] = {{true, 10, 10}, {true, 3, 3}, {true, 0, 12}, {true, -1, 12}, {false, 10, 12}};
  field->SetLineType(engine::InputField::LineType::MultiLineNewline);
  for (const Case& c : cases) {
    field->m_isLimitNewLine = c.limit;
    field->m_limitNewLineNub = c.nub;
    field->SetText("");
    Focus();
    for (int i = 0; i < 12; ++i) Type(u"\n");
    // The reference follows the field's text, so the check of the last character sees the "z"
    // typed after the count. That letter must go in even when the feeds are used up.
    const std::u16string& t = field->textU16();
    EXPECT_EQ(static_cast<size_t>(std::count(t.begin(), t.end(), u'\n')), c.feeds) << c.limit << " " << c.nub;
    Type(u"z");
    EXPECT_EQ(t.back(), u'z');
    // Deselecting ends the editing, so the next case starts from an unfocused field.
    system->SetSelectedGameObject(nullptr);
  }
}

TEST_F(InputFieldExTest, InsertStrWhileNotEditingGoesInAtTheCaret) {
  field->SetText("abc");
  ASSERT_FALSE(field->isFocused());
  // Two characters go in at position 1, giving a + XY + bc, and the caret moves past them to 1 + 2
  // = 3.
  field->SetCaretPosition(1);
  field->InsertStr("XY");
  EXPECT_EQ(field->text(), "aXYbc");
  EXPECT_EQ(field->caretPosition(), 3);
  EXPECT_FALSE(field->m_ignorePlaceEditing);
  field->InsertStr(0, ">");
  EXPECT_EQ(field->text(), ">aXYbc");
  // An emoji from the scripts goes in at the insertion point, which moves on.
  field->m_notAllowPosition = 2;
  field->InsertEmj("1f600");
  EXPECT_EQ(field->textU16(), (std::u16string{u'>', u'a', kE0, u'X', u'Y', u'b', u'c'}));
  EXPECT_EQ(field->notAllowPosition(), 3);
  // The name is read as a hexadecimal number, and one that is not is reported by an exception.
  EXPECT_THROW(field->InsertEmj("zz"), std::invalid_argument);

  // Normal input afterwards.
  Focus();
  field->MoveTextEnd(false);
  Type(u"!");
  EXPECT_EQ(field->GetEmjTextU16(), u">a" + kGrin + u"XYbc!");
}

TEST_F(InputFieldExTest, ASingleLineAssignmentLosesFeedsAndTabsBeforeValidation) {
  std::u16string seen;
  // Records every character that reaches validation and refuses "x" by returning U+0000, so the
  // test can tell what was removed earlier from what was refused here.
  field->onValidateInput = [&](const std::u16string&, int, char16_t c) {
    seen.push_back(c);
    return c == u'x' ? u'\0' : c;
  };
  // The length is given because the text contains a zero character, at which a plain C string
  // would end. Of the eight characters the feed, the tab and the zero are gone before validation,
  // and the "x" is lost in it.
  field->SetText(std::string("a\nb\tcx\0d", 8));
  EXPECT_EQ(seen, u"abcxd");
  EXPECT_EQ(field->text(), "abcd");
  seen.clear();
  field->SetLineType(engine::InputField::LineType::MultiLineNewline);
  field->SetText(std::string("a\nb\0c", 5));
  EXPECT_EQ(seen, u"a\nbc") << "U+0000 goes before validation";
  EXPECT_EQ(field->text(), "a\nbc");
}

TEST_F(InputFieldExTest, OneCharEventForTypedCharactersAndOneLongerAssignments) {
  std::vector<std::pair<char16_t, int>> added;
  field->SetOnAddOneChar([&](char16_t c, int index) { added.emplace_back(c, index); });
  Focus();
  Type(u"a");
  Type(u"b");
  Press(KeyCode::LeftArrow);
  Type(u"c");
  EXPECT_EQ(field->text(), "acb");
  // The index is the caret position after the character. After the left arrow the caret stands at
  // 1, so "c" goes in there and is reported as 2.
  EXPECT_EQ(added, (std::vector<std::pair<char16_t, int>>{{u'a', 1}, {u'b', 2}, {u'c', 2}}));

  added.clear();
  // An assignment that is longer by exactly one is treated like typing: "X" stands at index 2 and
  // is reported as 3.
  field->SetText("acXb");  // one more, inside
  EXPECT_EQ(added, (std::vector<std::pair<char16_t, int>>{{u'X', 3}}));
  added.clear();
  // Neither a text longer by two nor a paste of six characters raises the event, as both add more
  // than one character at once.
  field->SetText("acXbYZ");  // two more
  engine::GUIUtility::SetSystemCopyBuffer("pasted");
  field->MoveTextEnd(false);
  Press(KeyCode::V, KeyCode::LeftControl);
  EXPECT_EQ(field->text(), "acXbYZpasted");
  EXPECT_TRUE(added.empty());
}

TEST_F(InputFieldExTest, LimitsHoldForTypingAndAssignment) {
  field->SetCharacterLimit(3);
  Focus();
  Type(u"ab");
  Type(kGrin);
  Type(u"c");
  // The emoji counts as one towards the limit although it was typed as two units, so it fills the
  // third place and "c" is refused.
  EXPECT_EQ(field->textU16(), (std::u16string{u'a', u'b', kE0}));
  field->SetText("wxyz");
  EXPECT_EQ(field->text(), "wxy");
  // A limit of 0 lifts the field's own limit, but the engine's maximum length still holds, and the
  // "r" typed into the full text is not taken.
  field->SetCharacterLimit(0);
  field->SetText(std::string(engine::InputField::k_MaxTextLength, 'q'));
  field->MoveTextEnd(false);
  Type(u"r");
  EXPECT_EQ(field->textU16().size(), static_cast<size_t>(engine::InputField::k_MaxTextLength));
}

TEST_F(InputFieldExTest, TheOnScreenKeyboardGetsTheEmojiTextAndTheChatKind) {
  // The scripted keyboard has to be installed before the field gets the focus, because focusing is
  // what opens it.
  engine::ScriptedTouchScreenKeyboard::InstallScripted();
  field->SetCustomKeyboardType(CustomKeyboardType::Chat);
  field->SetText(engine::Utf16ToUtf8(u"hi" + kGrin));
  Focus();
  auto* keyboard = dynamic_cast<engine::ScriptedTouchScreenKeyboard*>(field->touchScreenKeyboard());
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard->options().customKind, 1);
  EXPECT_EQ(engine::Utf8ToUtf16(keyboard->text()), u"hi" + kGrin);

  // The keyboard works with real emoji, so its text is numbered anew when the field takes it over:
  // the smile, now first, gets U+E000. The field picks up text and selection in its next frame,
  // hence the step.
  keyboard->SetText(engine::Utf16ToUtf8(u"hi" + kSmile + kGrin));
  keyboard->SetSelection({4, 0});
  Step();
  EXPECT_EQ(field->textU16(), (std::u16string{u'h', u'i', kE0, kE1}));
  EXPECT_EQ(field->caretPosition(), 4);
  Type(u"typed");  // no in-place editing while the keyboard is open
  EXPECT_EQ(field->textU16().size(), 4u);
  keyboard->SetStatus(engine::TouchScreenKeyboard::Status::Done);
  Step();
  EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldExTest, TheLabelScrollsCountingEachEmojiAsThePlaceholderWidth) {
  Focus();
  // Ten emoji and thirty letters, more than the 280 unit wide label can show at size 20. With the
  // caret at the end, the drawn range must finish at the last of the 40 characters and start
  // somewhere after the first.
  for (int i = 0; i < 40; ++i) Type(i % 4 == 0 ? std::u16string_view(kGrin) : std::u16string_view(u"w"));
  EXPECT_GT(field->spaceWidth(), 0.0f);
  EXPECT_GT(field->drawStart(), 0);
  EXPECT_EQ(field->drawEnd(), static_cast<int>(field->textU16().size()));
  Press(KeyCode::Home);
  EXPECT_EQ(field->drawStart(), 0);
  EXPECT_LT(field->drawEnd(), static_cast<int>(field->textU16().size()));
}

TEST_F(InputFieldExTest, ACloneCarriesTheSwitchesAndTheText) {
  UIModule::RegisterComponentTypes();  // templates create the types by name
  field->m_removeEmoji = true;
  field->m_isLimitNewLine = true;
  field->m_limitNewLineNub = 3;
  field->SetCustomKeyboardType(CustomKeyboardType::Chat);
  field->SetCharacterLimit(5);
  field->SetText("abc");
  auto* copy = engine::Instantiate(field->gameObject(), canvas.rect)->GetComponent<InputFieldEx>();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->m_isSupportEmoji);
  EXPECT_TRUE(copy->m_removeEmoji);
  EXPECT_EQ(copy->m_limitNewLineNub, 3);
  EXPECT_EQ(copy->customKeyboardType(), CustomKeyboardType::Chat);
  EXPECT_EQ(copy->characterLimit(), 5);
  EXPECT_EQ(copy->text(), "abc");
  ASSERT_NE(copy->textComponent(), nullptr);
  // The clone's link must point at the label cloned with it. If it still pointed at the original's
  // label, editing the copy would change what the first field shows.
  EXPECT_NE(copy->textComponent(), field->textComponent()) << "the copy's own label";
}

TEST_F(InputFieldExTest, TheEmojiFiltersRefuseEveryEmojiUnit) {
  // The filters see one UTF-16 unit at a time, so both halves of a surrogate pair have to be
  // refused on their own, as do the private-use, variation selector and joiner characters. A
  // result of 0 means the character is dropped.
  for (char16_t c : {char16_t{0xA9}, char16_t{0x2764}, char16_t{0xD83D}, char16_t{0xDE00}, char16_t{0xE000},
                     char16_t{0xFE0F}, char16_t{0x200D}}) {
    ASSERT_TRUE(UIHelper::isEmojiCharacter(c));
    EXPECT_EQ(InputFieldExEmojiFilter::Validate(u"", 0, c), 0) << static_cast<int>(c);
    EXPECT_EQ(InputFieldEmojiFilter::Validate(u"", 0, c), 0) << static_cast<int>(c);
  }
  EXPECT_EQ(InputFieldEmojiFilter::Validate(u"", 0, u'中'), u'中');

  field->gameObject()->AddComponent<InputFieldExEmojiFilter>();
  Focus();
  Type(u"a" + kGrin + u"b");
  EXPECT_EQ(field->text(), "ab");

  auto* plainRect = ui_test::NewRect("Plain", canvas.rect, Vector2(300, 40), Vector2(0, 100));
  auto* plain = plainRect->gameObject()->AddComponent<engine::InputField>();
  plain->SetTextComponent(ui_test::NewRect("T", plainRect)->gameObject()->AddComponent<engine::Text>());
  plainRect->gameObject()->AddComponent<InputFieldEmojiFilter>();
  // The filter works on assignment as well as on typing: the grin's two halves and U+2764 are
  // dropped one by one, leaving "xy".
  plain->SetText(engine::Utf16ToUtf8(u"x" + kGrin + u"\u2764y"));
  EXPECT_EQ(plain->text(), "xy");
}

}  // namespace
