// Story sections: positions and lock positions by name with zero fallbacks,
// unnamed and duplicate sections logged once and left out; the unfolding
// scroll view's targets, its fling and press tests and its constant speed.
#include "ui/UIStorySections.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/Input.h"
#include "engine/ObjectTree.h"
#include "engine/ui/UiTestUtil.h"
#include "ui/UIModule.h"
#include "ui/UnfoldScrollView.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector2;
using engine::Vector3;

class UIStorySectionsTest : public testing_support::CoreTest {};

TEST_F(UIStorySectionsTest, PositionsByNameWithZeroFallbacks) {
  UIModule::RegisterComponentTypes();  // templates create the types by name
  // The first entry of m_pos is the position and the second the lock position. The list covers a
  // section without a lock, a full one, an empty name, a duplicate with other values and a section
  // with no positions at all.
  const char* tree = R"({"name": "Story", "transform": {"type": "RectTransform"},
    "components": [{"type": "UIStorySections", "m_sectionList": [
      {"m_name": "one", "m_pos": [[1, 2, 3]]},
      {"m_name": "two", "m_pos": [[4, 5, 6], [7, 8, 9]]},
      {"m_name": "", "m_pos": [[1, 1, 1]]},
      {"m_name": "two", "m_pos": [[0, 0, 1], [0, 0, 2]]},
      {"m_name": "none", "m_pos": []}]}]})";
  engine::GameObject* go = engine::InstantiateTree(engine::Json::parse(tree), nullptr);
  auto* s = go->GetComponent<UIStorySections>();
  ASSERT_NE(s, nullptr);
  // The faulty sections stay in the list itself; the lookup by name is what leaves them out.
  ASSERT_EQ(s->m_sectionList.size(), 5u);
  // Filled with nines, so a zero afterwards proves that the call wrote the fallback instead of
  // leaving the argument untouched.
  Vector3 pos(9, 9, 9), lock(9, 9, 9);
  s->GetSectionLockPosition("one", lock);
  EXPECT_EQ(lock, Vector3::Zero());
  s->GetSectionPositionAndLockPosition("one", pos, lock);
  EXPECT_EQ(pos, Vector3(1, 2, 3));
  EXPECT_EQ(lock, Vector3::Zero());
  s->GetSectionPositionAndLockPosition("two", pos, lock);  // the first of the duplicates
  EXPECT_EQ(pos, Vector3(4, 5, 6));
  EXPECT_EQ(lock, Vector3(7, 8, 9));
  for (const char* name : {"missing", "", "none"}) {
    pos = lock = Vector3(9, 9, 9);
    s->GetSectionPositionAndLockPosition(name, pos, lock);
    EXPECT_EQ(pos, Vector3::Zero()) << name;
    EXPECT_EQ(lock, Vector3::Zero()) << name;
  }
  Step();  // start does not build the map again
  // Comparing the whole list also pins the number of messages: a second build of the map would log
  // both again. The section without positions logs nothing.
  EXPECT_EQ(m_log.Messages(engine::LogType::Error), (std::vector<std::string>{"---组未命名", "---组命名重复"}));
}

class UnfoldScrollViewTest : public testing_support::CoreTest {
 protected:
  // The content is 500 wider than the viewport, and unrestricted movement lets a test place it
  // past its edge without it being pulled back. Each call points the content member at the newest
  // view's content.
  UnfoldScrollView* NewView(bool ltr) {
    auto* rt = ui_test::NewRect("Unfold", nullptr, Vector2(300, 100), Vector2(0, 0));
    auto* view = rt->gameObject()->AddComponent<UnfoldScrollView>();
    auto* viewport = ui_test::NewRect("Viewport", rt, Vector2(300, 100), Vector2(0, 0));
    content = ui_test::NewRect("Content", viewport, Vector2(800, 100), Vector2(0, 0));
    view->SetViewport(viewport);
    view->SetContent(content);
    view->vertical = false;
    view->movementType = engine::ScrollRect::MovementType::Unrestricted;
    view->SetLTR(ltr);
    return view;
  }
  // The order matters: OnBeginDrag clears the velocity, so it has to be set between the two drag
  // calls. OnEndDrag then picks the target from the position and the velocity it finds.
  void Fling(UnfoldScrollView* view, float anchoredX, float velocityX) {
    content->SetAnchoredPosition(Vector2(anchoredX, 0));
    engine::PointerEventData e;
    view->OnBeginDrag(e);
    view->SetVelocity(Vector2(velocityX, 0));
    view->OnEndDrag(e);
  }
  engine::RectTransform* content = nullptr;
};

