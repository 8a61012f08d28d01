// The event trigger listener and the long-press button, taps and holds
// injected through the event system, frames stepped by hand at 0.1 s.
#include "ui/EventTriggerListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestUtil.h"
#include "ui/ButtonLong.h"
#include "ui/ImageEx.h"
#include "ui/UIModule.h"

namespace {

using namespace Lumora::GameFramework;
using engine::EventSystem;
using engine::Vector2;

constexpr float kDt = 0.1f;
const Vector2 kCentre(400, 300);

class PointerTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Screen::SetResolution(800, 600);
    canvas = ui_test::NewCanvas("Canvas");
    ui_test::NewEventSystem();
    Step(1, kDt);
  }
  engine::GameObject* NewItem(const std::string& name) {
    engine::RectTransform* rt = ui_test::NewRect(name, canvas.rect, Vector2(200, 200), Vector2::Zero());
    rt->gameObject()->AddComponent<ImageEx>();
    return rt->gameObject();
  }
  void Inject(void (*inject)(const Vector2&, int), const Vector2& p) {
    inject(p, -1);
    Step(1, dt);
  }

  float dt = kDt;
  ui_test::CanvasParts canvas{};
  std::vector<std::string> log;
};

using EventTriggerListenerTest = PointerTest;
using L = EventTriggerListener;

TEST_F(EventTriggerListenerTest, TapGivesDownPointClickUpClickAndAMovedReleaseNoPointClick) {
  engine::GameObject* go = NewItem("Item");
  auto note = [this](const char* what) {
    return [this, what](engine::GameObject* o, engine::BaseEventData* e) {
      ASSERT_NE(e, nullptr);
      log.push_back(o->Name() + ":" + what);
    };
  };
  L::Add<&L::onDown>(go, note("down"));
  L::Add<&L::onPointClick>(go, note("pointclick"));
  L::Add<&L::onUp>(go, note("up"));
  L::Add<&L::onClick>(go, note("click"));
  EventSystem::InjectClick(kCentre);
  Step(1, kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"Item:down", "Item:pointclick", "Item:up", "Item:click"}));

  // Away and back to the exact pixel still point-clicks.
  log.clear();
  Inject(&EventSystem::InjectPointerDown, kCentre);
  Inject(&EventSystem::InjectPointerMove, kCentre + Vector2(3, 2));
  Inject(&EventSystem::InjectPointerUp, kCentre);
  EXPECT_EQ(log, (std::vector<std::string>{"Item:down", "Item:pointclick", "Item:up", "Item:click"}));

  // A pixel away: no point-click, the click still follows.
  log.clear();
  Inject(&EventSystem::InjectPointerDown, kCentre);
  Inject(&EventSystem::InjectPointerUp, kCentre + Vector2(1, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"Item:down", "Item:up", "Item:click"}));
  EXPECT_EQ(L::Get(go)->_clickPoint, kCentre);
}

// A callback that destroys the object at once ends the event there: the
// rest of its list does not run, nor the release's later list.
TEST_F(EventTriggerListenerTest, ACallbackThatDestroysTheObjectAtOnceEndsTheEvent) {
  struct Case {
    const char* name;
    L::Field kill;
  } cases[] = {{"down", &L::onDown}, {"point click", &L::onPointClick}, {"up", &L::onUp}, {"click", &L::onClick}};
  auto note = [this](std::string what) {
    return [this, what](engine::GameObject*, engine::BaseEventData*) { log.push_back(what); };
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* go = NewItem("Doomed");
    const engine::Ref<engine::GameObject> ref(go);
    L* l = L::Get(go);
    for (L::Field f : {&L::onDown, &L::onPointClick, &L::onUp, &L::onClick}) {
      if (f == c.kill) {
        (l->*f).Add([this](engine::GameObject* o, engine::BaseEventData*) {
          log.push_back("killed");
          engine::Object::DestroyImmediate(o);
        });
      }
      (l->*f).Add(note("heard"));
    }
    log.clear();
    EventSystem::InjectClick(kCentre);
    Step(1, kDt);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "killed") << testing::PrintToString(log);
    EXPECT_EQ(ref.Get(), nullptr);
  }
}

