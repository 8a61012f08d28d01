// The click listener and the click-only listener driven through the event
// system: taps, holds and drags injected at screen points, frames stepped by
// hand at 0.1 s.
#include "ui/ClickListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestUtil.h"
#include "ui/EventsScrollRect.h"
#include "ui/ImageEx.h"
#include "ui/TextEx.h"

namespace {

using namespace Lumora::GameFramework;
using engine::EventSystem;
using engine::PointerEventData;
using engine::Vector2;
using engine::Vector3;

constexpr float kDt = 0.1f;
const Vector2 kCentre(400, 300);

// Records every event it takes, by object name.
class Recorder : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::ISubmitHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData&) override { Put("down"); }
  void OnPointerUp(PointerEventData&) override { Put("up"); }
  void OnPointerClick(PointerEventData&) override { Put("click"); }
  void OnSubmit(engine::BaseEventData&) override { Put("submit"); }
  void OnBeginDrag(PointerEventData&) override { Put("begindrag"); }
  void OnDrag(PointerEventData&) override { Put("drag"); }
  void OnEndDrag(PointerEventData&) override { Put("enddrag"); }

 private:
  void Put(const char* what) { log->push_back(gameObject()->Name() + ":" + what); }
};

// An 800 x 600 screen with one overlay canvas (canvas units are pixels); the
// item, 200 x 200 at the centre, carries an image and a click listener.
class ClickListenerTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Screen::SetResolution(800, 600);
    canvas = ui_test::NewCanvas("Canvas");
    ui_test::NewEventSystem();
    item = NewImage("Item", Vector2(200, 200), Vector2::Zero());
    listener = item->gameObject()->AddComponent<ClickListener>();
    Step(1, kDt);
  }

  engine::Image* NewImage(const std::string& name, const Vector2& size, const Vector2& position,
                          engine::Transform* parent = nullptr) {
    engine::RectTransform* rt = ui_test::NewRect(name, parent ? parent : canvas.rect, size, position);
    return rt->gameObject()->AddComponent<engine::Image>();
  }

  Recorder* NewRecorder(engine::GameObject* go) {
    auto* r = go->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }

  UIEventBase::BaseEventDelegate Note(const std::string& what) {
    return [this, what](engine::Transform* t, PointerEventData*) { log.push_back(t->gameObject()->Name() + ":" + what); };
  }
  UIEventBase::LongPressHandler NoteTime(const std::string& what) {
    return [this, what](engine::Transform*, float seconds) {
      log.push_back(what);
      times.push_back(seconds);
      frames.push_back(engine::Time::FrameCount());
    };
  }

  void Press(const Vector2& p = kCentre, int id = -1) {
    EventSystem::InjectPointerDown(p, id);
    Step(1, kDt);
  }
  void Move(const Vector2& p, int id = -1) {
    EventSystem::InjectPointerMove(p, id);
    Step(1, kDt);
  }
  void Release(const Vector2& p = kCentre, int id = -1) {
    EventSystem::InjectPointerUp(p, id);
    Step(1, kDt);
  }

  ui_test::CanvasParts canvas{};
  engine::Image* item = nullptr;
  ClickListener* listener = nullptr;
  std::vector<std::string> log;
  std::vector<float> times;
  std::vector<int> frames;
};

TEST_F(ClickListenerTest, StillTapGivesDownUpClickEachFollowedByItsPassThrough) {
  engine::GameObject* target = engine::GameObject::Create("Target");
  NewRecorder(target);
  ClickListener::AddEventTarget(item, target->transform());
  ClickListener::AddPointerDown(item, Note("down"));
  ClickListener::AddPointerUp(item, Note("up"));
  ClickListener::AddClick(item, Note("click"), false);
  EventSystem::InjectClick(kCentre);
  Step(1, kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"Item:down", "Target:down", "Item:up", "Target:up", "Item:click",
                                           "Target:submit", "Target:click"}));
  ClickListener::RemoveEventTarget(item);
  log.clear();
  EventSystem::InjectClick(kCentre);
  Step(1, kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"Item:down", "Item:up", "Item:click"}));
}

