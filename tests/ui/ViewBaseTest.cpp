// The view framework: loading a panel template at once or asynchronously,
// the widget table, pending opens, closing during a load, repeated closes,
// and the registry of UIModule.
#include <gtest/gtest.h>

#include "ui/ViewFixture.h"
#include "ui/ViewBase.h"
#include "ui/UIHierarchy.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace view_testing {
namespace {

// Counts its hooks; asynchronous unless told otherwise.
class RecordingView : public ViewBase {
 public:
  // Read through UseAysncLoad(), so it has to be set before Open().
  bool async = true;
  int loaded = 0, opened = 0, closed = 0;
  bool UseAysncLoad() const override { return async; }
  void DoLoaded() override { ++loaded; }
  void DoOpen() override { ++opened; }
  void DoClose() override { ++closed; }
};

// A panel whose UIHierarchy lists an image twice under "Icon" (the text last) and a rectangle.
Json Panel() {
  // The numbers are ids that the hierarchy below refers to: 4 is the image, 6 the text and 7 the
  // rectangle's transform.
  Json children = Json::array({Tmpl::Node("Icon", 3, Json::array({Tmpl::Comp("Image", 4)})),
                               Tmpl::Node("Label", 5, Json::array({Tmpl::Comp("Text", 6)})),
                               Tmpl::Node("Box", 7)});
  // Four entries but three names, since "Icon" occurs twice. "Title" shares the text with the
  // second "Icon".
  return Tmpl::Node("Panel", 1,
                    Json::array({Tmpl::Hierarchy(2, {{"Icon", 4}, {"Box", 7}, {"Icon", 6}, {"Title", 6}})}),
                    children);
}

class ViewBaseTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The three panels share the one bundle "views", whose load count the tests read with Count().
    // The last two serve the views that are opened by ViewID, the first serves RecordingView.
    AddTemplates("views", {{"ui/panel/test/Recording.prefab", Panel()},
                           {"ui/panel/prepare/Prepare.prefab", Panel()},
                           {"ui/panel/transition/NewLaunchTransitionPanel.prefab", Panel()}});
    PublishAll();
  }

  RecordingView* MakeView(bool async, const std::string& pane = "test/Recording") {
    return MakeViewOn(
        engine::GameObject::Create("RecordingView", nullptr, std::make_unique<engine::RectTransform>(), true), async,
        pane);
  }
  // Takes any object, so a test can also pass one without a rectangle. The pane is the template
  // path without "ui/panel/" and ".prefab": "test/Recording" stands for
  // ui/panel/test/Recording.prefab.
  RecordingView* MakeViewOn(engine::GameObject* go, bool async, const std::string& pane = "test/Recording") {
    auto* view = go->AddComponent<RecordingView>();
    view->async = async;
    view->SetViewInfo({"RecordingView", pane});
    return view;
  }

  // Frames until the view has loaded (at most 30).
  void WaitLoaded(ViewBase* view) {
    // The limit keeps a load that does not arrive from hanging the test; the checks that follow
    // then fail instead. The state is tested before each frame, so a view that is already loaded
    // uses none.
    for (int i = 0; i < 30 && view->State() != ViewBase::LoadState::LOADED; ++i) Frame();
  }
};

TEST_F(ViewBaseTest, ASynchronousViewIsLoadedStretchedAndOpenWhenOpenReturns) {
  RecordingView* view = MakeView(false);
  auto* rect = static_cast<engine::RectTransform*>(view->transform());
  // Values other than zero, so the zeros checked after Open() prove that it reset them.
  rect->SetSizeDelta({30.0f, 40.0f});
  rect->SetAnchoredPosition({5.0f, 6.0f});
  view->Open();
  EXPECT_EQ(view->State(), ViewBase::LoadState::LOADED);
  EXPECT_TRUE(view->IsOpen());
  EXPECT_EQ(view->loaded, 1);
  EXPECT_EQ(view->opened, 1);
  EXPECT_EQ(view->transform()->Parent(), canvas->transform());
  EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.0f, 0.0f));
  EXPECT_EQ(rect->anchorMax(), engine::Vector2(1.0f, 1.0f));
  EXPECT_EQ(rect->sizeDelta(), engine::Vector2(0.0f, 0.0f));
  EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(0.0f, 0.0f));
  engine::GameObject* panel = view->PanelInstance();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->transform()->Parent(), view->transform());
}

