// The typewriter's reveal and the tweened number's writes.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/TweenMath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "luabind/LuaFunction.h"
#include "engine/Transform.h"
#include "engine/TweenPackage.h"
#include "ui/TextEx.h"
#include "ui/Typewriter.h"
#include "ui/UIFlipText.h"
#include "ui/UITweenNumber.h"

namespace {

using namespace Lumora::GameFramework;

class TextAnimationsTest : public testing_support::CoreTest {
 protected:
  TextEx* NewText(const std::string& content = {}) {
    engine::GameObject* go =
        engine::GameObject::Create("Text", nullptr, std::make_unique<engine::RectTransform>(), true);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(engine::Vector2(400.0f, 100.0f));
    auto* text = go->AddComponent<TextEx>();
    text->SetFont(engine::Font::Load("Arial"));
    text->SetFontSize(20);
    if (!content.empty()) text->SetText(content);
    return text;
  }
  // Which quads of the text's mesh are visible (alpha above 0).
  static std::vector<bool> Visible(TextEx* text) {
    engine::VertexHelper vh;
    text->PopulateMesh(vh);
    std::vector<bool> out;
    for (int q = 0; q < vh.currentVertCount() / 4; ++q) {
      bool all = true, none = true;
      for (int k = 0; k < 4; ++k) {
        const bool shown = vh.vertices()[static_cast<size_t>(q * 4 + k)].color.a > 0;
        all = all && shown;
        none = none && !shown;
      }
      EXPECT_TRUE(all || none) << "quad " << q << " partly hidden";
      out.push_back(all);
    }
    return out;
  }
  static std::shared_ptr<LuaFunction> Recorder(std::vector<std::string>& into, const std::string& tag) {
    return LuaFunction::FromNative([&into, tag](const LuaFunction::Arguments& args) {
      std::string entry = tag;
      if (!args.empty()) entry += " " + std::to_string(std::any_cast<int>(args[0]));
      into.push_back(entry);
      return std::any();
    });
  }
};

// --- Typewriter --------------------------------------------------------------

TEST_F(TextAnimationsTest, TypewriterRevealsOneQuadPerStepForwardAndReverse) {
  TextEx* text = NewText();
  auto* writer = text->gameObject()->AddComponent<Typewriter>();
  writer->StartTypewriting("Harbor", 0.1f);
  // Before the first step nothing is typed.
  EXPECT_EQ(Visible(text), std::vector<bool>(6, false));
  Step(1, 0.15f);
  ASSERT_EQ(writer->charIndex(), 0);
  EXPECT_EQ(Visible(text), (std::vector<bool>{true, false, false, false, false, false}));
  writer->isReversePlay = true;
  EXPECT_EQ(Visible(text), std::vector<bool>(6, false));
  Step(1, 0.1f);  // 0.05 carried: one more
  ASSERT_EQ(writer->charIndex(), 1);
  EXPECT_EQ(Visible(text), (std::vector<bool>{false, false, false, false, false, true}));
  // Stopped: the whole text shows.
  writer->StopTypewriting();
  EXPECT_EQ(Visible(text), std::vector<bool>(6, true));
}

TEST_F(TextAnimationsTest, TypewriterEndsOnceAfterALongFrame) {
  TextEx* text = NewText();
  auto* writer = text->gameObject()->AddComponent<Typewriter>();
  int ended = 0;
  writer->OnTypeWriteEnd = [&] { ++ended; };
  writer->StartTypewriting("Tide", 0.1f);
  Step(3, 0.101f);
  ASSERT_EQ(writer->charIndex(), 2);
  Step(1, 1.0f);  // several characters at once, then the end
  EXPECT_FALSE(writer->isPlaying());
  EXPECT_EQ(writer->charIndex(), 4);
  EXPECT_EQ(ended, 1);
  Step(5, 0.5f);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Visible(text), std::vector<bool>(4, true));

  // Ended by hand: one callback, none from later frames.
  writer->StartTypewriting("Tide", 0.1f);
  writer->EndTypewriting();
  Step(5, 0.5f);
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(writer->charIndex(), 4);
}