TEST_F(ClickListenerTest, HoldOfTheJudgeTimeIsALongPressAndNeverClicks) {
  ClickListener::AddLongPressDown(item, NoteTime("longdown"), 0.6f);
  ClickListener::AddLongPressUp(item, NoteTime("longup"), 0.6f);
  ClickListener::AddPointerUp(item, Note("up"));
  ClickListener::AddClick(item, Note("click"), false);
  Press();
  const int pressFrame = engine::Time::FrameCount();
  Step(5, kDt);
  EXPECT_TRUE(log.empty()) << "0.5 s is not long yet";
  Step(1, kDt);
  ASSERT_EQ(log, (std::vector<std::string>{"longdown"}));
  EXPECT_NEAR(times[0], 0.6f, 1e-4f);
  EXPECT_EQ(frames[0], pressFrame + 6);
  EXPECT_TRUE(listener->m_bIsLongPress);
  Step(1, kDt);
  Release();
  EXPECT_EQ(log, (std::vector<std::string>{"longdown", "longup", "Item:up"}));
  EXPECT_NEAR(times[1], 0.8f, 1e-4f) << "the whole hold, up to the release frame";
  EXPECT_TRUE(listener->m_bIsLongPress) << "kept until the next press";
  EXPECT_FALSE(listener->m_bIsPointerDown);

  // A short tap afterwards clicks again: the press cleared the flag.
  log.clear();
  EventSystem::InjectClick(kCentre);
  Step(1, kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"Item:up", "Item:click"}));
}

TEST_F(ClickListenerTest, PressAndHoldRepeatsByTheIntervalOrEveryFrameWithIntervalZero) {
  ClickListener::AddPressAndHold(item, NoteTime("hold"), 0.5f);
  EXPECT_FLOAT_EQ(listener->m_fLongPressJudgeTime, 0.5f);
  EXPECT_FLOAT_EQ(listener->m_fLongPressIntervalTime, 0.5f);
  Press();
  const int pressFrame = engine::Time::FrameCount();
  Step(16, kDt);  // held 1.6 s
  ASSERT_EQ(frames.size(), 3u);
  // The first with the long-press-down; later ones at the interval or the first frame after it.
  EXPECT_EQ(frames[0], pressFrame + 5);
  EXPECT_NEAR(times[0], 0.5f, 1e-4f);
  EXPECT_GE(frames[1] - frames[0], 5);
  EXPECT_LE(frames[1] - frames[0], 6);
  EXPECT_GE(times[1], 0.5f - 1e-4f);
  EXPECT_GE(frames[2] - frames[1], 5);
  Release();

  frames.clear();
  times.clear();
  ClickListener::SetLongPressTime(item, 0.6f, 0.0f);
  Press();
  const int second = engine::Time::FrameCount();
  Step(10, kDt);
  ASSERT_GE(frames.size(), 4u);
  EXPECT_EQ(frames[0], second + 6);
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[i - 1] + 1);
  EXPECT_NEAR(times[0], 0.6f, 1e-4f) << "the first carries the time since the press";
  EXPECT_NEAR(times[1], kDt, 1e-4f);
  Release();
}

TEST_F(ClickListenerTest, ForceClickPositionNeedsNoMovementOtherwiseAHandledDragStillClicks) {
  ClickListener::AddClick(item, Note("click"), true);
  EXPECT_TRUE(listener->ForceClickPosition());
  Press();
  Release(kCentre + Vector2(1, 0));
  EXPECT_TRUE(log.empty()) << "one pixel away";
  Press();
  Release();
  EXPECT_EQ(log, (std::vector<std::string>{"Item:click"}));

  // The last AddClick decides for the whole listener.
  log.clear();
  ClickListener::AddBeginDrag(item, Note("begindrag"));
  ClickListener::AddEndDrag(item, Note("enddrag"));
  ClickListener::AddClick(item, [](engine::Transform*, PointerEventData*) {}, false);
  EXPECT_FALSE(listener->ForceClickPosition());
  Press();
  Move(kCentre + Vector2(40, 0));
  Move(kCentre + Vector2(20, 0));
  Release(kCentre + Vector2(20, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"Item:begindrag", "Item:click", "Item:enddrag"}));
}

TEST_F(ClickListenerTest, NotBlockingPassesEveryEventToTheObjectBelow) {
  // Drawn before the item, so under it.
  engine::Image* below = NewImage("Below", Vector2(300, 300), Vector2::Zero());
  below->transform()->SetSiblingIndex(0);
  NewRecorder(below->gameObject());
  ClickListener::AddClick(item, Note("click"), false);
  EventSystem::InjectClick(kCentre);
  Step(1, kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"Item:click"})) << "blocking by default";
  log.clear();
  ClickListener::SetIsBlockEvent(item, false);
  EventSystem::InjectClick(kCentre);
  Step(1, kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"Below:down", "Below:up", "Item:click", "Below:submit", "Below:click"}));
}

