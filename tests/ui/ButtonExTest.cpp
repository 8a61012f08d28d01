// The extended button: the one click guard of all buttons (frames and
// unscaled time, on a scripted clock), the cue each click plays through the
// sound module (a recording one is registered under its name), the soft
// interactable flag, and the press shrink.
#include "ui/ButtonEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/ModuleManager.h"
#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestUtil.h"
#include "platform/sound/SoundModule.h"
#include "ui/ImageEx.h"

namespace {

using namespace Lumora::GameFramework;
using engine::EventSystem;
using engine::Vector2;
using engine::Vector3;

class RecordingSound : public SoundModule {
 public:
  using SoundModule::Play;
  void Play(const std::string& name) override { cues.push_back(name); }
  std::vector<std::string> cues;
};

constexpr const char* kRejected = "<color=red>点击间隔太短，忽略</color>";

// An 800 x 600 screen: button A on the left half, B on the right half.
class ButtonExTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Screen::SetResolution(800, 600);
    ModuleManager::Instance().Add<RecordingSound>(true);
    sound = static_cast<RecordingSound*>(SoundModule::Instance());
    ASSERT_NE(sound, nullptr);
    canvas = ui_test::NewCanvas("Canvas");
    ui_test::NewEventSystem();
    a = NewButton("A", Vector2(-200, 0));
    b = NewButton("B", Vector2(200, 0));
    ASSERT_EQ(engine::Time::UnscaledTime(), 0.0f);
  }

  ButtonEx* NewButton(const std::string& name, const Vector2& position) {
    engine::RectTransform* rt = ui_test::NewRect(name, canvas.rect, Vector2(400, 600), position);
    auto* image = rt->gameObject()->AddComponent<ImageEx>();
    auto* button = rt->gameObject()->AddComponent<ButtonEx>();
    button->SetTargetGraphic(image);
    button->onClick().AddListener([this, name] { clicks.push_back(name); });
    return button;
  }

  // A click on the button, handled in a frame that advances the clock by dt.
  void Tap(const ButtonEx* button, float dt) {
    EventSystem::InjectClick(button == a ? Vector2(200, 300) : Vector2(600, 300));
    Step(1, dt);
  }
  size_t Rejections() const {
    size_t n = 0;
    for (const auto& e : m_log.Entries()) n += e.message.find(kRejected) != std::string::npos;
    return n;
  }

  RecordingSound* sound = nullptr;
  ui_test::CanvasParts canvas{};
  ButtonEx* a = nullptr;
  ButtonEx* b = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(ButtonExTest, ASecondTapOnAnotherButtonSoonAfterIsRejectedButPlaysItsSound) {
  Step(1, 0.5f);
  Tap(a, 0.05f);
  Tap(b, 0.05f);
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
  EXPECT_EQ(sound->cues, (std::vector<std::string>{"common_sef_001", "common_sef_001"}));
  ASSERT_EQ(Rejections(), 1u);
  EXPECT_TRUE(m_log.Contains(", interval:0.05")) << "the time since the accepted click";
  EXPECT_TRUE(m_log.Contains(", 间隔帧数:1"));
}

TEST_F(ButtonExTest, TheNextFrameIsRejectedEvenWhenMoreThanATenthHasPassed) {
  ButtonEx::m_fLastClickTime = -1.0f;
  Tap(a, 0.1f);
  ASSERT_EQ(clicks.size(), 1u);
  Tap(b, 0.5f);  // the next frame, although 0.5 s later
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(Rejections(), 1u);
  EXPECT_TRUE(m_log.Contains(", 间隔帧数:1"));
  Tap(b, 0.0f);  // two frames and 0.5 s
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ButtonExTest, ExactlyATenthIsRejectedAndElevenHundredthsAccepted) {
  ButtonEx::m_fLastClickTime = -1.0f;
  Tap(a, 0.1f);  // accepted at 0.1
  ASSERT_EQ(clicks, std::vector<std::string>{"A"});
  Step(1, 0.0f);
  Tap(b, 0.1f);  // 0.2: two frames later, exactly 0.1 s
  ASSERT_EQ(engine::Time::UnscaledTime() - ButtonEx::m_fLastClickTime, 0.1f);
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
  EXPECT_EQ(Rejections(), 1u);
  Tap(b, 0.01f);  // 0.21: 0.11 s after the accepted click
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
}

TEST_F(ButtonExTest, ARejectedTapLeavesTheGuardAlone) {
  Step(1, 0.5f);
  Tap(a, 0.05f);  // accepted
  Tap(b, 0.05f);  // rejected, 0.05 s later
  Step(1, 0.06f);
  Tap(a, 0.01f);  // 0.12 s after the accepted one
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "A"}));
  EXPECT_EQ(Rejections(), 1u);
}

