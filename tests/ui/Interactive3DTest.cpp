// Drags and clicks on a UI area acting on a 3D scene: the exhibit camera's
// turn and its click ray through the resolution scale, the ray reports of
// the simple 3D interaction, and the scroll-driven movers.
#include "ui/Interactive3D.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestUtil.h"

namespace {

using namespace Lumora::GameFramework;
using engine::EventSystem;
using engine::Vector2;
using engine::Vector3;
using Strings = std::vector<std::string>;

// An 800 x 600 screen, a full-screen UI element, and a 3D camera at the
// origin looking along +z at an exhibit box on the layer "3DExhibit".
class Interactive3DTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const auto file =
        std::filesystem::path(engine::Application::StreamingAssetsPath()) / "Resources" / "LayerNames.json";
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // Reload reads it. A name's place in the array is its layer number, which makes "3DExhibit"
    // layer 10.
    std::ofstream(file) << R"(["Default", "", "", "", "", "UI", "", "", "", "", "3DExhibit"])";
    engine::LayerMask::Reload();
    // The scale is a static function that one test replaces, so it is kept here and put back in
    // TearDown. Otherwise a later test would cast its rays through the wrong point.
    savedScale = BeautyInteractive::resolutionScale;
    engine::Screen::SetResolution(800, 600);
    canvas = ui_test::NewCanvas("Canvas");
    ui_test::NewEventSystem();
    area = ui_test::NewRect("Area", canvas.rect, {800, 600}, {0, 0});
    area->gameObject()->AddComponent<engine::Image>();
    camera = engine::GameObject::Create("Camera3D")->AddComponent<engine::Camera>();
    engine::GameObject* exhibit = engine::GameObject::Create("Vase");
    // Straight ahead of the camera, so a ray through the screen centre (400, 300) hits the box.
    exhibit->transform()->SetPosition({0, 0, 5});
    exhibit->AddComponent<engine::BoxCollider>();
    exhibit->SetLayer(10);
  }
  void TearDown() override {
    BeautyInteractive::resolutionScale = savedScale;
    CoreTest::TearDown();
    engine::LayerMask::Reload();
  }
  // Press at the centre, drag sideways by dx, release there.
  void DragBy(float dx) {
    const Vector2 c(400, 300);
    EventSystem::InjectPointerDown(c);
    Step();
    // The way is covered in two halves with a frame for each, so the drag begins and moves on
    // before the release. The pointer comes up at the far end, which is the point the click then
    // reports.
    EventSystem::InjectPointerMove(c + Vector2(dx * 0.5f, 0));
    Step();
    EventSystem::InjectPointerMove(c + Vector2(dx, 0));
    Step();
    EventSystem::InjectPointerUp(c + Vector2(dx, 0));
    Step();
  }

  std::function<float()> savedScale;
  ui_test::CanvasParts canvas{};
  engine::RectTransform* area = nullptr;
  engine::Camera* camera = nullptr;
};

class BeautyTest : public Interactive3DTest {
 protected:
  void SetUp() override {
    Interactive3DTest::SetUp();
    // Added before the configuration below is filled in. This works because the sizes are read
    // when the component starts, in the Step that closes this function, so all of them must be set
    // before that Step.
    beauty = area->gameObject()->AddComponent<BeautyInteractive>();
    beauty->OnDragBegin = [this] { log.push_back("begin"); };
    beauty->OnClick = [this](Vector2 p) { log.push_back(fmt::format("click {},{}", p.x, p.y)); };
    beauty->OnClickTarget = [this](const std::string& name) { log.push_back("target " + name); };
    horizontal = engine::GameObject::Create("H")->transform();
    vertical = engine::GameObject::Create("V")->transform();
    // Taken when it starts: the configuration's pixel size and the main UI root's size.
    GameConfig::width = 1080;
    GameConfig::height = 1920;
    data = engine::GameObject::Create("Data")->AddComponent<GameData>();
    data->MainUIRoot = ui_test::NewRect("UIRoot", canvas.rect, {720, 1280}, {0, 0});
    GameConfig::gameData = data;
    Step();
  }
  float Yaw() const { return horizontal->LocalEulerAngles().y; }

