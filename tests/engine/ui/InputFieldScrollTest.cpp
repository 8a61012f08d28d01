// The input field's visible window over several lines, the scrolling of a
// drag held outside the label, and the caret's and selection's drawing.
#include <gtest/gtest.h>

#include <string>

#include "common/EngineFixture.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "InputFieldSteps.h"
#include "UiTestUtil.h"

namespace {

using engine::InputField;
using engine::KeyCode;
using engine::Vector2;

// An 800 x 600 screen, one overlay canvas at scale 1: a field at the centre
// whose label is as high as three lines of its font.
class InputFieldScrollTest : public ui_test::InputFieldSteps<testing_support::EngineTest> {
 protected:
  void SetUp() override {
    InputFieldSteps::SetUp();
    engine::Screen::SetResolution(800, 600);
    canvas = ui_test::NewCanvas("Canvas");
    system = ui_test::NewEventSystem();
    auto* rt = ui_test::NewRect("Input", canvas.rect, Vector2(200, 100), Vector2(0, 0));
    rt->gameObject()->AddComponent<engine::Image>();  // takes the presses
    field = rt->gameObject()->AddComponent<InputField>();
    labelRect = ui_test::NewRect("Text", rt, Vector2(200, 100), Vector2(0, 0));
    label = labelRect->gameObject()->AddComponent<engine::Text>();
    label->SetFont(engine::Font::Load("Arial"));
    label->SetFontSize(20);
    labelRect->SetSizeDelta(Vector2(200, LinesHeight(3) + 1.0f));
    field->SetTextComponent(label);
    field->SetLineType(InputField::LineType::MultiLineNewline);
  }
  // The height of n lines of the label's font, in units.
  float LinesHeight(int n) {
    engine::TextGenerationSettings settings = label->GetGenerationSettings(Vector2(200, 1000));
    std::u16string text(u"x");
    for (int i = 1; i < n; ++i) text += u"\nx";
    engine::TextGenerator gen;
    gen.Populate(text, settings);
    const auto& lines = gen.lines();
    return (lines.front().topY - (lines.back().topY - lines.back().height)) / label->pixelsPerUnit();
  }
  void Focus() { InputFieldSteps::Focus(system, field); }
  // A screen point at a height inside the label (0 its top, 1 its bottom), at its horizontal middle.
  Vector2 AtLabel(float x, float down) {
    const float h = labelRect->rect().height;
    return Vector2(400 + x, 300 + h * 0.5f - h * down);
  }

