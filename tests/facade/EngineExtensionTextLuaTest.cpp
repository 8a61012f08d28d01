// The text helpers as scripts call them: nil against "" contents, measuring
// without changing the text, the font size stepping down to fit, lines cut
// by the last layout in UTF-16 units, shadow colours and static texts after
// a language change.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "facade/EngineExtension.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"
#include "ui/TextEx.h"

namespace {

using namespace lua_testing;
using engine::Color;
using engine::GameObject;

// Drives the text helpers from Lua and checks the results from C++. SetUp publishes a 400 by 60
// TextEx at font size 20 as the Lua global text. Cases that need another rectangle make their own
// with NewText and usually publish it as t. Scripts leave their results in globals, which Global
// reads back, so a Run has to come before the checks that depend on it. Expected sizes are
// measured on the widget itself, so few checks depend on the font's actual metrics.
class EngineExtensionTextLuaTest : public LuaScriptTest {
 protected:
  void SetUp() override {
    LuaScriptTest::SetUp();
    text = NewText(400.0f, 60.0f);
    SetGlobal("text", text);
  }
  TextEx* NewText(float width, float height, GameObject* parent = nullptr) {
    auto* go = GameObject::Create("Label", nullptr, std::make_unique<engine::RectTransform>(), true);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta({width, height});
    auto* t = go->AddComponent<TextEx>();
    t->SetFont(engine::Font::Load("Arial"));
    t->SetFontSize(20);
    return t;
  }
  // The raw generator height of s at a font size, in the text's rectangle.
  float RawHeight(engine::Text* t, const std::string& s, int size) {
    // Only this copy of the settings gets the other font size. The text keeps its own, so heights
    // at several sizes can be taken from one widget.
    auto settings = t->GetGenerationSettings(t->rectTransform()->rect().Size());
    settings.fontSize = size;
    return t->cachedTextGeneratorForLayout().GetPreferredHeight(s, settings);
  }

