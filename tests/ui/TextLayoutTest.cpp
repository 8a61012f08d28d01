// The capped preferred sizes, the font size that fits a height and the
// font refresh after glyph texture rebuilds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGenerator.h"
#include "ui/AdaptablePreferred.h"
#include "ui/TextEx.h"
#include "ui/TextInRectPositionEx.h"
#include "ui/UIFontDirty.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector2;

class TextLayoutTest : public testing_support::CoreTest {
 protected:
  TextEx* NewText(const std::string& content, engine::Font* font = engine::Font::Load("Arial"),
                  Vector2 size = Vector2(1000.0f, 100.0f)) {
    engine::GameObject* go =
        engine::GameObject::Create("Text", nullptr, std::make_unique<engine::RectTransform>(), true);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(size);
    auto* text = go->AddComponent<TextEx>();
    text->SetFont(font);
    text->SetFontSize(20);
    text->SetText(content);
    return text;
  }
};

TEST_F(TextLayoutTest, TextPreferredSizeIsCappedPerAxis) {
  TextEx* text = NewText("Harbor lights at night");
  const float width = text->preferredWidth();
  const float height = text->preferredHeight();
  ASSERT_GT(width, 60.0f);
  auto* element = text->gameObject()->AddComponent<TextAdaptablePreferred>();
  struct Case {
    bool use;
    float max;
    float expected;
  };
  for (const Case& c : std::vector<Case>{{true, width - 50.0f, width - 50.0f},
                                         {true, width + 50.0f, width},
                                         {false, width + 50.0f, -1.0f}}) {
    element->_usePreferredWidth = c.use;
    element->_preferredWidthMax = c.max;
    element->CalculateLayoutInputHorizontal();
    EXPECT_FLOAT_EQ(element->preferredWidth(), c.expected) << c.use << " " << c.max;
  }
  element->_usePreferredHeight = true;
  element->_preferredHeightMax = 1000.0f;
  element->CalculateLayoutInputVertical();
  EXPECT_FLOAT_EQ(element->preferredHeight(), height);

  // Without a text the last values stay.
  element->_Text = nullptr;
  element->_usePreferredWidth = false;
  element->CalculateLayoutInputHorizontal();
  EXPECT_FLOAT_EQ(element->preferredWidth(), -1.0f);
  element->_usePreferredWidth = true;
  element->CalculateLayoutInputHorizontal();
  EXPECT_FLOAT_EQ(element->preferredWidth(), -1.0f);
  // The text is looked up again at enable.
  element->SetEnabled(false);
  element->SetEnabled(true);
  element->CalculateLayoutInputHorizontal();
  EXPECT_FLOAT_EQ(element->preferredWidth(), std::min(width, element->_preferredWidthMax));
}

TEST_F(TextLayoutTest, GroupPreferredSizeIsCapped) {
  engine::GameObject* go =
      engine::GameObject::Create("Group", nullptr, std::make_unique<engine::RectTransform>(), true);
  go->AddComponent<engine::HorizontalLayoutGroup>();
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* child =
        engine::GameObject::Create("Child", go->transform(), std::make_unique<engine::RectTransform>(), true);
    auto* e = child->AddComponent<engine::LayoutElement>();
    e->SetPreferredWidth(100.0f);
    e->SetPreferredHeight(40.0f);
  }
  auto* element = go->AddComponent<GroupAdaptablePreferred>();
  element->_usePreferredWidth = true;
  element->_preferredWidthMax = 200.0f;
  element->_usePreferredHeight = true;
  element->_preferredHeightMax = 100.0f;
  go->GetComponent<engine::HorizontalLayoutGroup>()->CalculateLayoutInputHorizontal();
  go->GetComponent<engine::HorizontalLayoutGroup>()->CalculateLayoutInputVertical();
  element->CalculateLayoutInputHorizontal();
  element->CalculateLayoutInputVertical();
  EXPECT_FLOAT_EQ(element->preferredWidth(), 200.0f);
  EXPECT_FLOAT_EQ(element->preferredHeight(), 40.0f);
}

