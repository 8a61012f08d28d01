#include "ui/TextEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/EmojiConfig.h"
#include "core/CoreFixture.h"
#include "core/TaskManager.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/TweenPackage.h"
#include "engine/Utf.h"
#include "engine/ui/RectTransform.h"
#include "lua/LuaEventMgr.h"
#include "luabind/LuaFunction.h"
#include "ui/EmojiImage.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector2;

// The component the task manager runs its routines on.
class TaskHost : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TaskHost"; }
};

class TextExTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    TaskManager::Instance().Init(engine::GameObject::Create("Tasks")->AddComponent<TaskHost>());
  }

  TextEx* NewText(float width = 300.0f, float height = 100.0f) {
    engine::GameObject* go =
        engine::GameObject::Create("Text", nullptr, std::make_unique<engine::RectTransform>(), true);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetSizeDelta(Vector2(width, height));
    auto* text = go->AddComponent<TextEx>();
    text->SetFont(engine::Font::Load("Arial"));
    text->SetFontSize(20);
    return text;
  }

  static std::u16string U(const std::string& s) { return engine::Utf8ToUtf16(s); }

  // A handler of event 900 that knows these keys.
  static void AnswerKeys(std::map<std::string, std::string> texts) {
    LuaEventMgr::Instance().RegisterFunc(
        LuaEventDefine::GET_LANGUAGE_TEXT, LuaFunction::FromNative([texts](const LuaFunction::Arguments& args) {
          const std::string key = std::any_cast<std::string>(args.at(0));
          auto it = texts.find(key);
          return it == texts.end() ? std::any() : std::any(it->second);
        }));
  }

  static EmojiConfig Emoji(std::vector<std::pair<std::string, engine::Vector4>> datas,
                           std::vector<std::pair<std::string, std::string>> custom = {}) {
    EmojiConfig cfg;
    for (auto& [name, rect] : datas) cfg.m_datas.push_back({name, rect});
    for (auto& [key, name] : custom) cfg.m_custom.push_back({key, name});
    return cfg;
  }
};

TEST_F(TextExTest, ARepeatedTextDoesNothingUnlessSet) {
  TextEx* text = NewText();
  const std::string linked = "abcd<hyl=P>now</hyl>!";
  text->SetText(linked);
  EXPECT_EQ(text->text(), linked);  // without supportHyperLink the tags stay
  text->supportHyperLink = true;
  text->SetText(linked);
  EXPECT_EQ(text->text(), linked);  // the same text again: nothing happens
  text->m_isSet = true;
  text->SetText(linked);
  EXPECT_EQ(text->text(), "abcdnow!");
  EXPECT_FALSE(text->m_isSet);  // every assignment clears it
  EXPECT_EQ(text->outputTextUtf8(), linked);
}

TEST_F(TextExTest, HyperlinkTagsBecomeRangesWithTheirParameters) {
  TextEx* text = NewText();
  text->supportHyperLink = true;
  text->SetText("abcd<hyl=P>now</hyl>!");
  EXPECT_EQ(text->text(), "abcdnow!");
  ASSERT_EQ(text->hyperlinks().size(), 1u);
  EXPECT_EQ(text->hyperlinks()[0].startIndex, 4);
  EXPECT_EQ(text->hyperlinks()[0].endIndex, 7);
  EXPECT_EQ(text->hyperlinks()[0].param, "P");
  EXPECT_TRUE(text->IsLinkIndex(4));
  EXPECT_TRUE(text->IsLinkIndex(6));
  EXPECT_FALSE(text->IsLinkIndex(7));
}

