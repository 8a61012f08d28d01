// Countdown texts: the time split, the clock texts, the pooled strings of the
// full countdown and the sentence format of the localised one.
#include "ui/TextCountdown.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/CoreFixture.h"
#include "core/FastString.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "lua/LuaEventMgr.h"
#include "luabind/LuaFunction.h"
#include "luabind/StringPool.h"
#include "ui/TextEx.h"

namespace {

using namespace Lumora::GameFramework;

class TextCountdownTest : public testing_support::CoreTest {
 protected:
  TextEx* NewText() {
    engine::GameObject* go =
        engine::GameObject::Create("Text", nullptr, std::make_unique<engine::RectTransform>(), true);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(engine::Vector2(300.0f, 100.0f));
    auto* text = go->AddComponent<TextEx>();
    text->SetFont(engine::Font::Load("Arial"));
    text->SetFontSize(20);
    return text;
  }
  // A handler of event 906 answering `answer` and counting its calls.
  void AnswerDayFormat(std::any answer) {
    LuaEventMgr::Instance().RegisterFunc(LuaEventDefine::GET_I18N_DAY_TIME_FORMAT,
                                         LuaFunction::FromNative([this, answer](const LuaFunction::Arguments&) {
                                           ++dayFormatAsked;
                                           return answer;
                                         }));
  }
  // What the text shows, without the padding.
  static std::string Shown(const TextEx* text) {
    std::string s = text->text();
    return s.substr(0, s.find('\0'));
  }
  int dayFormatAsked = 0;
};

TEST_F(TextCountdownTest, ClockTextsSplitTheTime) {
  TextEx* text = NewText();
  TextCountdown* plain = TextCountdown::CreateTextCountdown(text);
  TextEx* fullText = NewText();
  TextCountdownFull* full = TextCountdownFull::CreateTextCountdown(fullText);

  struct Case {
    int seconds;
    std::string hourMinute, minuteSecond, hourMinuteSecond, hidden;
  };
  const std::vector<Case> cases = {
      {-5, "00:00", "00:00", "00:00:00", "00:00"},
      {3725, "01:02", "02:05", "01:02:05", "01:02:05"},
      {125, "00:02", "02:05", "00:02:05", "02:05"},
      {90000, "01:00", "00:00", "01:00:00", "01:00:00"},  // whole days dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    plain->SetTextWithHourMinute(c.seconds);
    EXPECT_EQ(text->text(), c.hourMinute);
    plain->SetTextWithMinuteSecond(c.seconds);
    EXPECT_EQ(text->text(), c.minuteSecond);
    full->SetTextWithHourMinuteSecond(c.seconds, false);
    EXPECT_EQ(Shown(fullText), c.hourMinuteSecond);
    full->SetTextWithHourMinuteSecond(c.seconds, true);
    EXPECT_EQ(Shown(fullText), c.hidden);
  }
}

TEST_F(TextCountdownTest, InternedTextsAreShared) {
  auto scope = FastString::Block();
  const std::string& a = CountdownClock::HourMinute(CountdownTime::Split(3725)).Intern();
  const std::string& b = CountdownClock::HourMinute(CountdownTime::Split(3725 + 86400)).Intern();
  EXPECT_EQ(&a, &b);
}

TEST_F(TextCountdownTest, DaysComeFromTheScriptsDayFormat) {
  TextEx* text = NewText();
  TextCountdownFull* full = TextCountdownFull::CreateTextCountdown(text);

  // No handler: the clock alone, asked again next time.
  full->SetTextWithDayHourMinuteSecond(90061, true);
  EXPECT_EQ(Shown(text), "01:01:01");
  full->SetTextWithDayHourMinute(90061);
  EXPECT_EQ(Shown(text), "01:01");

  AnswerDayFormat(std::string("{0}d {1}"));
  full->SetTextWithDayHourMinuteSecond(90061, true);
  EXPECT_EQ(Shown(text), "1d 01:01:01");
  full->SetTextWithDayHourMinute(90061);
  EXPECT_EQ(Shown(text), "1d 01:01");
  // With days the hour shows even when it is zero.
  full->SetTextWithDayHourMinuteSecond(86400 + 61, true);
  EXPECT_EQ(Shown(text), "1d 00:01:01");
  // Without days hideHourIfZero still applies.
  full->SetTextWithDayHourMinuteSecond(61, true);
  EXPECT_EQ(Shown(text), "01:01");
  EXPECT_EQ(dayFormatAsked, 1);  // fetched once, shared
}

TEST_F(TextCountdownTest, AnEmptyDayFormatIsAskedAgainAndANonTextAnswerRaises) {
  TextEx* text = NewText();
  TextCountdownFull* full = TextCountdownFull::CreateTextCountdown(text);
  AnswerDayFormat(std::string());
  full->SetTextWithDayHourMinute(90061);
  full->SetTextWithDayHourMinute(90061);
  EXPECT_EQ(dayFormatAsked, 2);
  EXPECT_EQ(Shown(text), "01:01");

  LuaEventMgr::Instance().RemoveAllListeners();
  AnswerDayFormat(std::any(3.0));
  EXPECT_THROW(full->SetTextWithDayHourMinute(90061), std::bad_any_cast);
}

TEST_F(TextCountdownTest, FullCountdownShowsAPooledPaddedString) {
  TextEx* text = NewText();
  TextCountdownFull* full = TextCountdownFull::CreateTextCountdown(text);
  full->SetTextWithHourMinuteSecond(5, true);
  const std::string& shown = full->cachedString();
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown, std::string("00:05\0\0\0", 8));
  EXPECT_EQ(text->text(), shown);