TEST_F(EventTriggerListenerTest, ClearOnABareObjectLeavesANewEmptyListenerAndRemoveTakesOne) {
  engine::GameObject* go = NewItem("Bare");
  L::Clear<&L::onDrag>(go);
  L* l = go->GetComponent<L>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->onDrag.Count(), 0);
  L::Add<&L::onEnter>(go, [this](engine::GameObject*, engine::BaseEventData*) { log.push_back("enter"); });
  L::Add<&L::onExit>(go, [this](engine::GameObject*, engine::BaseEventData*) { log.push_back("exit"); });
  Inject(&EventSystem::InjectPointerMove, kCentre);
  Inject(&EventSystem::InjectPointerMove, Vector2(10, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(EventTriggerListenerTest, SubmitAndScrollKeepTheTriggersAuthoredEntries) {
  engine::GameObject* go = NewItem("Item");
  L* l = L::Get(go);
  l->AddEntry(engine::EventTriggerType::Scroll).AddListener([this](engine::BaseEventData*) { log.push_back("scroll"); });
  l->AddEntry(engine::EventTriggerType::PointerClick).AddListener([this](engine::BaseEventData*) {
    log.push_back("authored click");
  });
  L::Add<&L::onClick>(go, [this](engine::GameObject*, engine::BaseEventData*) { log.push_back("click"); });
  EventSystem::InjectScroll(kCentre, Vector2(0, 1));
  EventSystem::InjectClick(kCentre);
  Step(1, kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"scroll", "click"}));
}

// ---------------------------------------------------------------------------
// ButtonLong

// Steps of 1/8 s, so that the curve's half seconds fall on frames exactly.
class ButtonLongTest : public PointerTest {
 protected:
  ButtonLongTest() { dt = 0.125f; }

  ButtonLong* NewButton(float delay) {
    engine::GameObject* go = NewItem("Long");
    auto* b = go->AddComponent<ButtonLong>();
    b->SetTargetGraphic(go->GetComponent<ImageEx>());
    b->m_curve = engine::AnimationCurve::Linear(0.0f, delay, 10.0f, delay);
    b->AddLongListener([this](int n) { log.push_back("hold " + std::to_string(n)); });
    b->AddLongEndListener([this](int n) { log.push_back("end " + std::to_string(n)); });
    b->onClick().AddListener([this] { log.push_back("click"); });
    return b;
  }
};

TEST_F(ButtonLongTest, DefaultsGiveOneHoldAndItsEndThenANormalClick) {
  NewButton(0.5f);
  Inject(&EventSystem::InjectPointerDown, kCentre);
  Step(3, dt);
  EXPECT_TRUE(log.empty());
  Step(2, dt);
  EXPECT_EQ(log, (std::vector<std::string>{"hold 1", "end 1"}));
  Step(5, dt);
  Inject(&EventSystem::InjectPointerUp, kCentre);
  EXPECT_EQ(log, (std::vector<std::string>{"hold 1", "end 1", "click"}));
}

TEST_F(ButtonLongTest, UnlimitedHoldCountsAtTheCurveAndSwallowsTheClick) {
  ButtonLong* b = NewButton(0.5f);
  b->m_number = 0;
  Inject(&EventSystem::InjectPointerDown, kCentre);
  Step(12, dt);  // released 1.625 s after the press
  Inject(&EventSystem::InjectPointerUp, kCentre);
  EXPECT_EQ(log, (std::vector<std::string>{"hold 1", "hold 2", "hold 3", "end 3"}));
}

TEST_F(ButtonLongTest, ShortTapEndsAtZeroThenClicksAndSlidingOffEndsAtOnce) {
  ButtonLong* b = NewButton(0.5f);
  EventSystem::InjectClick(kCentre);
  Step(1, dt);
  EXPECT_EQ(log, (std::vector<std::string>{"end 0", "click"}));

  log.clear();
  b->m_number = 0;
  Step(5, dt);  // past the button's click guard
  Inject(&EventSystem::InjectPointerDown, kCentre);
  Step(5, dt);
  ASSERT_EQ(log, (std::vector<std::string>{"hold 1"}));
  Inject(&EventSystem::InjectPointerMove, Vector2(10, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"hold 1", "end 1"}));
  Step(10, dt);
  Inject(&EventSystem::InjectPointerUp, Vector2(10, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"hold 1", "end 1"}));
}