  GameData* data = nullptr;
  BeautyInteractive* beauty = nullptr;
  engine::Transform* horizontal = nullptr;
  engine::Transform* vertical = nullptr;
  Strings log;
};

TEST_F(BeautyTest, SidewaysDragsTurnTheHorizontalRootOnlyWithBothRoots) {
  EXPECT_EQ(beauty->screenPixelRect, Vector2(1080, 1920));
  EXPECT_EQ(beauty->screenRect, Vector2(720, 1280));
  beauty->SetCamera(camera, horizontal, nullptr);
  EXPECT_TRUE(m_log.Contains("SetCamera  "));
  // The drag itself is still reported through OnDragBegin. Only the turning needs both roots.
  DragBy(108);
  EXPECT_EQ(log.front(), "begin");
  EXPECT_FLOAT_EQ(Yaw(), 0.0f) << "no vertical root: nothing turns";

  beauty->SetCamera(camera, horizontal, vertical);
  // The first value is the factor in the turn worked out below, and the third becomes the upper
  // angle limit.
  beauty->SetParams(0.5f, 2, 70, 10);
  EXPECT_FLOAT_EQ(beauty->upAngleLimit, 70.0f);
  DragBy(-108);  // leftwards: a positive turn of 108 / 1080 x 720 x 0.5
  EXPECT_NEAR(Yaw(), 36.0f, 1e-3f);

  beauty->SetInteractiveState(false);
  log.clear();
  DragBy(-108);
  // With the interaction off the yaw stays at the 36 degrees of the drag before, although the same
  // drag would have added as much again.
  EXPECT_NEAR(Yaw(), 36.0f, 1e-3f);
  EXPECT_EQ(log.front(), "begin");
  EventSystem::InjectClick({400, 300});
  Step();
  EXPECT_EQ(log.back(), "click 400,300") << "clicks still report";
}

TEST_F(BeautyTest, ClicksRayThroughTheScaledPointUnlessADragEnds) {
  beauty->SetCamera(camera, horizontal, vertical);
  EventSystem::InjectClick({400, 300});
  Step();
  // The target is reported before the plain click.
  EXPECT_EQ(log, (Strings{"target Vase", "click 400,300"}));
  // The release that ends a drag clicks before the end of the drag: no ray test.
  log.clear();
  DragBy(60);
  // The drag began at 400 and was released 60 further on. The click still counts as part of the
  // drag, so OnClick is told but no target is looked for, though the flag is down again once the
  // release is done.
  EXPECT_EQ(log, (Strings{"begin", "click 460,300"}));
  EXPECT_FALSE(beauty->isInDrag);
  // The ray goes through the position times the resolution scale.
  BeautyInteractive::resolutionScale = [] { return 0.5f; };
  log.clear();
  EventSystem::InjectClick({400, 300});
  Step();
  // The ray now goes through (200, 150), which misses the box, so only the plain click is left.
  EXPECT_EQ(log, Strings{"click 400,300"});
  log.clear();
  EventSystem::InjectClick({799, 599});
  Step();
  // Half of (799, 599) is (399.5, 299.5), next to the centre, and hits the box. The click itself
  // reports the unscaled position.
  EXPECT_EQ(log, (Strings{"target Vase", "click 799,599"}));
}