// The end callback may replace itself (and so free the function running):
// what it captured is read after the swap. The script's version of this is a
// row of the script-callers table.
TEST_F(TextAnimationsTest, TypewriterEndCallbackMayReplaceItself) {
  TextEx* text = NewText();
  auto* writer = text->gameObject()->AddComponent<Typewriter>();
  std::vector<std::string> ends;
  const std::string words(64, 'e');  // on the heap, so a freed capture shows
  writer->OnTypeWriteEnd = [&ends, writer, words] {
    writer->OnTypeWriteEnd = [&ends] { ends.push_back("second"); };
    ends.push_back(words.substr(0, 1));
  };
  writer->StartTypewriting("Tide", 0.1f);
  writer->EndTypewriting();
  writer->StartTypewriting("Tide", 0.1f);
  writer->EndTypewriting();
  EXPECT_EQ(ends, (std::vector<std::string>{"e", "second"}));
}

TEST_F(TextAnimationsTest, TypewriterSpeedZeroAndEmptyText) {
  TextEx* text = NewText("keep");
  auto* writer = text->gameObject()->AddComponent<Typewriter>();
  writer->StartTypewriting("", 0.5f);
  EXPECT_FALSE(writer->isPlaying());
  EXPECT_EQ(text->text(), "keep");
  writer->StartTypewriting("Dock", 0.0f);
  EXPECT_FLOAT_EQ(writer->typeSpeed, 0.1f);
  Step(1, 0.25f);
  EXPECT_EQ(writer->charIndex(), 1);
  // Disabling resets it: not playing, the whole text shows.
  writer->SetEnabled(false);
  EXPECT_FALSE(writer->isPlaying());
  EXPECT_EQ(writer->charIndex(), -1);
}

// --- UITweenNumber -----------------------------------------------------------

TEST_F(TextAnimationsTest, TweenedNumberWritesOnlyChangedIntegers) {
  TextEx* text = NewText("start");
  auto* number = text->gameObject()->AddComponent<UITweenNumber>();
  number->m_RunMode = UITweenNumber::RunMode::Manual;
  std::vector<std::string> calls;
  number->SetOnNumberChanged(Recorder(calls, "changed"));
  number->SetOnAnimationEnd(Recorder(calls, "end"));
  std::vector<std::string> written;
  number->SetFormatTextFunc(LuaFunction::FromNative([&](const LuaFunction::Arguments& args) {
    const int n = std::any_cast<int>(args[0]);
    written.push_back(std::to_string(n));
    return n == 50 ? std::any() : std::any("#" + std::to_string(n));
  }));
  number->Play(0, 100, 1.0f);
  EXPECT_EQ(text->text(), "start");  // not written by Play
  // Frames of 1/3 s: 33, 66, 100; one more update within a frame adds nothing.
  EXPECT_FALSE(number->UpdateAnimation(0.25f));
  EXPECT_EQ(text->text(), "#25");
  EXPECT_FALSE(number->UpdateAnimation(0.0f));
  EXPECT_FALSE(number->UpdateAnimation(0.25f));
  EXPECT_EQ(text->text(), "50");  // the function gave nothing: the plain number
  EXPECT_FALSE(number->UpdateAnimation(0.25f));
  EXPECT_TRUE(number->UpdateAnimation(0.25f));
  EXPECT_EQ(text->text(), "#100");
  EXPECT_EQ(written, (std::vector<std::string>{"25", "50", "75", "100"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"changed 25", "changed 50", "changed 75", "changed 100", "end"}));
  EXPECT_TRUE(number->UpdateAnimation(0.25f));  // finished: nothing more
  EXPECT_EQ(calls.size(), 5u);
}

TEST_F(TextAnimationsTest, TweenedNumberNeverPassesTheEndWithOvershootingEases) {
  for (const auto ease : {engine::EaseType::easeOutBack, engine::EaseType::easeOutElastic,
                          engine::EaseType::easeInOutBack}) {
    SCOPED_TRACE(static_cast<int>(ease));
    TextEx* text = NewText();
    auto* number = text->gameObject()->AddComponent<UITweenNumber>();
    number->m_RunMode = UITweenNumber::RunMode::Manual;
    number->m_TweenType = static_cast<int>(ease);
    number->Play(0, 100, 1.0f);
    int highest = 0;
    while (!number->UpdateAnimation(0.01f)) highest = std::max(highest, number->CurrentNumber());
    EXPECT_LE(highest, 100);
    EXPECT_EQ(number->CurrentNumber(), 100);
    EXPECT_EQ(text->text(), "100");
  }
}