TEST_F(ButtonExTest, ASoftDisabledButtonGreysAndSendsItsKeyToTheScriptsAndStillMovesTheGuard) {
  std::vector<std::string> keys;
  ButtonEx::onClickDisable = [&keys](const std::string& key) { keys.push_back(key); };
  auto* image = a->gameObject()->GetComponent<ImageEx>();
  const engine::Color before = image->color();  // saved when the image was created
  a->SetInteractable(true);  // its value already: nothing greys
  EXPECT_EQ(image->color(), before);
  a->SetDisableKey("locked");
  a->SetInteractable(false);
  EXPECT_EQ(image->color(), ImageEx::GrayColor);
  EXPECT_TRUE(a->engine::Selectable::interactable()) << "the engine flag stays";

  Step(1, 0.5f);
  Tap(a, 0.05f);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(keys, std::vector<std::string>{"locked"});
  EXPECT_EQ(sound->cues, std::vector<std::string>{"common_sef_002"}) << "a grey image plays the disabled cue";
  Tap(b, 0.05f);
  EXPECT_TRUE(clicks.empty()) << "the guard moved with the disabled click";

  a->SetInteractable(true);
  EXPECT_EQ(image->color(), before);
}

TEST_F(ButtonExTest, TheCueFollowsTheEngineFlagTheGreyColourAndTheSwitches) {
  struct Case {
    const char* name;
    bool engineInteractable;
    engine::Color color;
    bool sound;
    bool disabledSound;
    std::vector<std::string> cues;
  };
  const engine::Color grey(0, 0, 0, 1);
  const engine::Color nearlyGrey(0, 0, 0.0001f, 1);
  const std::vector<Case> cases = {
      {"plain", true, engine::Color::White(), true, true, {"common_sef_001"}},
      {"grey", true, grey, true, true, {"common_sef_002"}},
      {"nearly grey", true, nearlyGrey, true, true, {"common_sef_001"}},
      {"grey, disabled cue off", true, grey, true, false, {"common_sef_001"}},
      {"engine off", false, engine::Color::White(), true, true, {"common_sef_002"}},
      {"engine off, disabled cue off", false, engine::Color::White(), true, false, {}},
      {"sound off", true, engine::Color::White(), false, true, {}},
  };
  auto* image = a->gameObject()->GetComponent<ImageEx>();
  for (const Case& c : cases) {
    sound->cues.clear();
    a->SetInteractableBase(c.engineInteractable);
    image->SetColor(c.color);
    a->m_bSound = c.sound;
    a->m_enableSoundUnInteractable = c.disabledSound;
    a->PlayBtnSound();
    EXPECT_EQ(sound->cues, c.cues) << c.name;
  }
}

TEST_F(ButtonExTest, AnEnclosingGroupThatForbidsInputMakesTheEngineButtonNotInteractable) {
  auto* group = canvas.rect->gameObject()->AddComponent<engine::CanvasGroup>();
  group->interactable = false;
  a->PlayBtnSound();
  EXPECT_EQ(sound->cues, std::vector<std::string>{"common_sef_002"});
  // A group of its own that ignores the groups above lets it take input again.
  auto* own = a->gameObject()->AddComponent<engine::CanvasGroup>();
  own->ignoreParentGroups = true;
  a->PlayBtnSound();
  EXPECT_EQ(sound->cues, (std::vector<std::string>{"common_sef_002", "common_sef_001"}));
  Step(1, 0.5f);
  Tap(b, 0.05f);
  EXPECT_TRUE(clicks.empty()) << "the engine button refuses the click";
}

TEST_F(ButtonExTest, APressShrinksAndTheScaleComesBackAtTheShrinksEndOrAtRelease) {
  const Vector3 from = a->transform()->LocalScale();
  Step();
  // Released within 0.1 s: restored when the shrink completes.
  EventSystem::InjectPointerDown(Vector2(200, 300));
  Step(1, 0.02f);
  EXPECT_NE(a->tweenId(), 0);
  EventSystem::InjectPointerUp(Vector2(200, 300));
  Step(1, 0.02f);
  EXPECT_NE(a->transform()->LocalScale(), from) << "still shrinking";
  Step(6, 0.02f);
  EXPECT_EQ(a->transform()->LocalScale(), from);

  // Held past 0.1 s: shrunk to 0.97, restored at the release.
  EventSystem::InjectPointerDown(Vector2(200, 300));
  Step(8, 0.02f);
  EXPECT_EQ(a->tweenId(), 0);
  EXPECT_NEAR(a->transform()->LocalScale().x, from.x * 0.97f, 1e-5f);
  EventSystem::InjectPointerUp(Vector2(200, 300));
  Step(1, 0.02f);
  EXPECT_EQ(a->transform()->LocalScale(), from);
}

}  // namespace