TEST_F(TextLayoutTest, FontSizeFittingAHeightIsOneBelowTheLastMeasured) {
  TextEx* text = NewText("Harbor lights at night over the quiet water of the bay", engine::Font::Load("Arial"),
                         Vector2(200.0f, 50.0f));
  const engine::Rect r = text->rectTransform()->rect();
  auto heightAt = [&](int size) {
    engine::TextGenerationSettings s = text->GetGenerationSettings(Vector2(r.width, r.height));
    s.fontSize = size;
    return text->cachedTextGeneratorForLayout().GetPreferredHeight(text->text(), s) / text->pixelsPerUnit();
  };
  ASSERT_GT(heightAt(27), heightAt(26));
  TextAdaptablePreferred::SetPreferredHeightInMaxHeight(text, heightAt(26), 30, 20);
  EXPECT_EQ(text->fontSize(), 25);
  TextAdaptablePreferred::SetPreferredHeightInMaxHeight(text, 1.0f, 30, 20);
  EXPECT_EQ(text->fontSize(), 20);
  TextAdaptablePreferred::SetPreferredHeightInMaxHeight(text, 10000.0f, 30, 20);
  EXPECT_EQ(text->fontSize(), 29);
}

TEST_F(TextLayoutTest, EveryFontRebuiltInAFrameGetsItsTextsRefreshedOnce) {
  engine::Font* arial = engine::Font::Load("Arial");
  engine::Font* liberation = engine::Font::Load("Liberation Sans");
  engine::Font* third = engine::Font::CreateDynamicFontFromOSFont("Arial", 18);
  ASSERT_NE(arial, liberation);
  ASSERT_NE(third, arial);
  ASSERT_NE(third, liberation);
  TextEx* a = NewText("a", arial);
  TextEx* b = NewText("b", liberation);
  TextEx* c = NewText("c", third);
  TextEx* hidden = NewText("h", arial);
  hidden->gameObject()->SetActive(false);
  auto* dirty = engine::GameObject::Create("FontDirty")->AddComponent<UIFontDirty>();

  // The atlas's own repair runs at once; this one waits for the late frame.
  engine::Font::textureRebuilt.Invoke(arial);
  engine::Font::textureRebuilt.Invoke(liberation);
  engine::Font::textureRebuilt.Invoke(arial);
  EXPECT_EQ(dirty->dirtyFont.Get(), arial);
  EXPECT_TRUE(dirty->isDirty);
  const int beforeA = a->fontTextureChanges(), beforeB = b->fontTextureChanges();
  const int beforeC = c->fontTextureChanges(), beforeHidden = hidden->fontTextureChanges();
  Step();
  EXPECT_EQ(a->fontTextureChanges(), beforeA + 1);
  EXPECT_EQ(b->fontTextureChanges(), beforeB + 1);
  EXPECT_EQ(c->fontTextureChanges(), beforeC);
  EXPECT_EQ(hidden->fontTextureChanges(), beforeHidden);
  EXPECT_FALSE(dirty->isDirty);
  EXPECT_EQ(dirty->dirtyFont.Get(), nullptr);
  // Nothing reported: nothing refreshed.
  Step();
  EXPECT_EQ(a->fontTextureChanges(), beforeA + 1);
  // One font in a frame.
  engine::Font::textureRebuilt.Invoke(third);
  const int cNow = c->fontTextureChanges();
  Step();
  EXPECT_EQ(c->fontTextureChanges(), cNow + 1);
  EXPECT_EQ(a->fontTextureChanges(), beforeA + 1);
}

