// Event pass-through: drags handed to a marked page or to the parent list
// by direction, the angle limit, the first-finger filter, and the weak-guide
// listener's touch reports, driven through the event system and touches.
#include "ui/UIDragEventPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestUtil.h"

namespace {

using namespace Lumora::GameFramework;
using engine::EventSystem;
using engine::PointerEventData;
using engine::Vector2;

const Vector2 kCentre(400, 300);

class DragRecorder : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData&) override { Put("down"); }
  void OnPointerUp(PointerEventData&) override { Put("up"); }
  void OnBeginDrag(PointerEventData&) override { Put("begindrag"); }
  void OnDrag(PointerEventData&) override { Put("drag"); }
  void OnEndDrag(PointerEventData&) override { Put("enddrag"); }

 private:
  void Put(const char* what) { log->push_back(gameObject()->Name() + ":" + what); }
};

// A marked vertical page holding a horizontal list holding an item with a
// vertical pass, all full-screen images; the page and the list record drags.
class UIDragEventPassTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Screen::SetResolution(800, 600);
    canvas = ui_test::NewCanvas("Canvas");
    ui_test::NewEventSystem();
    page = NewNode("Page", canvas.rect);
    page->AddComponent<UIDragEventPassMark>();
    Record(page);
    list = NewNode("List", page->transform());
    Record(list);
    item = NewNode("Item", list->transform());
    pass = item->AddComponent<UIDragEventPass>();
    pass->m_direction = UIDragEventPass::Direction::Vertical;
    Step();
  }
  engine::GameObject* NewNode(const std::string& name, engine::Transform* parent) {
    engine::RectTransform* rt = ui_test::NewRect(name, parent, Vector2(800, 600), Vector2::Zero());
    rt->gameObject()->AddComponent<engine::Image>();
    return rt->gameObject();
  }
  void Record(engine::GameObject* go) { go->AddComponent<DragRecorder>()->log = &log; }

  // Press at the centre, move by d in one step, release there.
  void DragBy(const Vector2& d, int id = -1) {
    EventSystem::InjectPointerDown(kCentre, id);
    Step();
    EventSystem::InjectPointerMove(kCentre + d, id);
    Step();
    EventSystem::InjectPointerUp(kCentre + d, id);
    Step();
  }
  static Vector2 OffVertical(float degrees, float length = 50.0f) {
    const float r = degrees * 3.1415927f / 180.0f;
    return Vector2(std::sin(r) * length, std::cos(r) * length);
  }

  ui_test::CanvasParts canvas{};
  engine::GameObject* page = nullptr;
  engine::GameObject* list = nullptr;
  engine::GameObject* item = nullptr;
  UIDragEventPass* pass = nullptr;
  std::vector<std::string> log;
};

TEST_F(UIDragEventPassTest, UpDownMovesTheMarkedPageSidewaysTheParentList) {
  EXPECT_EQ(pass->m_dragObj.Get(), page) << "found when enabled";
  DragBy(Vector2(0, 40));
  // Before the first drag the press goes nowhere; the release follows the drag's target.
  EXPECT_EQ(log, (std::vector<std::string>{"Page:begindrag", "Page:drag", "Page:up", "Page:enddrag"}));
  log.clear();
  DragBy(Vector2(40, 5));
  EXPECT_EQ(log, (std::vector<std::string>{"Page:down", "List:begindrag", "List:drag", "List:up", "List:enddrag"}));
}

TEST_F(UIDragEventPassTest, AngleLimitDecidesByTheStartingDirection) {
  pass->isLimitAngle = true;
  struct Case {
    float degrees;
    const char* target;
  } cases[] = {{15.0f, "Page"}, {30.0f, "List"}, {0.0f, "Page"}, {-15.0f, "Page"}, {90.0f, "List"}};
  for (const Case& c : cases) {
    log.clear();
    EventSystem::InjectPointerDown(kCentre);
    Step();
    EventSystem::InjectPointerMove(kCentre + OffVertical(c.degrees));
    Step();
    // The press went to the last drag's target; the new drag picks its own.
    ASSERT_GE(log.size(), 2u) << c.degrees;
    EXPECT_EQ(log[log.size() - 2], std::string(c.target) + ":begindrag") << c.degrees;
    EventSystem::InjectPointerUp(kCentre + OffVertical(c.degrees));
    Step();
  }
  // A direct table of the rule, horizontal too.
  pass->m_direction = UIDragEventPass::Direction::Horizontal;
  EXPECT_TRUE(pass->BelongsToDragObject(Vector2(0, 0)));
  EXPECT_FALSE(pass->BelongsToDragObject(Vector2(0, 5)));
  EXPECT_TRUE(pass->BelongsToDragObject(Vector2(10, 3)));
  pass->isLimitAngle = false;
  EXPECT_TRUE(pass->BelongsToDragObject(Vector2(5, 5)));
  EXPECT_FALSE(pass->BelongsToDragObject(Vector2(4, 5)));
}