TEST_F(TextAnimationsTest, TweenedNumberStatesAndZeroDuration) {
  TextEx* text = NewText();
  auto* number = text->gameObject()->AddComponent<UITweenNumber>();
  number->m_RunMode = UITweenNumber::RunMode::Manual;
  number->Pause();
  EXPECT_FALSE(number->IsPaused());
  number->Play(0, 10, 1.0f);
  number->Pause();
  EXPECT_FALSE(number->UpdateAnimation(0.5f));
  EXPECT_EQ(number->ElapsedTime(), 0.0f);
  number->Resume();
  number->UpdateAnimation(0.5f);
  EXPECT_EQ(text->text(), "5");
  number->Stop();
  number->Resume();
  EXPECT_FALSE(number->IsPlaying());
  EXPECT_TRUE(number->UpdateAnimation(0.5f));
  EXPECT_EQ(text->text(), "5");

  // No duration: the end at the first update, never 0 / 0.
  number->Play(0, 5, 0.0f);
  EXPECT_TRUE(number->UpdateAnimation(0.0f));
  EXPECT_EQ(text->text(), "5");
  EXPECT_FALSE(number->IsPlaying());
  // Play(end, duration) starts from the current number.
  number->Play(9, -1.0f);
  EXPECT_TRUE(number->UpdateAnimation(0.0f));
  EXPECT_EQ(text->text(), "9");
}

TEST_F(TextAnimationsTest, TweenedNumberRunsEveryFrameInEveryMode) {
  TextEx* text = NewText();
  auto* number = text->gameObject()->AddComponent<UITweenNumber>();
  number->m_RunMode = UITweenNumber::RunMode::ManualUpdate;
  number->Play(0, 4, 1.0f);
  Step(1, 0.5f);
  EXPECT_EQ(text->text(), "2");
  // On start: plays its authored numbers by itself.
  TextEx* other = NewText();
  auto* autoNumber = other->gameObject()->AddComponent<UITweenNumber>();
  autoNumber->m_EndNumber = 3;
  autoNumber->m_Duration = 0.5f;
  Step(1, 0.25f);  // Start plays; the same frame's update already advances
  Step(2, 0.25f);
  EXPECT_FALSE(autoNumber->IsPlaying());
  EXPECT_EQ(other->text(), "3");
}

// Each script handler may destroy the number's object at once or clear
// itself: the update stops quietly where the object went, and a handler that
// cleared itself still runs to its end (it records after acting).
TEST_F(TextAnimationsTest, TweenedNumberHandlersMayDestroyTheObjectOrClearThemselves) {
  enum class Handler { Format, Changed, End };
  enum class Act { DestroyObject, ClearItself };
  using Strings = std::vector<std::string>;
  const Strings all{"format 10", "changed 10", "end"};
  struct Case {
    const char* name;
    Handler handler;
    Act act;
    Strings heard;
  } cases[] = {
      {"format destroys", Handler::Format, Act::DestroyObject, {"format 10"}},
      {"changed destroys", Handler::Changed, Act::DestroyObject, {"format 10", "changed 10"}},
      {"end destroys", Handler::End, Act::DestroyObject, all},
      {"format clears itself", Handler::Format, Act::ClearItself, all},
      {"changed clears itself", Handler::Changed, Act::ClearItself, all},
      {"end clears itself", Handler::End, Act::ClearItself, all},
  };
  for (const Case& c : cases) {
    TextEx* text = NewText("start");
    auto* number = text->gameObject()->AddComponent<UITweenNumber>();
    number->m_RunMode = UITweenNumber::RunMode::Manual;
    const engine::Ref<engine::GameObject> go(number->gameObject());
    Strings heard;
    auto handler = [&heard, &c, number](Handler which, std::string tag) {
      return LuaFunction::FromNative([&heard, &c, number, which, tag](const LuaFunction::Arguments& args) {
        if (c.handler == which && c.act == Act::DestroyObject) engine::Object::DestroyImmediate(number->gameObject());
        if (c.handler == which && c.act == Act::ClearItself) {
          if (which == Handler::Format) number->SetFormatTextFunc(nullptr);
          if (which == Handler::Changed) number->SetOnNumberChanged(nullptr);
          if (which == Handler::End) number->SetOnAnimationEnd(nullptr);
        }
        heard.push_back(args.empty() ? tag : tag + " " + std::to_string(std::any_cast<int>(args[0])));
        return which == Handler::Format ? std::any(std::string("#")) : std::any();
      });
    };
    number->SetFormatTextFunc(handler(Handler::Format, "format"));
    number->SetOnNumberChanged(handler(Handler::Changed, "changed"));
    number->SetOnAnimationEnd(handler(Handler::End, "end"));
    number->Play(0, 10, 0.5f);
    EXPECT_TRUE(number->UpdateAnimation(1.0f)) << c.name << ": finished or gone";
    EXPECT_EQ(heard, c.heard) << c.name;
    EXPECT_EQ(go.Get() != nullptr, c.act == Act::ClearItself) << c.name;
    if (engine::GameObject* left = go.Get()) {
      EXPECT_EQ(text->text(), "#") << c.name;
      engine::Object::DestroyImmediate(left);
    }
  }
}