  // The padding draws nothing: the last three quads have no area.
  engine::VertexHelper vh;
  text->PopulateMesh(vh);
  const auto& v = vh.vertices();
  ASSERT_EQ(v.size(), 8u * 4u);
  for (size_t q = 5; q < 8; ++q) {
    for (size_t k = 1; k < 4; ++k) EXPECT_EQ(v[q * 4 + k].position, v[q * 4].position) << "quad " << q;
  }

  // The new buffer is taken before the old one goes back, so two take turns.
  EXPECT_EQ(cobalt::lua::StringPool::FreeCount(8), 0u);
  full->SetTextWithHourMinuteSecond(4, true);
  EXPECT_EQ(cobalt::lua::StringPool::FreeCount(8), 1u);
  full->SetTextWithHourMinuteSecond(3600, false);  // "01:00:00", 8 long
  EXPECT_EQ(full->cachedString(), "01:00:00");
  full->SetTextWithDayHourMinute(0);  // "00:00" -> 8 again
  EXPECT_EQ(cobalt::lua::StringPool::FreeCount(8), 1u);
  EXPECT_EQ(Shown(text), "00:00");

  // Destruction hands the shown string back.
  engine::Object::DestroyImmediate(full);
  EXPECT_EQ(cobalt::lua::StringPool::FreeCount(8), 2u);
}

TEST_F(TextCountdownTest, LongTextsAreLoggedAndShown) {
  TextEx* text = NewText();
  TextCountdownFull* full = TextCountdownFull::CreateTextCountdown(text);
  const std::string filler(130, 'x');
  const std::string longFormat = fmt::format("{}{{0}}{{1}}", filler);
  const std::string expected = fmt::format("{}101:01", filler);
  AnswerDayFormat(longFormat);
  full->SetTextWithDayHourMinute(90061);
  const auto errors = m_log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], fmt::format("TextCountdownFull:ApplyText 字符串长度>= 128 {}", expected));
  EXPECT_EQ(full->cachedString().size(), 256u);
  EXPECT_EQ(Shown(text), expected);
  m_log.Clear();
}

