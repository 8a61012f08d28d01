// Countdown texts whose day and sentence formats come from Lua handlers of
// events 906 and 907.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"
#include "ui/TextCountdown.h"
#include "ui/TextEx.h"
#include "ui/UITweenNumber.h"

namespace {

using namespace lua_testing;

class TextCountdownLuaTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    InitModule();
  }
  TextEx* NewText() {
    engine::GameObject* go =
        engine::GameObject::Create("Text", nullptr, std::make_unique<engine::RectTransform>(), true);
    auto* text = go->AddComponent<TextEx>();
    text->SetFont(engine::Font::Load("Arial"));
    return text;
  }
  static std::string Shown(const TextEx* text) {
    std::string s = text->text();
    return s.substr(0, s.find('\0'));
  }
};

TEST_F(TextCountdownLuaTest, FormatsComeFromTheScripts) {
  lua->State()->DoString(R"(
    RegisterFunc(906, function() Record("906") return "{0}天 {1}" end)
    RegisterFunc(907, function(key, placeholder)
      Record("907 " .. key .. " " .. placeholder)
      return "剩余" .. placeholder
    end)
  )");
  TextEx* text = NewText();
  TextCountdownI18N* i18n = TextCountdownI18N::CreateTextCountdown(text, "");
  i18n->I18NKey = "countdown_key";
  i18n->_i18NTimePlaceholder = "{0}";
  i18n->SetTextWithDayHourMinuteSecond(90061, true);
  EXPECT_EQ(Shown(text), "剩余1天 01:01:01");
  i18n->SetTextWithDayHourMinute(90061);
  EXPECT_EQ(Shown(text), "剩余1天 01:01");
  EXPECT_EQ(recorded, (std::vector<std::string>{"907 countdown_key {0}", "906"}));
}

TEST_F(TextCountdownLuaTest, ANonTextDayFormatRaisesToTheCaller) {
  lua->State()->DoString(R"(RegisterFunc(906, function() return 42 end))");
  TextCountdownFull* full = TextCountdownFull::CreateTextCountdown(NewText());
  EXPECT_THROW(full->SetTextWithDayHourMinute(90061), std::bad_any_cast);
}

TEST_F(TextCountdownLuaTest, ScriptsDriveTheExportedWidgets) {
  TextEx* clock = NewText();
  TextEx* number = NewText();
  auto* tween = number->gameObject()->AddComponent<UITweenNumber>();
  tween->m_RunMode = UITweenNumber::RunMode::Manual;
  cobalt::lua::PushValue(lua->State()->L(), clock);
  lua_setglobal(lua->State()->L(), "clock");
  cobalt::lua::PushValue(lua->State()->L(), tween);
  lua_setglobal(lua->State()->L(), "tween");
  lua->State()->DoString(R"(
    local countdown = TextCountdownFull.CreateTextCountdown(clock)
    countdown:SetTextWithHourMinuteSecond(125, false)
    local plain = TextCountdown.CreateTextCountdown(clock)
    tween:SetFormatTextFunc(function(n) return n .. "%" end)
    tween:SetOnNumberChanged(function(n) Record("changed " .. n) end)
    tween:SetOnAnimationEnd(function() Record("end " .. tween.CurrentNumber) end)
    tween:Play(0, 10, 1)
    tween:UpdateAnimation(0.5)
    Record(tostring(tween.IsPlaying))
    tween:UpdateAnimation(0.5)
  )");
  EXPECT_EQ(Shown(clock), "00:02:05");
  EXPECT_EQ(number->text(), "10%");
  EXPECT_EQ(recorded, (std::vector<std::string>{"changed 5", "true", "changed 10", "end 10"}));
}

// A number-changed handler that destroys the number's object at once: the
// frame's update stops there, and no end is heard from the freed tween.
TEST_F(TextCountdownLuaTest, ANumberHandlerMayDestroyItsObject) {
  TextEx* number = NewText();
  auto* tween = number->gameObject()->AddComponent<UITweenNumber>();
  tween->m_RunMode = UITweenNumber::RunMode::Manual;
  cobalt::lua::PushValue(lua->State()->L(), tween);
  lua_setglobal(lua->State()->L(), "tween");
  cobalt::lua::PushValue(lua->State()->L(), number->gameObject());
  lua_setglobal(lua->State()->L(), "numberObject");
  lua->State()->DoString(R"(
    tween:SetOnNumberChanged(function(n)
      Record("changed " .. n)
      LuaHelper.DestroyImmediate(numberObject)
    end)
    tween:SetOnAnimationEnd(function() Record("end") end)
    tween:Play(0, 10, 0.01)
  )");
  Step(3);
  EXPECT_EQ(recorded, (std::vector<std::string>{"changed 10"}));
  EXPECT_EQ(engine::GameObject::Find("Text"), nullptr);
}

}  // namespace