TEST_F(UnfoldScrollViewTest, FlingsPastTheBoundaryHeadForTheFarEnd) {
  // Left to right, target 1 needs both enough distance (150 is enough, 80 is not) and a positive
  // velocity; anything else heads for 0. Right to left mirrors the signs. The resulting speed is
  // 500 whatever the fling's own 300 was.
  struct Case {
    bool ltr;
    float x, vx;
    float target, speed;
  };
  const Case cases[] = {
      {true, 150, 300, 1, 500},    {true, 80, 300, 0, -500},   {true, 150, -300, 0, -500},
      {false, -150, -300, 1, -500}, {false, -150, 300, 0, 500}, {false, 80, -300, 0, 500},
  };
  for (const Case& c : cases) {
    UnfoldScrollView* view = NewView(c.ltr);
    Fling(view, c.x, c.vx);
    EXPECT_TRUE(view->isAuto());
    EXPECT_EQ(view->autoTarget(), c.target) << c.ltr << " " << c.x << " " << c.vx;
    EXPECT_EQ(view->velocity(), Vector2(c.speed, 0)) << c.ltr << " " << c.x << " " << c.vx;
    engine::Object::Destroy(view->gameObject());
  }
}

TEST_F(UnfoldScrollViewTest, SameTargetTwiceChangesNothingAndDragsStop) {
  UnfoldScrollView* view = NewView(true);
  view->AutoUnfold();
  EXPECT_EQ(view->velocity(), Vector2(-500, 0));
  // An odd value serves as a marker: a second AutoUnfold() that set the speed again would turn it
  // back into -500.
  view->SetVelocity(Vector2(-123, 0));
  view->AutoUnfold();
  EXPECT_EQ(view->velocity(), Vector2(-123, 0));
  engine::PointerEventData e;
  view->OnBeginDrag(e);
  EXPECT_FALSE(view->isAuto());
  EXPECT_EQ(view->velocity(), Vector2::Zero());
  // SetFold() jumps to its end position at once, with no frame in between.
  view->SetFold();
  EXPECT_FLOAT_EQ(view->normalizedPosition().x, 1.0f);
}

TEST_F(UnfoldScrollViewTest, KeepsAConstantSpeedUntilTheViewStopsIt) {
  UnfoldScrollView* view = NewView(true);
  Fling(view, 150, 300);
  Step();
  const float first = content->anchoredPosition().x;
  Step();
  const float second = content->anchoredPosition().x;
  EXPECT_GT(first, 150.0f);
  // Both frames must cover the same distance. With the usual slowing down of a scroll view the
  // second one would be shorter.
  EXPECT_NEAR(second - first, first - 150.0f, 1e-3f);
  EXPECT_TRUE(view->isAuto());
  // A zero velocity found at the next frame counts as stopped and ends the automatic movement.
  view->SetVelocity(Vector2::Zero());
  Step();
  EXPECT_FALSE(view->isAuto());
}

TEST_F(UnfoldScrollViewTest, APressOutsideTheContentHeadsBack) {
  UnfoldScrollView* view = NewView(true);
  Fling(view, 150, 300);
  ASSERT_EQ(view->autoTarget(), 1.0f);
  // This point is far outside the 800 x 100 content, so the press turns the target from 1 to 0
  // while the movement goes on.
  engine::Input::InjectMousePosition(Vector2(5000, 5000));
  engine::Input::InjectMouseButton(0, true);
  Step();
  EXPECT_TRUE(view->isAuto());
  EXPECT_EQ(view->autoTarget(), 0.0f);
  // Input is static, so the button is released here and not left pressed after the test.
  engine::Input::InjectMouseButton(0, false);
}

}  // namespace