TEST_F(UIDragEventPassTest, OnlyFirstFingerDropsASecondFingerAndPassesTheMouse) {
  pass->onlyFirstFinger = true;
  DragBy(Vector2(0, 40), 1);
  EXPECT_TRUE(log.empty());
  DragBy(Vector2(0, 40), -1);
  EXPECT_EQ(log.front(), "Page:begindrag");
  log.clear();
  DragBy(Vector2(0, 40), 0);
  EXPECT_EQ(log.front(), "Page:down") << "the first finger goes on to the last drag's target";
}

TEST_F(UIDragEventPassTest, WithoutAMarkEveryDragGoesToTheParent) {
  page->GetComponent<UIDragEventPassMark>()->SetEnabled(false);
  pass->RefreshDragObjInParent();
  EXPECT_EQ(pass->m_dragObj.Get(), nullptr);
  DragBy(Vector2(0, 40));
  EXPECT_EQ(log.front(), "List:begindrag");
  pass->hideAnyDrag = true;
  log.clear();
  DragBy(Vector2(0, 40));
  EXPECT_EQ(log, (std::vector<std::string>{"List:down", "List:up"})) << "drags swallowed, presses still handed on";
}

TEST_F(UIDragEventPassTest, WeakGuideWithoutTargetReportsEveryTouchStart) {
  auto* guide = UIEventBase::Get<WeakGuideListener>(item->transform());
  int touches = 0;
  guide->SetOnTouch([&touches] { ++touches; });
  engine::Input::InjectTouch(0, Vector2(10, 10), engine::TouchPhase::Began);
  Step();
  Step();
  engine::Input::InjectTouch(0, Vector2(10, 10), engine::TouchPhase::Ended);
  Step();
  engine::Input::InjectTouch(3, Vector2(20, 10), engine::TouchPhase::Began);
  Step();
  EXPECT_EQ(touches, 2);
  // With the target selected, a touch start is not reported (a button on
  // top, so that the touch keeps it selected).
  engine::GameObject* button = NewNode("Guide", canvas.rect);
  button->AddComponent<engine::Button>();
  guide->SetTarget(button);
  EventSystem::current()->SetSelectedGameObject(button);
  engine::Input::InjectTouch(3, Vector2(20, 10), engine::TouchPhase::Ended);
  Step();
  engine::Input::InjectTouch(4, Vector2(20, 10), engine::TouchPhase::Began);
  Step();
  EXPECT_EQ(touches, 2);
  guide->SetTargetNull();
  guide->SetEnable(false);
  engine::Input::InjectTouch(4, Vector2(20, 10), engine::TouchPhase::Ended);
  engine::Input::InjectTouch(5, Vector2(20, 10), engine::TouchPhase::Began);
  Step();
  EXPECT_EQ(touches, 2);
}

// Touches in the engine's input reach the event system, one pointer per finger.
TEST_F(UIDragEventPassTest, TouchesDriveTheEventSystemPerFinger) {
  engine::Input::InjectTouch(2, kCentre, engine::TouchPhase::Began);
  Step();
  engine::Input::InjectTouch(2, kCentre + Vector2(0, 40), engine::TouchPhase::Moved);
  engine::Input::InjectTouch(9, kCentre, engine::TouchPhase::Moved);  // unknown finger: ignored
  Step();
  ASSERT_EQ(engine::Input::touchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).deltaPosition, Vector2(0, 40));
  EXPECT_EQ(engine::Input::mousePosition(), kCentre + Vector2(0, 40)) << "the mouse follows the first touch";
  engine::Input::InjectTouch(2, kCentre + Vector2(0, 40), engine::TouchPhase::Ended);
  Step();
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
  EXPECT_EQ(log, (std::vector<std::string>{"Page:begindrag", "Page:drag", "Page:up", "Page:enddrag"}));
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(2)) << "a touch leaves with its finger";
  Step();
  EXPECT_EQ(engine::Input::touchCount(), 0);
}

}  // namespace