// Every link and strike range stays on its own characters whatever the
// later steps take out: strike tags, emoji placeholders, dropped emoji.
TEST_F(TextExTest, RangesFollowEveryRemoval) {
  TextEx::InitEmjDic(Emoji({{"1f600", {0, 0, 1, 1}}, {"1f1fa_1f1f8", {0, 0, 1, 1}}}));
  struct Case {
    std::string text;
    std::u16string shown;
    std::vector<std::pair<int, int>> links;
    std::vector<std::pair<int, int>> strikes;
  } cases[] = {
      {"<strikethrough=1>ab</strikethrough>c<hyl=P>de</hyl>", u"abcde", {{3, 5}}, {{0, 2}}},
      {"<hyl=P>ab</hyl><strikethrough=1>c</strikethrough>d", u"abcd", {{0, 2}}, {{2, 3}}},
      {"a\U0001F600b<hyl=P>cd</hyl>", u"a\u2001bcd", {{3, 5}}, {}},
      {"a\U0001F643b<hyl=P>cd</hyl>", u"abcd", {{2, 4}}, {}},  // no picture: dropped
      {"\U0001F1FA\U0001F1F8<hyl=P>x</hyl><strikethrough=1>y</strikethrough>", u"\u2001xy", {{1, 2}}, {{2, 3}}},
      {"<hyl=P>a\U0001F643b</hyl>", u"ab", {{0, 2}}, {}},
      {"plain <hyl=P>link</hyl>", u"plain link", {{6, 10}}, {}},  // nothing to take out: as parsed
  };
  for (const Case& c : cases) {
    TextEx* text = NewText();
    text->supportHyperLink = true;
    text->supportStrikeThrough = true;
    text->m_supportEmoji = true;
    text->SetText(c.text);
    EXPECT_EQ(text->shownText(), c.shown) << c.text;
    std::vector<std::pair<int, int>> links;
    for (const auto& l : text->hyperlinks()) links.emplace_back(l.startIndex, l.endIndex);
    std::vector<std::pair<int, int>> strikes;
    for (const auto& s : text->strikeThroughs()) strikes.emplace_back(s.startIndex, s.endIndex);
    EXPECT_EQ(links, c.links) << c.text;
    EXPECT_EQ(strikes, c.strikes) << c.text;
  }
}

TEST_F(TextExTest, TextByKeyAsksTheScriptsAndShowsAnUnknownKeyInBrackets) {
  TextEx* text = NewText();
  text->supportHyperLink = true;
  // No handler at all.
  text->SetTextByKey("title");
  EXPECT_EQ(text->text(), "[title]");
  AnswerKeys({{"title", "Welcome <hyl=home>home</hyl>"}});
  text->SetTextByKey("title");
  EXPECT_EQ(text->text(), "Welcome home");  // through the pipeline
  ASSERT_EQ(text->hyperlinks().size(), 1u);
  text->SetTextByKey("missing");
  EXPECT_EQ(text->text(), "[missing]");
  EXPECT_TRUE(text->GetKey().empty());  // the key field is not changed

  // A static text shows its key when made.
  engine::GameObject* go =
      engine::GameObject::Create("Static", nullptr, std::make_unique<engine::RectTransform>(), false);
  auto* fixed = go->AddComponent<TextEx>();
  fixed->m_isStatic = true;
  fixed->m_key = "title";
  go->SetActive(true);
  EXPECT_EQ(fixed->text(), "Welcome <hyl=home>home</hyl>");
}