class TextInRectTest : public TextLayoutTest {
 protected:
  // A text inside a 400 x 100 frame, placed by the component.
  TextInRectPositionEx* Place(TextInRectPositionEx::Direction direction, float percent) {
    engine::GameObject* frame =
        engine::GameObject::Create("Frame", nullptr, std::make_unique<engine::RectTransform>(), true);
    auto* frameRect = static_cast<engine::RectTransform*>(frame->transform());
    frameRect->SetSizeDelta(Vector2(400.0f, 100.0f));
    TextEx* text = NewText("Tide", engine::Font::Load("Arial"), Vector2(100.0f, 30.0f));
    text->transform()->SetParent(frame->transform());
    auto* place = text->gameObject()->AddComponent<TextInRectPositionEx>();
    place->maskRectRange = frameRect;
    place->direction = direction;
    place->space = 10.0f;
    place->posPercent = percent;
    Step();
    return place;
  }
  static float X(TextInRectPositionEx* place) {
    return static_cast<engine::RectTransform*>(place->transform())->anchoredPosition().x;
  }
  static float PreferredWidth(TextInRectPositionEx* place) { return place->ctrlText->preferredWidth(); }
};

TEST_F(TextInRectTest, EndPointsByDirection) {
  TextInRectPositionEx* left = Place(TextInRectPositionEx::Direction::Left, 0.5f);
  const float pw = PreferredWidth(left);
  EXPECT_FLOAT_EQ(left->startPos().x, -(200.0f + pw + 2.0f));
  EXPECT_FLOAT_EQ(left->endPos().x, -190.0f);
  EXPECT_FLOAT_EQ(X(left), (-(200.0f + pw + 2.0f) - 190.0f) / 2.0f);
  EXPECT_EQ(static_cast<engine::RectTransform*>(left->transform())->pivot(), Vector2(0.0f, 0.5f));
  // With a text 100 wide these are -302, -190 and -246.
  EXPECT_FLOAT_EQ(TextInRectPositionEx::GetValueByPercent(-302.0f, -190.0f, 0.5f), -246.0f);
  EXPECT_FLOAT_EQ(TextInRectPositionEx::GetValueByPercent(-302.0f, -190.0f, 1.5f), -134.0f);

  TextInRectPositionEx* right = Place(TextInRectPositionEx::Direction::Right, 0.0f);
  EXPECT_FLOAT_EQ(right->startPos().x, 200.0f);
  EXPECT_FLOAT_EQ(right->endPos().x, -190.0f);
  EXPECT_FLOAT_EQ(X(right), 200.0f);

  TextInRectPositionEx* top = Place(TextInRectPositionEx::Direction::Top, 1.0f);
  EXPECT_FLOAT_EQ(top->endPos().y, 40.0f);
  EXPECT_FLOAT_EQ(top->startPos().y, 50.0f + top->ctrlText->preferredHeight() + 2.0f);
  TextInRectPositionEx* bottom = Place(TextInRectPositionEx::Direction::Bottom, 0.0f);
  EXPECT_FLOAT_EQ(bottom->startPos().y, -50.0f);
}

TEST_F(TextInRectTest, MovesOnlyBeyondTheThresholdAndFollowsLayoutChanges) {
  TextInRectPositionEx* left = Place(TextInRectPositionEx::Direction::Left, 0.5f);
  const float at = X(left);
  left->posPercent = 0.5004f;
  Step();
  EXPECT_FLOAT_EQ(X(left), at);
  left->posPercent = 0.0f;
  Step();
  EXPECT_FLOAT_EQ(X(left), left->startPos().x);
  // A longer text: the start moves further out at once.
  const float before = left->startPos().x;
  left->ctrlText->SetText("Tide and harbor");
  EXPECT_LT(left->startPos().x, before);
  EXPECT_FLOAT_EQ(X(left), left->startPos().x);
  // Disabled: the disable fraction.
  left->posPercentOnDisable = 1.0f;
  left->SetEnabled(false);
  EXPECT_FLOAT_EQ(X(left), -190.0f);
}

TEST_F(TextInRectTest, WithoutATextOneErrorAndNoMove) {
  engine::GameObject* go =
      engine::GameObject::Create("Bare", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* place = go->AddComponent<TextInRectPositionEx>();
  place->posPercent = 1.0f;
  Step(3);
  EXPECT_EQ(m_log.Messages(engine::LogType::Error).size(), 1u);
  EXPECT_EQ(static_cast<engine::RectTransform*>(go->transform())->anchoredPosition(), Vector2(0.0f, 0.0f));
  m_log.Clear();
}

}  // namespace