// The callbacks may clear themselves from inside (each is copied before the
// call, so it runs to its end reading what it captured), and a target
// callback that destroys the area at once ends the click there.
TEST_F(BeautyTest, CallbacksMayClearThemselvesOrDestroyTheArea) {
  beauty->SetCamera(camera, horizontal, vertical);
  // A string this long lives on the heap and would be freed together with its callback. Reading it
  // after the field was cleared shows that the running copy keeps its captures alive.
  const std::string tag = " and a tag too long to be kept inside the string";
  beauty->OnDragBegin = [this, tag] {
    beauty->OnDragBegin = nullptr;
    log.push_back("begin" + tag);
  };
  beauty->OnClickTarget = [this, tag](const std::string& name) {
    beauty->OnClickTarget = nullptr;
    log.push_back("target " + name + tag);
  };
  beauty->OnClick = [this, tag](Vector2) {
    beauty->OnClick = nullptr;
    log.push_back("click" + tag);
  };
  DragBy(60);
  EventSystem::InjectClick({400, 300});
  Step();
  DragBy(60);
  // The first drag uses up the begin and click callbacks, and the click after it uses up the
  // target callback. The last drag finds every field empty and adds nothing.
  EXPECT_EQ(log, (Strings{"begin" + tag, "click" + tag, "target Vase" + tag}));

  log.clear();
  // Reads null once the object is destroyed, so the check at the end needs no use of the raw
  // pointers.
  const engine::Ref<engine::GameObject> go(area->gameObject());
  beauty->OnClickTarget = [this](const std::string& name) {
    log.push_back("target " + name);
    engine::Object::DestroyImmediate(beauty->gameObject());
  };
  beauty->OnClick = [this](Vector2) { log.push_back("click"); };
  EventSystem::InjectClick({400, 300});
  Step();
  // No "click" follows, because the component is gone when the target callback returns and must
  // not be touched again.
  EXPECT_EQ(log, Strings{"target Vase"});
  EXPECT_EQ(go.Get(), nullptr);
}

TEST_F(Interactive3DTest, SimpleInteractionCallbacksMayClearThemselves) {
  auto* simple = area->gameObject()->AddComponent<SimpleInteractive3D>();
  simple->Set3DCamera(camera);
  simple->isEnableDrag = true;
  simple->isEnableDragging = true;
  Step();
  const std::string tag = " and a tag too long to be kept inside the string";
  Strings log;
  using Field = SimpleInteractive3D::RayAction SimpleInteractive3D::*;
  // Builds a callback that clears the given field and only then reads its captured text. The
  // member pointer lets one helper serve all three ray callbacks.
  auto clearing = [&log, &tag, simple](Field field, const char* what) {
    return [&log, tag, simple, field, what](const std::string&, Vector3, Vector3) {
      simple->*field = nullptr;
      log.push_back(what + tag);
    };
  };
  simple->OnDragBegin = clearing(&SimpleInteractive3D::OnDragBegin, "begin");
  simple->OnDragging = clearing(&SimpleInteractive3D::OnDragging, "drag");
  simple->OnDragEnd = clearing(&SimpleInteractive3D::OnDragEnd, "end");
  simple->OnClickTarget = [&log, tag, simple](const std::string& name) {
    simple->OnClickTarget = nullptr;
    log.push_back("click " + name + tag);
  };
  engine::PointerEventData e;
  e.position = {400, 300};
  // The handlers are called directly, without the event system. The first round clears every
  // callback, and the second shows that empty ones are skipped.
  for (int i = 0; i < 2; ++i) {
    simple->OnBeginDrag(e);
    simple->OnDrag(e);
    simple->OnEndDrag(e);
    simple->OnPointerClick(e);
  }
  EXPECT_EQ(log, (Strings{"begin" + tag, "drag" + tag, "end" + tag, "click Vase" + tag}));
}

