// The extended text control as scripts use it: a text by key answered by a
// script handler of event 900, links, the jump, the rolling digits and the
// emoji helpers.
#include <gtest/gtest.h>

#include <memory>

#include "assets/EmojiConfig.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"
#include "ui/TextEx.h"
#include "ui/UIModule.h"

namespace {

using namespace lua_testing;

class TextExLuaTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    InitModule();
    auto* go = engine::GameObject::Create("Title", nullptr, std::make_unique<engine::RectTransform>(), true);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(engine::Vector2(400.0f, 60.0f));
    text = go->AddComponent<TextEx>();
    text->SetFont(engine::Font::Load("Arial"));
    cobalt::lua::PushValue(lua->State()->L(), text);
    lua_setglobal(lua->State()->L(), "title");
  }
  void Run(const std::string& code) { lua->State()->DoString(code); }
  template <typename T>
  T Global(const char* name) {
    return lua->State()->GetGlobal<T>(name);
  }

  TextEx* text = nullptr;
};

TEST_F(TextExLuaTest, ATextByKeyComesFromTheScriptsHandler) {
  Run(R"(
    LuaHelper.RegisterFunc(900, function(key)
      if key == "title" then return "Harbor <hyl=dock_7>dock 7</hyl>" end
    end)
    title.supportHyperLink = true
    title:SetTextByKey("title")
    shown = title.text
    assigned = title.m_outputText
    title:SetTextByKey("nope")
    unknown = title.text
  )");
  EXPECT_EQ(Global<std::string>("shown"), "Harbor dock 7");
  EXPECT_EQ(Global<std::string>("assigned"), "Harbor <hyl=dock_7>dock 7</hyl>");
  EXPECT_EQ(Global<std::string>("unknown"), "[nope]");
}

TEST_F(TextExLuaTest, HelpersAnswerWithTheirOutValues) {
  Run(R"(
    title.supportHyperLink = true
    title.text = "go <hyl=P>there</hyl>"
    hasPicture, length = select(2, engine.UI.TextEx.CheckEmj("\240\159\152\128", 0))
    isEmoji = engine.UI.TextEx.CheckEmj("\240\159\152\128", 0)
    plain = engine.UI.TextEx.EliminateEmj("a\240\159\152\128b")
    ended = engine.UI.TextEx.EndLine("ab ")
    inRange = UIHelper.IsIn(5, 5, 5)
    colored = UIHelper.SetColor("a b", "b", "red")
    missing = UIHelper.SetColor("a b", "c", "red")
    width = title:GetCharLength("WW")
    title:JumpValKey(0, 10, "n={0}", 0, 1)
    jumped = title.text
  )");
  EXPECT_TRUE(Global<bool>("isEmoji"));
  EXPECT_EQ(Global<int>("length"), 1);
  EXPECT_FALSE(Global<bool>("hasPicture"));
  EXPECT_EQ(Global<std::string>("plain"), "ab");
  EXPECT_EQ(Global<std::string>("ended"), "ab\n");
  EXPECT_TRUE(Global<bool>("inRange"));
  EXPECT_EQ(Global<std::string>("colored"), "a <color=red>b</color>");
  EXPECT_TRUE(lua->State()->GetGlobal<std::optional<std::string>>("missing") == std::nullopt);
  EXPECT_GT(Global<float>("width"), 10.0f);
  EXPECT_EQ(Global<std::string>("jumped"), "n=10");
}

TEST_F(TextExLuaTest, AScriptRollsDigitsAndStopsTheRoll) {
  Lumora::GameFramework::UIModule::RegisterComponentTypes();  // the digit pairs copy the text's object
  Run(R"(
    title.text = "Gold 99"
    title:ScrollVal("99", "100", 1)
    during = title.text
    title:StopScroll()
    after = title.text
  )");
  EXPECT_EQ(Global<std::string>("during"), "Gold <color=#00000000>100</color>");
  EXPECT_EQ(Global<std::string>("after"), "Gold 100");
  EXPECT_FALSE(text->IsScrolling());
}

// The layout generator and the emoji table are reached from scripts too (the
// generator, not an exported type, crosses as an opaque value).
TEST_F(TextExLuaTest, TheLayoutGeneratorAndTheEmojiTableAreExported) {
  auto config = std::make_shared<EmojiConfig>();
  config->m_datas.push_back({"1f600", engine::Vector4(0, 0, 32, 32)});
  cobalt::lua::PushValue(lua->State()->L(), config);
  lua_setglobal(lua->State()->L(), "emoji");
  Run(R"(
    generator = title.cachedTextGeneratorForLayout
    kind = type(generator)
    engine.UI.TextEx.InitEmjDic(emoji)
  )");
  EXPECT_EQ(Global<std::string>("kind"), "userdata");
  EXPECT_EQ(TextEx::EmjRectDic.count(TextEx::GetConvertedString("1f600")), 1u);
  TextEx::InitEmjDic(EmojiConfig{});  // the table is the process's: leave it empty
}

}  // namespace