TEST_F(ClickListenerTest, TwoListenersThatPassToEachOtherRunOnceEach) {
  // Each one's first other hit is the other: without a guard they would hand
  // the same event back and forth until the stack ran out.
  engine::Image* below = NewImage("Below", Vector2(300, 300), Vector2::Zero());
  below->transform()->SetSiblingIndex(0);
  ClickListener::AddPointerDown(item, Note("down"));
  ClickListener::AddPointerDown(below, Note("down"));
  ClickListener::AddClick(below, Note("click"), false);
  ClickListener::SetIsBlockEvent(item, false);
  ClickListener::SetIsBlockEvent(below, false);
  // And a target that points back at the listener itself.
  ClickListener::AddEventTarget(below, item->transform());
  EventSystem::InjectClick(kCentre);
  Step(1, kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"Item:down", "Below:down", "Below:click"}));
}

TEST_F(ClickListenerTest, RemoveAllOnABareObjectLeavesNoListener) {
  engine::Image* bare = NewImage("Bare", Vector2(10, 10), Vector2(300, 0));
  ClickListener::RemoveAll(bare);
  EXPECT_EQ(bare->gameObject()->GetComponent<ClickListener>(), nullptr);
  Step(1, kDt);
  EXPECT_EQ(bare->gameObject()->GetComponent<ClickListener>(), nullptr);
}

TEST_F(ClickListenerTest, RemoveAllFromInsideOnClickEndsTheClickSafely) {
  engine::GameObject* target = engine::GameObject::Create("Target");
  NewRecorder(target);
  ClickListener::AddEventTarget(item, target->transform());
  ClickListener::AddClick(
      item,
      [this](engine::Transform* t, PointerEventData*) {
        log.push_back("first");
        ClickListener::RemoveAll(t);
        EXPECT_EQ(t->gameObject()->GetComponent<ClickListener>(), nullptr) << "reads as destroyed at once";
      },
      false);
  ClickListener::AddClick(item, Note("second"), false);
  EventSystem::InjectClick(kCentre);
  Step(1, kDt);
  // The call walks the list as it stood; the rest of the click still runs.
  EXPECT_EQ(log, (std::vector<std::string>{"Target:down", "Target:up", "first", "Item:second", "Target:submit",
                                           "Target:click"}));
  EXPECT_EQ(item->gameObject()->GetComponent<ClickListener>(), nullptr);
  log.clear();
  EventSystem::InjectClick(kCentre);
  Step(1, kDt);
  EXPECT_TRUE(log.empty());
}

// A callback that destroys the listener's object, or the listener, at once
// ends the event there: the later callbacks of its list, the pass-through
// and the rest of the listener's work are skipped quietly, for every event
// and for the long presses raised from the update.
TEST_F(ClickListenerTest, ACallbackThatDestroysAtOnceEndsTheEventQuietly) {
  enum class Gesture { Tap, Hold, Drag };
  using Act = std::function<void(engine::Transform*)>;
  // Each adds a callback to one list that runs act.
  auto plain = [](auto add) {
    return [add](engine::Component* c, Act act) { add(c, [act](engine::Transform* t, PointerEventData*) { act(t); }); };
  };
  auto timed = [](auto add) {
    return [add](engine::Component* c, Act act) { add(c, [act](engine::Transform* t, float) { act(t); }); };
  };
  struct Case {
    const char* name;
    std::function<void(engine::Component*, Act)> add;
    Gesture gesture;
  } cases[] = {
      {"pointer down", plain([](auto* c, auto f) { ClickListener::AddPointerDown(c, f); }), Gesture::Tap},
      {"pointer up", plain([](auto* c, auto f) { ClickListener::AddPointerUp(c, f); }), Gesture::Tap},
      {"click", plain([](auto* c, auto f) { ClickListener::AddClick(c, f, false); }), Gesture::Tap},
      {"long press down", timed([](auto* c, auto f) { ClickListener::AddLongPressDown(c, f, 0.3f); }), Gesture::Hold},
      {"press and hold", timed([](auto* c, auto f) { ClickListener::AddPressAndHold(c, f, 0.3f); }), Gesture::Hold},
      {"long press up", timed([](auto* c, auto f) { ClickListener::AddLongPressUp(c, f, 0.3f); }), Gesture::Hold},
      {"begin drag", plain([](auto* c, auto f) { ClickListener::AddBeginDrag(c, f); }), Gesture::Drag},
      {"drag", plain([](auto* c, auto f) { ClickListener::AddDrag(c, f); }), Gesture::Drag},
      {"end drag", plain([](auto* c, auto f) { ClickListener::AddEndDrag(c, f); }), Gesture::Drag},
  };
  engine::GameObject* target = engine::GameObject::Create("Target");
  NewRecorder(target);
  for (const Case& c : cases) {
    for (const bool wholeObject : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (wholeObject ? ", the object" : ", the listener"));
      engine::Image* doomed = NewImage("Doomed", Vector2(200, 200), Vector2::Zero());
      const engine::Ref<ClickListener> own(UIEventBase::Get<ClickListener>(doomed));
      ClickListener::AddEventTarget(doomed, target->transform());
      ClickListener::SetIsBlockEvent(doomed, false);
      log.clear();
      c.add(doomed, [this, wholeObject](engine::Transform* t) {
        log.push_back("killed");
        if (wholeObject) {
          engine::Object::DestroyImmediate(t->gameObject());
        } else {
          engine::Object::DestroyImmediate(t->gameObject()->GetComponent<ClickListener>());
        }
      });
      c.add(doomed, [this](engine::Transform*) { log.push_back("second"); });
      Press();
      if (c.gesture == Gesture::Hold) Step(5, kDt);
      if (c.gesture == Gesture::Drag) {
        Move(kCentre + Vector2(40, 0));
        Move(kCentre + Vector2(60, 0));
      }
      Release(c.gesture == Gesture::Drag ? kCentre + Vector2(60, 0) : kCentre);
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log.back(), "killed") << "nothing is heard after it: " << testing::PrintToString(log);
      EXPECT_EQ(own.Get(), nullptr);
      if (!wholeObject) engine::Object::DestroyImmediate(doomed->gameObject());
    }
  }
}