  ui_test::CanvasParts canvas{};
  engine::EventSystem* system = nullptr;
  InputField* field = nullptr;
  engine::RectTransform* labelRect = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(InputFieldScrollTest, SeveralLinesShowAWindowOfWholeLinesAroundTheCaret) {
  field->SetText("l0\nl1\nl2\nl3\nl4\nl5");
  Focus();
  EXPECT_EQ(field->drawStart(), 0);
  EXPECT_EQ(label->text(), "l0\nl1\nl2\n");
  Press(KeyCode::End);
  EXPECT_EQ(field->drawStart(), 9);
  EXPECT_EQ(field->drawEnd(), 17);
  EXPECT_EQ(label->text(), "l3\nl4\nl5");
  // Up to the window's first line and one beyond: the window moves one line.
  for (int i = 0; i < 3; ++i) Press(KeyCode::UpArrow);
  EXPECT_EQ(field->drawStart(), 6);
  EXPECT_EQ(label->text(), "l2\nl3\nl4\n");
  Press(KeyCode::Home);
  EXPECT_EQ(field->drawStart(), 0);
  // Deleting the lines under a window that reached the end brings the lines above into it.
  Press(KeyCode::End);
  for (int i = 0; i < 6; ++i) Type(u"\b");
  EXPECT_EQ(field->text(), "l0\nl1\nl2\nl3");
  EXPECT_EQ(field->drawStart(), 3);
  EXPECT_EQ(label->text(), "l1\nl2\nl3");
  // A wrapped line counts as lines too.
  field->SetText("one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
                 "sixteen seventeen eighteen nineteen twenty");
  Press(KeyCode::End);
  EXPECT_GT(field->drawStart(), 0);
  EXPECT_EQ(field->drawEnd(), static_cast<int>(field->text().size()));
}

TEST_F(InputFieldScrollTest, ADragHeldBelowTheLabelScrollsALineEveryTenthOfASecond) {
  field->SetText("l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7");
  Focus();
  engine::EventSystem::InjectPointerDown(AtLabel(-99, 0.1f));
  Step();
  ASSERT_EQ(field->selectionFocusPosition(), 0);
  engine::EventSystem::InjectPointerMove(AtLabel(-99, 1.5f));  // below the label
  Step();
  // The start of a line at the window's bottom.
  const int atBottom = field->selectionFocusPosition();
  ASSERT_TRUE(atBottom == 6 || atBottom == 9) << atBottom;
  EXPECT_EQ(field->selectionAnchorPosition(), 0);
  // 0.1 s later a line further, and the window follows; 0.2 s more, two more.
  Step(6);
  EXPECT_EQ(field->selectionFocusPosition(), atBottom + 3);
  EXPECT_EQ(field->drawStart(), atBottom - 3);
  Step(12);
  EXPECT_EQ(field->selectionFocusPosition(), atBottom + 9);
  EXPECT_EQ(field->selectionAnchorPosition(), 0);
  // Released, it stops.
  engine::EventSystem::InjectPointerUp(AtLabel(-99, 1.5f));
  Step(12);
  EXPECT_EQ(field->selectionFocusPosition(), atBottom + 9);
}

TEST_F(InputFieldScrollTest, ADragHeldBesideASingleLineScrollsACharacterEveryTwentiethOfASecond) {
  field->SetLineType(InputField::LineType::SingleLine);
  field->SetText("abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz");
  Focus();
  ASSERT_LT(field->drawEnd(), static_cast<int>(field->text().size()));
  engine::EventSystem::InjectPointerDown(AtLabel(-99, 0.5f));
  Step();
  engine::EventSystem::InjectPointerMove(AtLabel(150, 0.5f));  // right of the label
  Step();
  const int shown = field->drawEnd();
  EXPECT_EQ(field->selectionFocusPosition(), shown);
  Step(6);  // 0.1 s: two steps
  EXPECT_EQ(field->selectionFocusPosition(), shown + 2);
  EXPECT_GE(field->drawEnd(), shown + 2);
  EXPECT_GT(field->drawStart(), 0);
  // Above a single line there is nowhere to go.
  engine::EventSystem::InjectPointerMove(AtLabel(0, -1.0f));
  Step();
  const int held = field->selectionFocusPosition();
  Step(12);
  EXPECT_EQ(field->selectionFocusPosition(), held);
  engine::EventSystem::InjectPointerUp(AtLabel(0, -1.0f));
  Step();
}

TEST_F(InputFieldScrollTest, TheCaretBlinksAndASelectionIsDrawnLineByLine) {
  field->SetText("ab\ncd");
  EXPECT_EQ(field->caretRenderer(), nullptr) << "nothing drawn before editing";
  Focus();
  engine::CanvasRenderer* caret = field->caretRenderer();
  ASSERT_NE(caret, nullptr);
  // Beside the label, just before it, over the same rectangle.
  EXPECT_EQ(field->caretRectTrans()->Parent(), labelRect->Parent());
  EXPECT_EQ(field->caretRectTrans()->GetSiblingIndex() + 1, labelRect->GetSiblingIndex());
  EXPECT_EQ(field->caretRectTrans()->rect().Size(), labelRect->rect().Size());
  EXPECT_EQ(field->caretRectTrans()->gameObject()->Name(), "Input Input Caret");
  Press(KeyCode::End);
  ASSERT_EQ(caret->vertexCount(), 4);
  // One unit wide after "cd", over the second line.
  const auto& chars = label->cachedTextGenerator().characters();
  ASSERT_GE(chars.size(), 5u);
  const float ppu = label->pixelsPerUnit();
  const float right = (chars[4].cursorPos.x + chars[4].charWidth) / ppu;
  EXPECT_NEAR(caret->vertices()[0].position.x, right, 0.01f);
  EXPECT_NEAR(caret->vertices()[2].position.x - caret->vertices()[0].position.x, 1.0f, 0.001f);
  EXPECT_LT(caret->vertices()[1].position.y, chars[0].cursorPos.y / ppu) << "below the first line";
  EXPECT_EQ(engine::Color(caret->vertices()[0].color), field->caretColor());
  // Blinking at 0.85 a second: off after half a period, on again after a whole.
  Step(36);
  EXPECT_FALSE(field->caretVisible());
  EXPECT_EQ(caret->vertexCount(), 0);
  Step(36);
  EXPECT_TRUE(field->caretVisible());
  EXPECT_EQ(caret->vertexCount(), 4);
  // A move starts the blink afresh.
  Step(30);
  Press(KeyCode::LeftArrow);
  EXPECT_EQ(caret->vertexCount(), 4);

  // A selection over both lines: one quad a line, in the selection colour, never blinking.
  Press(KeyCode::A, KeyCode::LeftControl);
  EXPECT_EQ(caret->vertexCount(), 8);
  EXPECT_EQ(engine::Color(caret->vertices()[0].color), field->selectionColor());
  Step(40);
  EXPECT_EQ(caret->vertexCount(), 8);

  // Editing ends: nothing drawn.
  system->SetSelectedGameObject(nullptr);
  Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(caret->vertexCount(), 0);
}

}  // namespace