TEST_F(TextExTest, BestFitStepsDownByTwoFromTheMaximum) {
  TextEx* probe = NewText();
  probe->SetText("One line");
  auto heightAt = [&](int size) {
    probe->SetFontSize(size);
    return probe->preferredHeight();
  };
  const float fitsAt25 = (heightAt(25) + heightAt(26)) / 2.0f;
  struct Case {
    float height;
    int expected;
  } cases[] = {
      {heightAt(30) + 1.0f, 30},
      {fitsAt25, 24},      // 30, 28, 26 are too tall; 24 is the first tried that fits
      {1.0f, 20},          // nothing fits: 22 is above the minimum, so 20 is tried and kept
  };
  for (const Case& c : cases) {
    TextEx* text = NewText(300.0f, c.height);
    text->isNewBestFit = true;
    text->SetNewBestFitMinFontSize(21);
    text->SetNewBestFitMaxFontSize(30);
    text->SetNewBestFitMaxFontSize(0);  // ignored
    text->SetText("One line");
    EXPECT_EQ(text->fontSize(), c.expected) << c.height;
  }
  // Against a width instead of the height.
  TextEx* wide = NewText(300.0f, 1.0f);
  wide->isNewBestFit = true;
  wide->m_isMaxWidth = true;
  probe->SetFontSize(26);
  wide->m_maxWidth = probe->preferredWidth() + 0.5f;
  wide->SetNewBestFitMinFontSize(10);
  wide->SetNewBestFitMaxFontSize(30);
  wide->SetText("One line");
  EXPECT_EQ(wide->fontSize(), 26);
}

// A text that fits at no size ends at the last step of 1 or more, with the
// default minimum (-1) as with a set one.
TEST_F(TextExTest, BestFitThatNeverFitsEndsAtTheSmallestStep) {
  struct Case {
    int min, max, expected;
  } cases[] = {{-1, 30, 2}, {-1, 29, 1}, {1, 30, 2}, {2, 30, 2}, {3, 30, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    TextEx* text = NewText(300.0f, 0.5f);
    text->isNewBestFit = true;
    text->newBestFitMinFontSize = c.min;
    text->SetNewBestFitMaxFontSize(c.max);
    text->SetText("One line");
    EXPECT_EQ(text->fontSize(), c.expected);
  }
}

TEST_F(TextExTest, ALayoutBestFitRefitsAtOnceAndTwoFramesLater) {
  engine::GameObject* go =
      engine::GameObject::Create("Fit", nullptr, std::make_unique<engine::RectTransform>(), false);
  auto* rt = static_cast<engine::RectTransform*>(go->transform());
  rt->SetSizeDelta(Vector2(300.0f, 20.0f));
  auto* text = go->AddComponent<TextEx>();
  text->SetFont(engine::Font::Load("Arial"));
  text->SetFontSize(20);
  text->isNewBestFit = true;
  text->isLayoutBestFit = true;
  text->SetNewBestFitMinFontSize(10);
  text->SetNewBestFitMaxFontSize(30);
  go->SetActive(true);  // made: registers for layout changes
  text->SetText("One line");
  EXPECT_EQ(text->fontSize(), 20);  // no fit on assignment
  rt->SetSizeDelta(Vector2(300.0f, 200.0f));
  EXPECT_EQ(text->fontSize(), 30);  // the size changed: at once
  // A longer text marks the layout; the same size waits two frames.
  text->SetTextBase("One line\nand two\nand three\nand four\nand five\nand six");
  EXPECT_EQ(text->fontSize(), 30);
  Step();
  EXPECT_EQ(text->fontSize(), 30);
  Step();
  const int fitted = text->fontSize();
  EXPECT_LT(fitted, 30);
  // That refit changed the layout once more; the next settles on the same size.
  Step(2);
  EXPECT_EQ(text->fontSize(), fitted);
  EXPECT_EQ(text->layoutDirtyIndex, 0);
}

TEST_F(TextExTest, JumpValCountsUpInGroupedDigits) {
  TextEx* text = NewText();
  text->SetText("1,000");
  text->JumpVal(1500, "", 1.0f, 1.0f);
  ASSERT_TRUE(text->IsJumping());
  const int task = text->jumpTaskID;
  std::vector<std::string> shown;
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    shown.push_back(text->text());
    if (frame == 10) {
      text->JumpVal(1500, "", 1.0f, 1.0f);  // the same target while it runs: ignored
      EXPECT_EQ(text->jumpTaskID, task);
    }
  }
  const std::string& middle = shown[20];
  EXPECT_EQ(middle.size(), 5u) << middle;
  EXPECT_EQ(middle[1], ',') << middle;
  EXPECT_GT(std::stoi(middle.substr(0, 1) + middle.substr(2)), 1000) << middle;
  Step(40);
  EXPECT_EQ(text->text(), "1,500");
  EXPECT_FALSE(text->IsJumping());
}