  TextEx* text = nullptr;
};

TEST_F(EngineExtensionTextLuaTest, NilLeavesTheTextAndEmptyClearsIt) {
  text->SetText("Harbor");
  // Nil yields a height of 0 and leaves the content alone, while the empty string is a real value
  // and replaces it.
  Run("h = text:SetTextAndGetPreferredHeight(nil)");
  EXPECT_EQ(Global<float>("h"), 0.0f);
  EXPECT_EQ(text->text(), "Harbor");
  Run("h = text:SetTextAndGetPreferredHeight('')");
  EXPECT_EQ(text->text(), "");
  // Compared with the widget's own preferred height, not with 0, so the check holds whatever
  // height an empty text has.
  EXPECT_EQ(Global<float>("h"), text->preferredHeight());

  // Both the height setter and the width setter have to ignore nil. The rectangle check below
  // would catch either one writing its 0 into sizeDelta.
  Run("text:SetTextAndPreferredHeight(nil); w = text:GetSetTextPreferredWidth(nil)");
  EXPECT_EQ(Global<float>("w"), 0.0f);
  EXPECT_EQ(text->rectTransform()->sizeDelta(), engine::Vector2(400.0f, 60.0f));
  // The doubled backslash leaves the newline escape for Lua to interpret. The height is both
  // returned and written to sizeDelta.y, so the two must agree exactly.
  Run("h = text:GetSetTextPreferredHeight('Dock\\nSeven')");
  EXPECT_GT(Global<float>("h"), 0.0f);
  EXPECT_EQ(text->rectTransform()->sizeDelta().y, Global<float>("h"));
  Run("text:SetTextAndPreferredWidth('Dock')");
  EXPECT_EQ(text->rectTransform()->sizeDelta().x, text->preferredWidth());
}

TEST_F(EngineExtensionTextLuaTest, MeasuringGivesTheSingleHeightsAndChangesNothing) {
  text->SetText("kept");
  // A raw string passes the Lua escapes through untouched. The list call and the single calls
  // measure the same strings, so their results can be compared with each other instead of with
  // fixed numbers.
  Run(R"(
    hs = text:GetTextsPreferredHeight({"", "one line", "one\ntwo\nthree"})
    one = text:GetOneTextPreferredHeight("one line")
    three = text:GetOneTextPreferredHeight("one\ntwo\nthree")
    none = text:GetOneTextPreferredHeight(nil)
    empty = text:GetOneTextPreferredHeight("")
    n = #hs; h1, h2, h3 = hs[1], hs[2], hs[3]
  )");
  EXPECT_EQ(Global<int>("n"), 3);
  EXPECT_EQ(Global<float>("h1"), 0.0f);
  EXPECT_EQ(Global<float>("h2"), Global<float>("one"));
  EXPECT_EQ(Global<float>("h3"), Global<float>("three"));
  // Shows that the line breaks count, without assuming a line height: three lines must be taller
  // than twice one line.
  EXPECT_GT(Global<float>("three"), 2.0f * Global<float>("one"));
  EXPECT_EQ(Global<float>("none"), 0.0f);
  EXPECT_EQ(Global<float>("empty"), 0.0f);
  // The text and font size set before the script must survive all the measuring calls.
  EXPECT_EQ(text->text(), "kept");
  EXPECT_EQ(text->fontSize(), 20);
}

TEST_F(EngineExtensionTextLuaTest, FontSizeStepsDownByTwoUntilTheStringFits) {
  const std::string s = "Harbor\nDock\nSeven";
  // The heights come from the generator, so the cases follow the font. In the second, the
  // rectangle lies midway between the heights at 16 and 18: sizes 20 and 18 are too tall and 16 is
  // the first to fit. In the last, steps of two from 20 would only meet even sizes, so the
  // expected 1 is the floor where the search ends.
  struct Case {
    const char* what;
    float height;  // of the rectangle
    int expected;
  } cases[] = {
      {"fits already", RawHeight(text, s, 20) + 1.0f, 20},
      {"two steps", (RawHeight(text, s, 16) + RawHeight(text, s, 18)) / 2.0f, 16},
      {"nothing fits", 0.5f, 1},
  };
  for (const Case& c : cases) {
    // A new text for each case, because the previous one was left at its reduced size and the
    // search has to start from 20.
    TextEx* t = NewText(400.0f, c.height);
    SetGlobal("t", t);
    Run("t:SetOneTextAndPreferredFontSize('Harbor\\nDock\\nSeven')");
    EXPECT_EQ(t->text(), s) << c.what;
    EXPECT_EQ(t->fontSize(), c.expected) << c.what;
  }
  // Here nil clears the text, unlike in SetTextAndGetPreferredHeight. The rectangle is far too low
  // for a line, yet the font size stays at 20.
  TextEx* t = NewText(400.0f, 0.5f);
  t->SetText("old");
  SetGlobal("t", t);
  Run("t:SetOneTextAndPreferredFontSize(nil)");
  EXPECT_EQ(t->text(), "");
  EXPECT_EQ(t->fontSize(), 20);
}

TEST_F(EngineExtensionTextLuaTest, ContentIsCutByTheLinesOfTheLastLayout) {
  struct Case {
    std::string first, second;
  } cases[] = {{"Harbor", "Dock"}, {"Café", "Überfahrt"}};
  for (const Case& c : cases) {
    const std::string content = c.first + " " + c.second;
    // Narrow enough that the second word wraps.
    TextEx* t = NewText(1.0f, 200.0f);
    // An empty extent is passed, so the 1 unit starting width of the rectangle is not part of the
    // measurement.
    const auto settings = t->GetGenerationSettings({});
    auto& gen = t->cachedTextGeneratorForLayout();
    const float w = std::max(gen.GetPreferredWidth(c.first, settings), gen.GetPreferredWidth(c.second, settings));
    // Wide enough for the longer word with 2 units to spare, but too narrow for both, so the
    // layout breaks at the space and gives two lines.
    static_cast<engine::RectTransform*>(t->transform())->SetSizeDelta({w + 2.0f, 200.0f});
    t->SetText(content);
    SetGlobal("t", t);
    lua_State* L = lua->State()->L();
    // Pushed from C++ so that the accented bytes reach Lua without going through the script
    // source.
    cobalt::lua::PushValue(L, content);
    lua_setglobal(L, "content");
    Run("parts = t:GetContentConvertToTextStrings(content); n = #parts; a, b = parts[1], parts[2]");
    ASSERT_EQ(Global<int>("n"), 2) << content;
    // The space stays at the end of the first line. "Café " is 5 UTF-16 units but 6 bytes in
    // UTF-8, so using the unit count as a byte offset would cut before the space and move it to
    // the second line.
    EXPECT_EQ(Global<std::string>("a"), c.first + " ");
    EXPECT_EQ(Global<std::string>("b"), c.second);
  }
  TextEx* t = NewText(60.0f, 200.0f);
  // The line positions belong to the laid-out text, not to the argument. "Har" is shorter than
  // "Harbor Dock", and the call has to raise an error instead of returning pieces.
  t->SetText("Harbor Dock");
  SetGlobal("t", t);
  EXPECT_THROW(Run("t:GetContentConvertToTextStrings('Har')"), std::exception);
}

TEST_F(EngineExtensionTextLuaTest, ShadowColoursReachOutlines) {
  GameObject* go = text->gameObject();
  // The shadow is added before the outline on purpose: SetGrayWithColor below changes only the
  // first one it finds, while SetShadowsColor reaches both.
  auto* shadow = go->AddComponent<engine::Shadow>();
  auto* outline = go->AddComponent<engine::Outline>();
  Run("text:SetShadowsColor({r = 0, g = 0, b = 1, a = 1})");
  EXPECT_EQ(shadow->effectColor(), Color(0, 0, 1, 1));
  EXPECT_EQ(outline->effectColor(), Color(0, 0, 1, 1));
  Run("text:SetGrayWithColor({r = 0.5, g = 0.5, b = 0.5, a = 1}, true, {r = 1, g = 0, b = 0, a = 1})");
  EXPECT_EQ(text->color(), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(shadow->effectColor(), Color(1, 0, 0, 1)) << "the first shadow only";
  EXPECT_EQ(outline->effectColor(), Color(0, 0, 1, 1));
  // Without the flag and the shadow colour, the call leaves the shadow red from the call before.
  Run("text:SetGrayWithColor({r = 1, g = 1, b = 1, a = 1})");
  EXPECT_EQ(shadow->effectColor(), Color(1, 0, 0, 1));
  Run("text:SetLineSpacing(1.5); s = text:GetLineSpacing()");
  EXPECT_EQ(Global<float>("s"), 1.5f);
  // Native only: the generator of the preferred sizes.
  EXPECT_EQ(Lumora::GameFramework::EngineExtension::GetCachedTextGeneratorForLayout(text),
            &text->cachedTextGeneratorForLayout());
}

TEST_F(EngineExtensionTextLuaTest, LanguageResetReachesTextsUnderInactiveChildren) {
  GameObject* root = GameObject::Create("Panel", nullptr, std::make_unique<engine::RectTransform>(), true);
  GameObject* hidden = GameObject::Create("Hidden", nullptr, std::make_unique<engine::RectTransform>(), true);
  hidden->transform()->SetParent(root->transform(), false);
  TextEx* deep = NewText(200.0f, 40.0f, hidden);
  // Key and flag are set directly, with no text assigned, so the string checked at the end can
  // only come from the language reset.
  deep->m_isStatic = true;
  deep->m_key = "dock";
  // Deactivated only after the label is in place, so the reset has to walk through an inactive
  // child to reach it.
  hidden->SetActive(false);
  SetGlobal("panel", static_cast<engine::RectTransform*>(root->transform()));
  // The registered function looks up the global lang each time it is called. The table is replaced
  // after registration, so the new string appears only if the reset asks for the key again.
  Run(R"(
    lang = {dock = "Dock"}
    LuaHelper.RegisterFunc(900, function(key) return lang[key] end)
    lang = {dock = "码头"}
    panel:RestTextExLanguage()
  )");
  EXPECT_EQ(deep->text(), "码头");
}

}  // namespace