TEST_F(ClickListenerTest, GetAddsWhereNoneLivesAlsoOnADestroyedOne) {
  EXPECT_EQ(UIEventBase::Get<ClickListener>(item), listener);
  engine::Object::Destroy(listener);
  ClickListener* fresh = UIEventBase::Get<ClickListener>(item);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, listener);
  EXPECT_EQ(UIEventBase::Get<ClickListener>(static_cast<engine::Component*>(nullptr)), nullptr);
}

TEST_F(ClickListenerTest, DisablingClearsBothPressFlags) {
  Press();
  Step(7, kDt);
  EXPECT_TRUE(listener->m_bIsPointerDown);
  EXPECT_TRUE(listener->m_bIsLongPress);
  listener->SetEnabled(false);
  EXPECT_FALSE(listener->m_bIsPointerDown);
  EXPECT_FALSE(listener->m_bIsLongPress);
}

TEST_F(ClickListenerTest, AHandlerErrorEndsOnlyThatHandler) {
  ClickListener::AddPointerDown(item, [](engine::Transform*, PointerEventData*) { throw std::runtime_error("boom"); });
  ClickListener::AddPointerUp(item, Note("up"));
  EventSystem::InjectClick(kCentre);
  Step(1, kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"Item:up"}));
  EXPECT_TRUE(m_log.Contains("boom"));
}

// A click-only listener in a scroll-like drag handler: the drag goes to the
// ancestor, which ends the item's press at once.
TEST_F(ClickListenerTest, ClickOnlyListenerLetsAnAncestorTakeTheDrag) {
  engine::Image* view = NewImage("View", Vector2(400, 400), Vector2(0, 200));
  NewRecorder(view->gameObject());
  engine::Image* cell = NewImage("Cell", Vector2(100, 100), Vector2(0, -200), view->transform());
  auto* only = UIEventBase::Get<OnlyClickListener>(cell);
  OnlyClickListener::AddPointerUp(cell, Note("up"));
  OnlyClickListener::AddClick(cell, Note("click"), false);
  OnlyClickListener::AddLongPressDown(cell, NoteTime("longdown"), 0.6f);
  Press(kCentre);
  EXPECT_TRUE(only->m_bIsPointerDown);
  Move(kCentre + Vector2(0, 30));
  EXPECT_EQ(log, (std::vector<std::string>{"View:begindrag", "Cell:up", "View:drag"}));
  EXPECT_FALSE(only->m_bIsPointerDown) << "its long-press timing stops";
  Step(8, kDt);
  Release(kCentre + Vector2(0, 30));
  EXPECT_EQ(log, (std::vector<std::string>{"View:begindrag", "Cell:up", "View:drag", "View:enddrag"}));
}