// A hold or end listener that destroys the button's object at once ends the
// hold there, from the update and from the click alike (the destruction
// disables the button, which ends a hold still running).
TEST_F(ButtonLongTest, AListenerThatDestroysTheButtonAtOnceEndsQuietly) {
  struct Case {
    const char* name;
    bool killOnEnd;
    bool tap;
    std::vector<std::string> heard;
  } cases[] = {{"hold", false, false, {"killed 1", "end 1"}},
               {"end after a hold", true, false, {"hold 1", "hold 2", "killed 2"}},
               {"end on a tap", true, true, {"killed 0"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonLong* b = NewButton(0.5f);
    b->m_number = 2;
    const engine::Ref<engine::GameObject> ref(b->gameObject());
    auto kill = [this, b](int n) {
      log.push_back("killed " + std::to_string(n));
      engine::Object::DestroyImmediate(b->gameObject());
    };
    if (c.killOnEnd) {
      b->onPressAndHoldEnd.reset();
      b->AddLongEndListener(kill);
    } else {
      b->onPressAndHold.reset();
      b->AddLongListener(kill);
    }
    log.clear();
    Step(5, dt);  // past the button's click guard
    if (c.tap) {
      EventSystem::InjectClick(kCentre);
      Step(1, dt);
    } else {
      Inject(&EventSystem::InjectPointerDown, kCentre);
      Step(12, dt);
      Inject(&EventSystem::InjectPointerUp, kCentre);
    }
    EXPECT_EQ(log, c.heard);
    EXPECT_EQ(ref.Get(), nullptr);
  }
}

// A template's button and its copy keep the hold limit, the curve and the
// authored listeners of both events (which act on the copy's own objects).
TEST_F(ButtonLongTest, ACopyOfATemplateKeepsItsCurveLimitAndAuthoredListeners) {
  UIModule::RegisterComponentTypes();
  const engine::Json tree = engine::Json::parse(R"({
    "name": "Long",
    "transform": {"type": "RectTransform", "sizeDelta": [200, 200]},
    "components": [{"type": "ImageEx"},
      {"type": "ButtonLong", "m_number": 0, "m_curve": {"keys": [[0, 0.5, 0, 0], [10, 0.5, 0, 0]]},
       "onPressAndHold": [{"target": {"ref": 7}, "method": "SetActive", "argument": true}],
       "onPressAndHoldEnd": [{"target": {"ref": 8}, "method": "SetActive", "argument": false}]}],
    "children": [{"name": "Held", "id": 7, "active": false, "transform": {"type": "RectTransform"}},
                 {"name": "Idle", "id": 8, "transform": {"type": "RectTransform"}}]
  })");
  engine::GameObject* original = engine::InstantiateTree(tree, canvas.rect);
  ASSERT_NE(original, nullptr);
  engine::GameObject* copy = engine::Instantiate(original, canvas.rect);
  engine::Object::DestroyImmediate(original);
  auto* b = copy->GetComponent<ButtonLong>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_number, 0);
  EXPECT_EQ(b->m_curve.Evaluate(3.0f), 0.5f);
  ASSERT_TRUE(b->onPressAndHold && b->onPressAndHoldEnd);
  EXPECT_EQ(b->onPressAndHold->GetPersistentEventCount(), 1);
  b->AddLongListener([this](int n) { log.push_back("hold " + std::to_string(n)); });
  b->AddLongEndListener([this](int n) { log.push_back("end " + std::to_string(n)); });
  engine::GameObject* held = copy->transform()->Find("Held")->gameObject();
  engine::GameObject* idle = copy->transform()->Find("Idle")->gameObject();

  Inject(&EventSystem::InjectPointerDown, kCentre);
  Step(12, dt);  // released 1.625 s after the press: every half second, not every frame
  EXPECT_TRUE(held->activeSelf());
  EXPECT_TRUE(idle->activeSelf());
  Inject(&EventSystem::InjectPointerUp, kCentre);
  EXPECT_EQ(log, (std::vector<std::string>{"hold 1", "hold 2", "hold 3", "end 3"}));
  EXPECT_FALSE(idle->activeSelf());

  // A button without authored listeners still makes its events on first use.
  auto* bare = NewItem("Bare")->AddComponent<ButtonLong>();
  engine::GameObject* bareCopy = engine::Instantiate(bare->gameObject(), canvas.rect);
  EXPECT_FALSE(bareCopy->GetComponent<ButtonLong>()->onPressAndHold.has_value());
}

TEST_F(ButtonLongTest, HoldStartsOnANonInteractableButton) {
  ButtonLong* b = NewButton(0.5f);
  b->SetInteractableBase(false);
  Inject(&EventSystem::InjectPointerDown, kCentre);
  EXPECT_TRUE(b->m_isLong);
  b->SetEnabled(false);
  EXPECT_EQ(log, (std::vector<std::string>{"end 0"}));
}

}  // namespace