TEST_F(TextExTest, AJumpWithAScalePulsesThereAndBack) {
  TextEx* text = NewText();
  text->SetText("10");
  text->JumpVal(20, "", 1.0f, 1.5f);
  ASSERT_NE(text->jumpTweenID, 0);
  EXPECT_TRUE(engine::TweenPackage::IsTweening(text->jumpTweenID));
  Step(30);  // half way: at the top of the pulse
  EXPECT_NEAR(text->transform()->LocalScale().x, 1.5f, 0.05f);
  Step(40);
  EXPECT_NEAR(text->transform()->LocalScale().x, 1.0f, 0.01f);
  EXPECT_EQ(text->text(), "20");
  // Clearing a jump stops its pulse too.
  text->JumpVal(100, "", 1.0f, 2.0f);
  const int pulse = text->jumpTweenID;
  Step(10);
  text->ClearJump();
  EXPECT_FALSE(engine::TweenPackage::IsTweening(pulse));
  EXPECT_EQ(text->jumpTweenID, 0);
}

TEST_F(TextExTest, JumpValKeyKeepsItsPrefixAndClearJumpEndsItForGood) {
  TextEx* text = NewText();
  text->JumpValKey(0, 10, "Gold: {0}", 0.5f, 1.0f);
  std::vector<std::string> shown;
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    shown.push_back(text->text());
  }
  for (const std::string& s : shown) EXPECT_EQ(s.rfind("Gold: ", 0), 0u) << s;
  EXPECT_EQ(shown.back(), "Gold: 10");
  EXPECT_FALSE(text->IsJumping());

  text->JumpValKey(0, 1000, "{0}", 1.0f, 1.0f);
  Step(10);
  text->ClearJump();
  const std::string stopped = text->text();
  Step(100);
  EXPECT_EQ(text->text(), stopped);
  EXPECT_EQ(TaskManager::Instance().Count(), 0u);

  // No time: the target at once.
  text->JumpValKey(5, 7, "n={0}", 0.0f, 1.0f);
  EXPECT_EQ(text->text(), "n=7");
  text->JumpVal(-3, "x", -1.0f, 1.0f);
  EXPECT_EQ(text->text(), "-3x");
  EXPECT_FALSE(text->IsJumping());
}