// The limit counts characters: 128 Chinese characters are long, 127 are not,
// however many bytes they take.
TEST_F(TextCountdownTest, TheLongTextLimitCountsCharactersNotBytes) {
  struct Case {
    const char* unit;
    int fillerLength;  // the clock adds "1" and "01:01"
    bool logged;
  } cases[] = {{"x", 121, false}, {"x", 122, true}, {"时", 121, false}, {"时", 122, true}};
  TextEx* text = NewText();
  TextCountdownFull* full = TextCountdownFull::CreateTextCountdown(text);
  std::string format;  // the first handler stays: it answers what each case sets
  LuaEventMgr::Instance().RegisterFunc(
      LuaEventDefine::GET_I18N_DAY_TIME_FORMAT,
      LuaFunction::FromNative([&format](const LuaFunction::Arguments&) { return std::any(format); }));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unit << " x " << c.fillerLength);
    std::string filler;
    for (int i = 0; i < c.fillerLength; ++i) filler += c.unit;
    TextCountdownFull::ResetI18NDayTimeFormat();
    format = filler + "{0}{1}";
    full->SetTextWithDayHourMinute(90061);
    EXPECT_EQ(Shown(text), filler + "101:01");
    EXPECT_EQ(m_log.Messages(engine::LogType::Error).size(), c.logged ? 1u : 0u);
    m_log.Clear();
  }
}

TEST_F(TextCountdownTest, CreateTextCountdownGetsOrAdds) {
  TextEx* text = NewText();
  TextEx* other = NewText();
  TextCountdownI18N* i18n = TextCountdownI18N::CreateTextCountdown(text, "");
  // A localised countdown counts as a full one.
  EXPECT_EQ(TextCountdownFull::CreateTextCountdown(text), i18n);
  // An existing component keeps its text.
  TextCountdown* plain = TextCountdown::CreateTextCountdown(text);
  plain->Text = other;
  EXPECT_EQ(TextCountdown::CreateTextCountdown(text), plain);
  EXPECT_EQ(plain->Text.Get(), other);
  EXPECT_EQ(TextCountdown::CreateTextCountdown(nullptr), nullptr);
  // Without a text the setters do nothing.
  plain->Text = nullptr;
  plain->SetTextWithHourMinute(60);
  EXPECT_EQ(other->text(), "");
}

TEST_F(TextCountdownTest, SentenceFormatIsAskedPerComponentUntilNonEmpty) {
  TextEx* text = NewText();
  text->SetText("before");
  TextCountdownI18N* i18n = TextCountdownI18N::CreateTextCountdown(text, "");
  i18n->I18NKey = "key";
  i18n->_i18NTimePlaceholder = "{0}";
  std::vector<std::string> asked;
  std::string answer;
  LuaEventMgr::Instance().RegisterFunc(LuaEventDefine::GET_I18N_TIME_FORMAT,
                                       LuaFunction::FromNative([&](const LuaFunction::Arguments& args) {
                                         asked.push_back(std::any_cast<std::string>(args.at(0)) + "|" +
                                                         std::any_cast<std::string>(args.at(1)));
                                         return std::any(answer);
                                       }));
  // An empty answer leaves the text as it was.
  i18n->SetTextWithMinuteSecond(65);
  EXPECT_EQ(text->text(), "before");
  answer = "ends in {0}";
  i18n->SetTextWithMinuteSecond(65);
  EXPECT_EQ(Shown(text), "ends in 01:05");
  i18n->SetTextWithHourMinute(3725);
  EXPECT_EQ(Shown(text), "ends in 01:02");
  EXPECT_EQ(asked, (std::vector<std::string>{"key|{0}", "key|{0}"}));

  i18n->SetI18NTimeFormat("left {0}");
  EXPECT_EQ(i18n->I18NKey, "");
  i18n->SetTextWithHourMinuteSecond(125, true);
  EXPECT_EQ(Shown(text), "left 02:05");
  EXPECT_EQ(asked.size(), 2u);

  // A second component asks on its own.
  TextEx* second = NewText();
  TextCountdownI18N::CreateTextCountdown(second, "")->SetTextWithDayHourMinuteSecond(5, true);
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_EQ(Shown(second), "ends in 00:05");
}

}  // namespace