TEST_F(ViewBaseTest, AViewOnAPlainTransformGetsARectangleThatFillsItsParent) {
  engine::GameObject* go = engine::GameObject::Create("PlainView");
  go->transform()->SetLocalPosition({7.0f, 8.0f, 9.0f});
  go->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
  // The reference turns false once its target is destroyed, which a raw pointer could not show.
  const engine::Ref<engine::Transform> plain = go->transform();
  RecordingView* view = MakeViewOn(go, false);
  view->Open();
  ASSERT_TRUE(view->IsOpen());
  auto* rect = dynamic_cast<engine::RectTransform*>(view->transform());
  ASSERT_NE(rect, nullptr) << "Open adds the rectangle the object lacked";
  EXPECT_FALSE(plain) << "the plain transform made way for it";
  EXPECT_EQ(view->opened, 1);
  EXPECT_EQ(rect->Parent(), canvas->transform());
  EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.0f, 0.0f));
  EXPECT_EQ(rect->anchorMax(), engine::Vector2(1.0f, 1.0f));
  EXPECT_EQ(rect->sizeDelta(), engine::Vector2(0.0f, 0.0f));
  EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(0.0f, 0.0f));
  // Scale and depth are reset as well; the old scale of 2 would make the view cover twice the
  // canvas.
  EXPECT_EQ(rect->LocalScale(), engine::Vector3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(rect->LocalPosition().z, 0.0f);
  // It spans the canvas, and the panel loaded under the plain transform moved over.
  const auto* canvasRect = static_cast<engine::RectTransform*>(canvas->transform());
  EXPECT_EQ(rect->rect().Size(), canvasRect->rect().Size());
  engine::GameObject* panel = view->PanelInstance();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->transform()->Parent(), rect);
  // A single child means that the panel was moved over and not created a second time.
  EXPECT_EQ(rect->Children().size(), 1u);
}

TEST_F(ViewBaseTest, TheWidgetTableTakesTheLastEntryOfANameAndChecksTheKind) {
  RecordingView* view = MakeView(false);
  view->Open();
  ASSERT_EQ(view->Widgets().size(), 3u);
  // "Icon" is listed as the image first and as the text last.
  EXPECT_EQ(view->GetWidget<engine::Image>("Icon"), nullptr);
  auto* icon = view->GetWidget<engine::Text>("Icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->gameObject()->Name(), "Label");
  EXPECT_NE(view->GetWidget<engine::RectTransform>("Box"), nullptr);
  EXPECT_EQ(view->GetWidget<engine::Text>("Box"), nullptr);
  EXPECT_EQ(view->GetWidget<engine::Text>("Missing"), nullptr);
}

TEST_F(ViewBaseTest, OpenWhileLoadingOnlyMarksTheOpenPendingAndOpensOnArrival) {
  // The second argument decides whether a view that does not exist yet is created; with false the
  // call is a plain lookup that may return null. A view that has just been created has no parent
  // until it opens.
  ViewBase* view = ui->GetOrCreateView(ViewID::PREPARE, true);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->gameObject()->Name(), "PrepareView");
  EXPECT_EQ(view->transform()->Parent(), nullptr);
  ui->OpenView(ViewID::PREPARE);
  ui->OpenView(ViewID::PREPARE);
  EXPECT_EQ(view->State(), ViewBase::LoadState::LOADING);
  EXPECT_TRUE(view->IsOpenPending());
  EXPECT_EQ(Count("views"), 1) << "one load for two opens";
  // The pending mark is used up on arrival: the view opens once, although two opens were asked
  // for.
  WaitLoaded(view);
  EXPECT_TRUE(view->IsOpen());
  EXPECT_FALSE(view->IsOpenPending());
  EXPECT_EQ(view->transform()->Children().size(), 1u) << "one panel instance";
  EXPECT_EQ(ui->GetOrCreateView(ViewID::PREPARE, false), view);
}

TEST_F(ViewBaseTest, CloseViewDuringAnAsynchronousLoadDestroysTheViewAndNothingOpensLater) {
  ui->OpenView(ViewID::PREPARE);
  engine::Ref<ViewBase> view = ui->GetOrCreateView(ViewID::PREPARE, false);
  ASSERT_TRUE(view);
  // The view leaves the registry at once, so the lookup finds nothing even before the next frame.
  ui->CloseView(ViewID::PREPARE, false);
  EXPECT_EQ(ui->GetOrCreateView(ViewID::PREPARE, false), nullptr);
  EXPECT_EQ(ui->ViewCount(), 0u);
  // Enough frames for the load under way to arrive; its result must not bring the closed view
  // back.
  Frame(10);
  EXPECT_FALSE(view);
  EXPECT_TRUE(canvas->transform()->Children().size() == 1u) << "only the UI root under the canvas";
}