TEST_F(TextExTest, CharacterMapsHideSpacesAndColourTags) {
  TextEx* text = NewText();
  text->SetText("a <color=red>b</color>\tc");
  // a=0, ' ' hidden, the colour tags hidden, b=1, '\t' hidden, c=2.
  EXPECT_EQ(text->glyphCount(), 3);
  EXPECT_EQ(text->GetVertexIndex(0), 0);
  EXPECT_EQ(text->GetVertexIndex(13), 4);  // b
  EXPECT_EQ(text->GetVertexIndex(1), 0);   // the space: the glyph before it
  EXPECT_EQ(text->GetVertexIndex(5), 0);   // inside the opening tag
  EXPECT_EQ(text->GetVertexIndex(23), 8);  // c
  EXPECT_EQ(text->GetVertexIndex(24), -1);
  EXPECT_EQ(text->GetGlyphTextIndex(4), 13);
  EXPECT_EQ(text->GetGlyphTextIndex(12), -1);

  text->SetText(" \t\n  \n");
  EXPECT_EQ(text->glyphCount(), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(text->GetVertexIndex(i), 0) << i;
  engine::VertexHelper vh;
  text->PopulateMesh(vh);
  EXPECT_EQ(vh.currentVertCount(), 0);
}

// The generator and the maps agree on which units have quads, whatever the text.
TEST_F(TextExTest, EveryShownGlyphHasItsQuad) {
  const char* texts[] = {"<b>bold</b> <i>it</i> <size=30>big</size>", "<color=#f00>r</color><color=x>y</color>",
                         "tab\there\nnext", "<b>unclosed", "\U0001F600 pair", "a\rb"};
  for (const char* t : texts) {
    TextEx* text = NewText(1000.0f, 500.0f);
    text->SetText(t);
    const auto& gen = text->cachedTextGenerator();
    EXPECT_EQ(static_cast<int>(gen.verts().size()), 4 * text->glyphCount()) << t;
  }
}

TEST_F(TextExTest, PreferredFontCountEndsForAnUnwrappedText) {
  TextEx* text = NewText(200.0f, 100.0f);
  text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  text->SetNewBestFitMinFontSize(20);
  const int count = text->GetPreferredFontCount();
  TextEx* wrapped = NewText(200.0f, 100.0f);
  wrapped->SetNewBestFitMinFontSize(20);
  EXPECT_EQ(count, wrapped->GetPreferredFontCount());
  // As many "B" as fill the lines that fit, one short of the height.
  EXPECT_GT(count, 10);
  EXPECT_LT(count, 100);
}

TEST_F(TextExTest, SettersForTheFontSizeIgnoreSizesBelowOne) {
  TextEx* text = NewText();
  text->SetFontSizeEx(0);
  EXPECT_EQ(text->fontSize(), 20);
  text->SetResizeTextForBestFit(true);
  text->SetFontSizeEx(33);
  EXPECT_EQ(text->fontSize(), 33);
  EXPECT_EQ(text->resizeTextMaxSize(), 33);
}

TEST_F(TextExTest, DirectPathsShowTheTextAsItIs) {
  TextEx* text = NewText();
  text->supportHyperLink = true;
  text->SetText("a <hyl=1>b</hyl>");
  text->SetTextBase("<hyl=2>raw</hyl>");
  EXPECT_EQ(text->text(), "<hyl=2>raw</hyl>");
  ASSERT_EQ(text->hyperlinks().size(), 1u);  // the last pipeline's links stay
  text->ReplaceText("raw", "cooked");
  EXPECT_EQ(text->text(), "<hyl=2>cooked</hyl>");
  text->SetColor("cooked", "red");
  EXPECT_EQ(text->text(), "<hyl=2><color=red>cooked</color></hyl>");
  EXPECT_TRUE(text->supportRichText());
  text->SetColor("absent", "red");
  EXPECT_EQ(text->text(), "<hyl=2><color=red>cooked</color></hyl>");
}

TEST_F(TextExTest, GrayKeepsTheAlphaAndRestoresTheSavedColour) {
  TextEx* text = NewText();
  text->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
  text->SetGray(true);
  EXPECT_TRUE(text->color().Equals(engine::Color(0.0f, 0.0f, 0.0f, 0.5f)));
  text->SetGray(false);
  EXPECT_TRUE(text->color().Equals(engine::Color(0.2f, 0.4f, 0.6f, 0.5f)));
}

TEST_F(TextExTest, StaticHelpers) {
  EXPECT_TRUE(TextEx::IsSpace(0x20));
  EXPECT_TRUE(TextEx::IsSpace(0x200B));
  EXPECT_FALSE(TextEx::IsSpace(0x2001));
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {{"ab ", "ab\n"}, {"ab", "ab\n"}, {" ", " \n"}, {"", "\n"}, {"a\u2009", "a\n"}};
  for (const Case& c : cases) {
    std::string s = c.in;
    TextEx::EndLine(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
  TextEx* text = NewText();
  EXPECT_GT(text->GetCharLength("WW"), text->GetCharLength("ii"));
  text->SetFont(nullptr);
  EXPECT_EQ(text->GetCharLength("W"), 0.0f);
  EXPECT_TRUE(m_log.Contains("GetCharLength"));
}

}  // namespace