TEST_F(Interactive3DTest, SimpleInteractionReportsRaysAndMarksDragsOnlyWhenAsked) {
  auto* simple = area->gameObject()->AddComponent<SimpleInteractive3D>();
  Strings log;
  auto ray = [&log](const char* what) {
    return [&log, what](const std::string& name, Vector3 origin, Vector3 dir) {
      log.push_back(fmt::format("{} '{}' {},{},{} {},{},{}", what, name, origin.x, origin.y, origin.z, dir.x, dir.y,
                                dir.z));
    };
  };
  simple->OnDragBegin = ray("begin");
  simple->OnDragEnd = ray("end");
  simple->OnDragging = ray("drag");
  simple->OnClickTarget = [&log](const std::string& name) { log.push_back("click " + name); };
  simple->Set3DCamera(camera);
  Step();
  engine::PointerEventData e;
  e.position = {400, 300};
  // Drags not marked: the click right after is still tested.
  simple->OnBeginDrag(e);
  simple->OnDrag(e);
  simple->OnEndDrag(e);
  simple->OnPointerClick(e);
  EXPECT_EQ(log, Strings{"click Vase"});

  // The first flag lets a drag begin, end and hold back clicks; the second adds a report for each
  // move.
  simple->isEnableDrag = true;
  simple->isEnableDragging = true;
  log.clear();
  simple->OnBeginDrag(e);
  simple->OnBeginDrag(e);  // a running drag is not begun twice
  simple->OnDrag(e);
  // Until this is set a move reports its ray with an empty name. With it the ray is also tested
  // and names what it hits.
  simple->isEnableDraggingRaycast = true;
  simple->OnDrag(e);
  simple->OnPointerClick(e);  // during the drag: nothing
  // The end is reported even where the corner ray hits nothing, with an empty name. A click that
  // misses is not reported at all, so four entries are left.
  e.position = {0, 0};
  simple->OnEndDrag(e);
  simple->OnPointerClick(e);  // misses
  // Rays start on the near plane.
  EXPECT_EQ(log, (Strings{"begin 'Vase' 0,0,0.3 0,0,1", "drag '' 0,0,0.3 0,0,1", "drag 'Vase' 0,0,0.3 0,0,1",
                          log[3]}));
  EXPECT_TRUE(log[3].starts_with("end ''")) << log[3];
  simple->isEnableClick = false;
  e.position = {400, 300};
  simple->OnPointerClick(e);
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(Interactive3DTest, ScrollMoverTurnsPixelsIntoRootUnits) {
  engine::Screen::SetResolution(1080, 1920);
  engine::RectTransform* root = ui_test::NewRect("Root", canvas.rect, {720, 1280}, {0, 0});
  auto* mover = area->gameObject()->AddComponent<CommonScrollMoveObjectController>();
  engine::Transform* x = engine::GameObject::Create("X")->transform();
  engine::Transform* z = engine::GameObject::Create("Z")->transform();
  x->SetPosition({1, 2, 3});
  mover->moveXObj = x;
  mover->moveZObj = z;
  mover->speedFactorX = 2;
  mover->speedFactorZ = 0.5f;
  mover->mainUIRoot = root;
  // The screen and the root must have their sizes by now, as the mover takes both when it starts.
  Step();
  EXPECT_EQ(mover->screenPixelRect, Vector2(1080, 1920));
  EXPECT_EQ(mover->screenRect, Vector2(720, 1280));
  engine::PointerEventData e;
  e.delta = {108, 192};
  mover->OnDrag(e);
  // A move of 108 of 1080 pixels is a tenth of the width, 72 of the root's 720 units, doubled by
  // the factor and added to the starting 1, which gives 145.
  EXPECT_NEAR(x->Position().x, 1 + 72 * 2, 1e-3f);
  EXPECT_FLOAT_EQ(x->Position().y, 2.0f);
  // The vertical movement drives z: 192 of 1920 pixels is 128 of 1280 units, halved to 64.
  EXPECT_NEAR(z->Position().z, 128 * 0.5f, 1e-3f);
  // A missing x object is skipped without stopping the z object, which moves another 64 to 128.
  mover->moveXObj = nullptr;
  mover->OnDrag(e);
  EXPECT_NEAR(z->Position().z, 128, 1e-3f);
}

}  // namespace
