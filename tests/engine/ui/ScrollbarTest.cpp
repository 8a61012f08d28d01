#include "engine/ui/Scrollbar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "UiTestUtil.h"

namespace {

using engine::EventSystem;
using engine::Image;
using engine::RectTransform;
using engine::Scrollbar;
using engine::ScrollRect;
using engine::Vector2;

// An 800 x 600 screen, one overlay canvas at scale 1 (the screen's centre is
// the canvas's origin). A 400 x 400 scroll view at the centre shows its
// content through a viewport over its top half (screen y 300 to 500); the
// 400 x 800 content starts with its top at the viewport's top. A vertical
// bar 400 high stands right of the view, outside the viewport.
class ScrollbarTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(800, 600);
    canvas = ui_test::NewCanvas("Canvas");
    ui_test::NewEventSystem();
    view = NewImage("View", Vector2(400, 400), Vector2(0, 0), canvas.rect)->gameObject()->AddComponent<ScrollRect>();
    view->horizontal = false;
    view->inertia = false;
    viewport = NewImage("Viewport", Vector2(400, 200), Vector2(0, 100), view->transform())->rectTransform();
    content = ui_test::NewRect("Content", viewport, Vector2(400, 800), Vector2::Zero());
    content->SetPivot(Vector2(0.5f, 1.0f));
    content->SetAnchoredPosition(Vector2(0, 100));
    view->SetContent(content);
    view->SetViewport(viewport);

    RectTransform* track = NewImage("Bar", Vector2(20, 400), Vector2(220, 0), view->transform())->rectTransform();
    bar = track->gameObject()->AddComponent<Scrollbar>();
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    RectTransform* handle = NewImage("Handle", Vector2::Zero(), Vector2::Zero(), track)->rectTransform();
    bar->SetHandleRect(handle);
    view->SetVerticalScrollbar(bar);
    Step();
  }

  Image* NewImage(const std::string& name, const Vector2& size, const Vector2& position, engine::Transform* parent) {
    RectTransform* rt = ui_test::NewRect(name, parent, size, position);
    return rt->gameObject()->AddComponent<Image>();
  }
  // A button in the content, at a screen height while the content is at its top.
  engine::GameObject* NewItem(const std::string& name, float screenY) {
    Image* image = NewImage(name, Vector2(100, 50), Vector2(0, screenY - 100), content);  // the content's centre at 100
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    button->onClick().AddListener([this, name] { clicks.push_back(name); });
    return image->gameObject();
  }
  void Click(float screenY) {
    EventSystem::InjectClick(Vector2(400, screenY));
    Step();
  }
  float HandleLow() const { return bar->handleRect()->anchorMin().y; }
  float HandleHigh() const { return bar->handleRect()->anchorMax().y; }

  ui_test::CanvasParts canvas{};
  ScrollRect* view = nullptr;
  RectTransform* viewport = nullptr;
  RectTransform* content = nullptr;
  Scrollbar* bar = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(ScrollbarTest, ContentIsHitOnlyInsideTheViewport) {
  NewItem("Shown", 450);
  NewItem("Below", 250);  // inside the scroll view, under the viewport's edge
  Step();
  Click(450);
  Click(250);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Shown"}));
  // Scrolled up by 200, the lower item shows at 450.
  content->SetAnchoredPosition(Vector2(0, 300));
  Step();
  Click(450);
  Click(250);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Shown", "Below"}));
}

// A group that ignores the groups above it frees its item from a group that
// does not block, not from the viewport.
TEST_F(ScrollbarTest, AGroupIgnoringItsParentsIsStillClippedByTheViewport) {
  NewItem("Shown", 450);
  engine::GameObject* below = NewItem("Below", 250);
  below->AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
  viewport->gameObject()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  Step();
  Click(450);
  Click(250);
  EXPECT_TRUE(clicks.empty());
  content->SetAnchoredPosition(Vector2(0, 300));
  Step();
  Click(450);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Below"}));
}

TEST_F(ScrollbarTest, BarFollowsTheContentAndMovesIt) {
  // A quarter of the content shows; at its top the handle is at the bar's top.
  EXPECT_FLOAT_EQ(bar->size(), 0.25f);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  EXPECT_FLOAT_EQ(HandleLow(), 0.75f);
  EXPECT_FLOAT_EQ(HandleHigh(), 1.0f);

  std::vector<float> heard;
  bar->onValueChanged().AddListener([&heard](float v) { heard.push_back(v); });
  content->SetAnchoredPosition(Vector2(0, 400));  // half way down
  Step();
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  EXPECT_TRUE(heard.empty()) << "following the content raises nothing";

  bar->SetValue(0.0f);
  EXPECT_EQ(heard, (std::vector<float>{0.0f}));
  EXPECT_NEAR(content->anchoredPosition().y, 700.0f, 1e-3f) << "the content's bottom at the viewport's bottom";
  EXPECT_FLOAT_EQ(HandleLow(), 0.0f);
  EXPECT_FLOAT_EQ(HandleHigh(), 0.25f);
}

TEST_F(ScrollbarTest, DraggingTheHandleAndPagingBesideIt) {
  // The handle spans screen y 400 to 500; grabbed 30 below its top.
  EventSystem::InjectPointerDown(Vector2(620, 470));
  Step();
  EXPECT_FLOAT_EQ(bar->value(), 1.0f) << "a press on the handle does not page";
  EventSystem::InjectPointerMove(Vector2(620, 395));
  Step();
  EventSystem::InjectPointerMove(Vector2(620, 320));
  Step();
  // 150 of the 300 the handle can travel.
  EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
  EXPECT_NEAR(view->normalizedPosition().y, 0.5f, 1e-4f);
  EXPECT_NEAR(content->anchoredPosition().y, 400.0f, 1e-3f);
  EventSystem::InjectPointerUp(Vector2(620, 320));
  Step();

  // Below the handle (now 250 to 350): one page down, then up again above it.
  EventSystem::InjectClick(Vector2(620, 150));
  Step();
  EXPECT_NEAR(bar->value(), 0.25f, 1e-4f);
  EventSystem::InjectClick(Vector2(620, 480));
  Step();
  EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
}

TEST_F(ScrollbarTest, StepsAndReversedDirection) {
  view->SetVerticalScrollbar(nullptr);
  bar->SetNumberOfSteps(3);
  struct Case {
    float set;
    float value;
  } cases[] = {{0.2f, 0.0f}, {0.3f, 0.5f}, {0.74f, 0.5f}, {0.8f, 1.0f}, {-1.0f, 0.0f}, {7.0f, 1.0f}};
  for (const Case& c : cases) {
    bar->SetValueWithoutNotify(c.set);
    EXPECT_FLOAT_EQ(bar->value(), c.value) << c.set;
  }
  bar->SetNumberOfSteps(0);
  bar->SetDirection(Scrollbar::Direction::TopToBottom);
  bar->SetValueWithoutNotify(0.0f);
  EXPECT_FLOAT_EQ(HandleLow(), 0.75f) << "value 0 at the top";
  EXPECT_FLOAT_EQ(HandleHigh(), 1.0f);
  Step();
  EXPECT_FLOAT_EQ(bar->value(), 0.0f) << "a bar no longer attached stays where it was put";
}

}  // namespace