TEST_F(ViewBaseTest, OpenThenCloseBeforeTheLoadLoadsButStaysClosed) {
  RecordingView* view = MakeView(true);
  view->Open();
  // Closing the view itself, unlike CloseView(), just withdraws the pending open. The load goes on
  // and DoLoaded() runs, but DoOpen() does not.
  view->Close();
  EXPECT_FALSE(view->IsOpenPending());
  WaitLoaded(view);
  EXPECT_EQ(view->State(), ViewBase::LoadState::LOADED);
  EXPECT_EQ(view->loaded, 1);
  EXPECT_FALSE(view->IsOpen());
  EXPECT_EQ(view->opened, 0);
}

TEST_F(ViewBaseTest, OpenOnAnOpenViewDoesNothingAndEveryCloseRunsAgain) {
  RecordingView* view = MakeView(false);
  view->Open();
  view->Open();
  EXPECT_EQ(view->opened, 1);
  view->Close();
  view->Close();
  EXPECT_EQ(view->closed, 2) << "close runs on a loaded view whether or not it was open";
  // A closed view is parked under the cache root with its panel kept, which is why the next Open()
  // needs no load.
  EXPECT_EQ(view->transform()->Parent(), RootCache());
  view->Open();
  EXPECT_EQ(view->loaded, 1) << "reopened without loading";
  EXPECT_EQ(view->transform()->Parent(), canvas->transform());
}

TEST_F(ViewBaseTest, AMissingPanelLeavesTheViewUnloadedWithTheOpenPending) {
  RecordingView* view = MakeView(false, "test/Missing");
  view->Open();
  // After a failed load the state is back at NONE while the open request remains, so the pending
  // flag alone does not mean that a load is running.
  EXPECT_EQ(view->State(), ViewBase::LoadState::NONE);
  EXPECT_TRUE(view->IsOpenPending());
  EXPECT_FALSE(view->IsOpen());
  EXPECT_EQ(view->loaded, 0);
}

TEST_F(ViewBaseTest, TheTransitionViewIsDestroyedAtOnceAndLoadsAnewNextTime) {
  ui->ShowLaunchTransitionView(false);  // never created: nothing
  EXPECT_FALSE(ui->IsLaunchTransitionViewShown());
  ui->ShowLaunchTransitionView(true);
  engine::Ref<ViewBase> first = ui->GetOrCreateView(ViewID::NEW_TRANSITION, false);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->IsOpen()) << "synchronous: open when the call returns";
  // This view goes under the main UI root and not directly under the canvas, where the
  // RecordingView ends up.
  EXPECT_EQ(first->transform()->Parent(), MainUIRoot());
  ui->ShowLaunchTransitionView(false);
  // No frame has passed since the call, so the destruction was immediate and not put off to the
  // end of a frame.
  EXPECT_FALSE(first) << "destroyed at once";
  ui->ShowLaunchTransitionView(true);
  ViewBase* second = ui->GetOrCreateView(ViewID::NEW_TRANSITION, false);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsOpen());
}

TEST_F(ViewBaseTest, UnInitClosesAndDisposesEveryView) {
  ui->OpenView(ViewID::NEW_TRANSITION);
  engine::Ref<ViewBase> view = ui->GetOrCreateView(ViewID::NEW_TRANSITION, false);
  ui->UnInit();
  EXPECT_EQ(ui->ViewCount(), 0u);
  // The registry is empty as soon as UnInit() returns, but the view's own destruction is checked
  // after a frame.
  Step();
  EXPECT_FALSE(view);
}

TEST_F(ViewBaseTest, DisposeGivesBackOnlyTheLoadCountsTheViewTook) {
  ui->OpenView(ViewID::NEW_TRANSITION);
  EXPECT_EQ(Count("views"), 1);
  // Creating a view loads nothing. If disposing it lowered the count all the same, the panel of
  // the open transition view would lose its hold on the bundle.
  ui->GetOrCreateView(ViewID::PREPARE, true);  // never opened: holds nothing
  ui->CloseView(ViewID::PREPARE, true);
  EXPECT_EQ(Count("views"), 1) << "the transition view's count stays";
  ui->CloseView(ViewID::NEW_TRANSITION, true);
  EXPECT_EQ(Count("views"), 0);
}

TEST(UIHierarchyTest, SetWidgetsReplacesInOrderAndIgnoresAnEmptyList) {
  UIHierarchy h;
  h.SetWidgets({{"a", nullptr, 0}, {"b", nullptr, 1}});
  // An empty list is ignored and does not clear the table, so the two widgets set before remain.
  h.SetWidgets({});
  ASSERT_EQ(h.widgets.size(), 2u);
  // A list with entries replaces the old ones and does not append: one widget is left, not three.
  h.SetWidgets({{"c", nullptr, 0}});
  ASSERT_EQ(h.widgets.size(), 1u);
  EXPECT_EQ(h.widgets[0].name, "c");
}

}  // namespace
}  // namespace view_testing