// The same in a real scroll view: the drag moves the content by the
// pointer's movement, and the view keeps gliding after the release.
TEST_F(ClickListenerTest, DraggingAnItemInAScrollViewMovesTheView) {
  engine::Image* view = NewImage("View", Vector2(400, 300), Vector2(0, 0));
  auto* scroll = view->gameObject()->AddComponent<EventsScrollRect>();
  engine::RectTransform* content = ui_test::NewRect("Content", view->transform(), Vector2(400, 1200), Vector2::Zero());
  content->SetPivot(Vector2(0.5f, 1.0f));
  content->SetAnchoredPosition(Vector2(0, 150));  // its top at the view's top
  scroll->SetContent(content);
  scroll->horizontal = false;
  int scriptDrags = 0;
  scroll->onDrag = [&scriptDrags](PointerEventData*) { ++scriptDrags; };
  // The content's centre is 600 below its top: the cell sits at the screen's centre.
  engine::Image* cell = NewImage("Cell", Vector2(100, 100), Vector2(0, 450), content);
  OnlyClickListener::AddPointerUp(cell, Note("up"));
  OnlyClickListener::AddClick(cell, Note("click"), false);
  Step(1, kDt);
  Press(kCentre);
  Move(kCentre + Vector2(0, 20));
  Move(kCentre + Vector2(0, 60));
  EXPECT_EQ(log, (std::vector<std::string>{"Cell:up"})) << "the press ends when the view takes the drag";
  // From where the drag began (20 up) to the last move.
  EXPECT_NEAR(content->anchoredPosition().y, 190.0f, 1e-3f);
  EXPECT_EQ(scriptDrags, 2);
  Release(kCentre + Vector2(0, 60));
  EXPECT_EQ(log, (std::vector<std::string>{"Cell:up"})) << "no click follows";
  EXPECT_GT(scroll->velocity().y, 0.0f);
  const float released = content->anchoredPosition().y;
  Step(3, kDt);
  EXPECT_GT(content->anchoredPosition().y, released) << "inertia";
  EXPECT_GT(scroll->normalizedPosition().y, 0.0f);
  EXPECT_LT(scroll->normalizedPosition().y, 1.0f);
}

// The alpha mask is recorded and its test answers, but no click is filtered.
TEST_F(ClickListenerTest, AlphaMaskIsRecordedAndItsTestAnswersButClicksAreNotFiltered) {
  auto* texture = engine::Texture2D::Create(2, 1, engine::TextureFormat::RGBA32, "mask");
  texture->SetPixel(0, 0, engine::Color(1, 1, 1, 0));
  texture->SetPixel(1, 0, engine::Color(1, 1, 1, 1));
  engine::Sprite* sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 2, 1), Vector2(0.5f, 0.5f));
  engine::RectTransform* rt = ui_test::NewRect("Masked", canvas.rect, Vector2(200, 100), Vector2(0, 200));
  auto* image = rt->gameObject()->AddComponent<ImageEx>();
  image->SetSprite(sprite);
  auto* masked = UIEventBase::Get<ClickListener>(image);
  EXPECT_TRUE(masked->AlphaMaskPasses(Vector2(310, 500))) << "no image recorded: every point";
  ClickListener::AddAlphaMask(image);
  EXPECT_EQ(masked->m_ImageMask.Get(), image);
  EXPECT_FALSE(masked->AlphaMaskPasses(Vector2(305, 500)));
  EXPECT_TRUE(masked->AlphaMaskPasses(Vector2(495, 500)));
  ClickListener::AddClick(image, Note("click"), false);
  EventSystem::InjectClick(Vector2(305, 500));
  Step(1, kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"Masked:click"}));
  EXPECT_FALSE(masked->WantsClickSound()) << "the click sound is off by default";
  engine::Object::DestroyImmediate(sprite);
  engine::Object::DestroyImmediate(texture);
}

TEST_F(ClickListenerTest, TextPressScaleGoesThroughTheListener) {
  engine::RectTransform* rt = ui_test::NewRect("Label", canvas.rect);
  rt->gameObject()->SetActive(false);
  rt->SetSizeDelta(Vector2(100, 40));
  rt->SetAnchoredPosition(Vector2(-300, 0));
  auto* text = rt->gameObject()->AddComponent<TextEx>();
  text->m_PointerTween = true;
  text->m_TweenScale = Vector2(1.2f, 1.1f);
  rt->gameObject()->SetActive(true);
  ASSERT_NE(rt->gameObject()->GetComponent<ClickListener>(), nullptr);
  Press(Vector2(100, 300));
  EXPECT_EQ(rt->LocalScale(), Vector3(1.2f, 1.1f, 0.0f));
  Release(Vector2(100, 300));
  EXPECT_EQ(rt->LocalScale(), Vector3::One());
}

}  // namespace
