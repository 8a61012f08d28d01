// The scripts' callbacks of the battle effects: the bullet's landing, the
// round trip's start, back and end, and the fade report of a render object.
// Each may destroy its effect at once or clear itself from inside; the effect
// then stops quietly, and a callback that cleared itself runs to its end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "fx/sprite/BattleBulletController.h"
#include "fx/sprite/RenderObject.h"
#include "fx/sprite/RoundTripCurvePosController.h"
#include "fx/sprite/RoundTripDirectionController.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace Lumora::GameFramework;
using Strings = std::vector<std::string>;

constexpr float kFrame = 0.0625f;
// Too long to sit inside the string: read from a freed callback, it is caught.
const std::string kTag = "a tag too long to be kept inside the string itself";

enum class Act { None, DestroyObject, ClearItself };

// A callback that does `act` when it is the one under test, then records:
// what it captured is read after acting.
std::function<void()> Acting(Strings& heard, std::string name, bool underTest, std::function<void()> act) {
  return [&heard, name = std::move(name) + " " + kTag, underTest, act = std::move(act)] {
    if (underTest) act();
    heard.push_back(name);
  };
}

class BattleCallbacksTest : public testing_support::CoreTest {};

TEST_F(BattleCallbacksTest, ALandingCallbackMayDestroyTheBulletOrClearItself) {
  for (Act act : {Act::DestroyObject, Act::ClearItself}) {
    SCOPED_TRACE(act == Act::DestroyObject ? "destroys" : "clears itself");
    GameObject* go = GameObject::Create("Bullet");
    auto* bullet = go->AddComponent<BattleBulletController>();
    const engine::Ref<GameObject> ref(go);
    Strings heard;
    bullet->onEnd = Acting(heard, "end", true, [act, go, bullet] {
      if (act == Act::DestroyObject) engine::Object::DestroyImmediate(go);
      if (act == Act::ClearItself) bullet->onEnd = nullptr;
    });
    bullet->StartLineFly(0, 0, 0, 1, 0, 0, 0.125f, 0);
    Step(3, kFrame);
    EXPECT_EQ(heard, Strings{"end " + kTag});
    EXPECT_EQ(ref.Get() != nullptr, act == Act::ClearItself);
    if (ref) {
      bullet->StartLineFly(0, 0, 0, 1, 0, 0, 0.125f, 0);
      Step(3, kFrame);
      EXPECT_EQ(heard.size(), 1u) << "cleared for good";
      engine::Object::DestroyImmediate(go);
    }
  }
}

// onStart is raised by StartPlay and again on the first going frame, then
// the direction follower's start listener; onBack and onEnd once each.
TEST_F(BattleCallbacksTest, ARoundTripCallbackMayDestroyTheMoverOrClearItself) {
  using Slot = std::function<void()> RoundTripCurvePosController::*;
  const std::string start = "start " + kTag, back = "back " + kTag, end = "end " + kTag;
  struct Case {
    const char* name;
    Slot slot;
    Act act;
    Strings heard;
  } cases[] = {
      {"start destroys", &RoundTripCurvePosController::onStart, Act::DestroyObject, {start}},
      {"start clears itself", &RoundTripCurvePosController::onStart, Act::ClearItself, {start, back, end}},
      {"back destroys", &RoundTripCurvePosController::onBack, Act::DestroyObject, {start, start, back}},
      {"back clears itself", &RoundTripCurvePosController::onBack, Act::ClearItself, {start, start, back, end}},
      {"end destroys", &RoundTripCurvePosController::onEnd, Act::DestroyObject, {start, start, back, end}},
      {"end clears itself", &RoundTripCurvePosController::onEnd, Act::ClearItself, {start, start, back, end}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("Mover");
    auto* mover = go->AddComponent<RoundTripCurvePosController>();
    mover->goProgressCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    mover->backProgressCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    auto* follower = go->AddComponent<RoundTripDirectionController>();
    ASSERT_TRUE(follower->isValid);
    const engine::Ref<GameObject> ref(go);
    Strings heard;
    auto acting = [&](Slot slot, const char* name) {
      mover->*slot = Acting(heard, name, slot == c.slot, [&c, go, mover] {
        if (c.act == Act::DestroyObject) engine::Object::DestroyImmediate(go);
        if (c.act == Act::ClearItself) mover->*c.slot = nullptr;
      });
    };
    acting(&RoundTripCurvePosController::onStart, "start");
    acting(&RoundTripCurvePosController::onBack, "back");
    acting(&RoundTripCurvePosController::onEnd, "end");
    mover->StartPlay(0.25f, 0.125f, 0.25f, Vector3(0, 0, 0), Vector3(4, 0, 0), nullptr, nullptr);
    Step(12, kFrame);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(ref.Get() != nullptr, c.act == Act::ClearItself);
    if (ref) engine::Object::DestroyImmediate(go);
  }
}

// Runs what the test gives it when its object is switched on or off, as a
// script's enable and disable would.
class SwitchHook : public engine::Behaviour {
 public:
  std::function<void()> onSwitch;

 protected:
  void OnEnable() override {
    if (onSwitch) onSwitch();
  }
  void OnDisable() override {
    if (onSwitch) onSwitch();
  }
};

// The fade switches the object, which runs its scripts, then reports: a
// script may destroy the render object at either step, and the report may
// clear itself.
TEST_F(BattleCallbacksTest, AFadeReportOrTheSwitchBeforeItMayDestroyTheRenderObject) {
  struct Case {
    const char* name;
    bool destroyOnSwitch;
    Act report;
    Strings heard;
  } cases[] = {
      {"the switch destroys", true, Act::None, {}},
      {"the report destroys", false, Act::DestroyObject, {"faded " + kTag}},
      {"the report clears itself", false, Act::ClearItself, {"faded " + kTag}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("Line");
    auto* line = go->AddComponent<RenderObject>();
    auto* hook = go->AddComponent<SwitchHook>();
    const engine::Ref<RenderObject> ref(line);
    if (c.destroyOnSwitch) {
      hook->onSwitch = [ref] {
        if (ref) engine::Object::DestroyImmediate(ref.Get());
      };
    }
    Strings heard;
    line->Fade(false, [&heard, &c, line, name = "faded " + kTag](bool) {
      if (c.report == Act::DestroyObject) engine::Object::DestroyImmediate(line);
      if (c.report == Act::ClearItself) line->m_onFadeComplete = nullptr;
      heard.push_back(name);
    });
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(ref.Get() != nullptr, c.report == Act::ClearItself);
    if (ref) {
      line->DoFade(true);
      EXPECT_EQ(heard.size(), 1u) << "cleared for good";
    }
    engine::Object::DestroyImmediate(go);
  }
}

}  // namespace