// --- UIFlipText --------------------------------------------------------------

TEST_F(TextAnimationsTest, FlipTextTurnsTwiceAndSwapsFacesBetween) {
  auto* flipText = engine::GameObject::Create("Flipper")->AddComponent<UIFlipText>();
  engine::GameObject* flip = engine::GameObject::Create("Flip");
  engine::GameObject* front = engine::GameObject::Create("Front", flip->transform());
  engine::GameObject* back = engine::GameObject::Create("Back", flip->transform());
  TextEx* cur = NewText();
  TextEx* next = NewText();
  TextEx* flipCur = NewText();
  TextEx* flipNext = NewText();
  flipText->TxtCurText = cur;
  flipText->TxtNextText = next;
  flipText->TxtFlipCurText = flipCur;
  flipText->TxtFlipNextText = flipNext;
  flipText->Flip = flip;
  flipText->Flip_for = front;
  flipText->Flip_back = back;
  flipText->SetPeriod(1.0f);

  flipText->InitText("1");
  EXPECT_EQ(cur->text(), "1");
  EXPECT_EQ(flipCur->text(), "1");
  EXPECT_FALSE(back->activeSelf());

  flipText->UpdateText("2");
  EXPECT_EQ(cur->text(), "1");
  EXPECT_EQ(flipCur->text(), "1");
  EXPECT_EQ(next->text(), "2");
  EXPECT_EQ(flipNext->text(), "2");
  EXPECT_EQ(flipText->currText(), "2");
  Step(1, 0.5f);  // the first half turn ends: faces swap
  EXPECT_FALSE(front->activeSelf());
  EXPECT_TRUE(back->activeSelf());
  const engine::Vector3 up = flip->transform()->LocalRotation() * engine::Vector3(0.0f, 1.0f, 0.0f);
  EXPECT_NEAR(up.y, 0.0f, 1e-4f);  // edge on after -90 degrees about x
  Step(1, 0.5f);
  Step(1, 0.5f);
  EXPECT_FALSE(engine::TweenPackage::IsTweening(flip));
  const engine::Vector3 down = flip->transform()->LocalRotation() * engine::Vector3(0.0f, 1.0f, 0.0f);
  EXPECT_NEAR(down.y, -1.0f, 1e-4f);  // turned over

  // The same text again: no flip.
  flipText->UpdateText("2");
  EXPECT_FALSE(engine::TweenPackage::IsTweening(flip));
  EXPECT_TRUE(back->activeSelf());
  EXPECT_EQ(cur->text(), "1");
  // A new text restarts from zero.
  flipText->UpdateText("3");
  EXPECT_TRUE(front->activeSelf());
  EXPECT_FALSE(back->activeSelf());
  EXPECT_EQ(flip->transform()->LocalRotation(), engine::Quaternion::Identity());
  EXPECT_EQ(cur->text(), "2");
}

}  // namespace
