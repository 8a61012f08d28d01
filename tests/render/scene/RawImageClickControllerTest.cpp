// Clicks on a raw image that shows a scene camera's picture: mapped into the
// scene camera's screen, raycast against the registered inner canvases,
// given to the nearest hit with a handler, and passed on to the UI beneath
// when nothing inside takes them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "render/scene/RawImageClickController.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Lumora::GameFramework::RawImageClickController;

// Records the clicks and presses it takes.
class Recorder : public engine::Behaviour, public engine::IPointerClickHandler, public engine::IPointerDownHandler {
 public:
  std::vector<Vector2> clicks;
  int downs = 0;
  void OnPointerClick(engine::PointerEventData& e) override { clicks.push_back(e.position); }
  void OnPointerDown(engine::PointerEventData&) override { ++downs; }
};

engine::RectTransform* NewRect(const std::string& name, engine::Transform* parent, const Vector2& size,
                               const Vector2& position) {
  GameObject* go = GameObject::Create(name, parent, std::make_unique<engine::RectTransform>(), true);
  auto* rt = static_cast<engine::RectTransform*>(go->transform());
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

class RawImageClickTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // The screen UI: an overlay canvas with a raycaster, a 400 x 200 raw
    // image centred on the screen and, beneath it, a full-screen panel.
    GameObject* canvasGo = GameObject::Create("Screen", nullptr, std::make_unique<engine::RectTransform>(), true);
    canvasGo->AddComponent<engine::Canvas>();
    canvasGo->AddComponent<engine::GraphicRaycaster>();
    beneath = NewRect("Panel", canvasGo->transform(), {1920, 1080}, {0, 0})->gameObject();
    beneath->AddComponent<engine::Image>();
    beneathRecorder = beneath->AddComponent<Recorder>();
    engine::RectTransform* raw = NewRect("Picture", canvasGo->transform(), {400, 200}, {0, 0});
    raw->gameObject()->AddComponent<engine::RawImage>();
    rawRecorder = raw->gameObject()->AddComponent<Recorder>();
    controller = raw->gameObject()->AddComponent<RawImageClickController>();
    rawRect = raw;

    // The scene: an orthographic camera at the origin looking along +z.
    GameObject* camGo = GameObject::Create("SceneCamera");
    sceneCamera = camGo->AddComponent<engine::Camera>();
    sceneCamera->SetOrthographic(true);
    sceneCamera->SetOrthographicSize(5.0f);
    sceneCamera->SetEnabled(false);  // it renders into the raw image, not the screen
    controller->SetCamera(sceneCamera);
  }

  // A world canvas at distance z covering the scene camera's view, with one
  // graphic; its raycaster is registered with the controller.
  GameObject* InnerCanvas(const std::string& name, float z, bool withRecorder) {
    GameObject* go = GameObject::Create(name, nullptr, std::make_unique<engine::RectTransform>(), true);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    canvas->SetWorldCamera(sceneCamera);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetSizeDelta({40, 40});
    rt->SetPosition({0, 0, z});
    auto* raycaster = go->AddComponent<engine::GraphicRaycaster>();
    GameObject* button = NewRect(name + " button", go->transform(), {40, 40}, {0, 0})->gameObject();
    button->AddComponent<engine::Image>();
    if (withRecorder) button->AddComponent<Recorder>();
    controller->AddGraphicsRaycaster(raycaster);
    return button;
  }

  // The screen point of a spot of the raw image: (0, 0) its lower-left corner, (1, 1) its upper right.
  Vector2 OnPicture(float u, float v) const {
    const auto corners = rawRect->GetWorldCorners();
    return {corners[0].x + (corners[2].x - corners[0].x) * u, corners[0].y + (corners[2].y - corners[0].y) * v};
  }
  void Click(const Vector2& screen) {
    engine::PointerEventData e(engine::EventSystem::current());
    e.position = screen;
    e.pressPosition = screen;
    controller->OnPointerClick(e);
  }

  GameObject* beneath = nullptr;
  Recorder* beneathRecorder = nullptr;
  Recorder* rawRecorder = nullptr;
  RawImageClickController* controller = nullptr;
  engine::RectTransform* rawRect = nullptr;
  engine::Camera* sceneCamera = nullptr;
};

TEST_F(RawImageClickTest, TheLowerLeftCornerIsTheSceneCamerasOriginAndOutsideClamps) {
  Recorder* inner = InnerCanvas("Inner", 5.0f, true)->GetComponent<Recorder>();
  Click(OnPicture(0, 0));
  Click(OnPicture(-0.5f, 2.0f));  // left of and above the picture
  Click(OnPicture(0.5f, 0.5f));
  ASSERT_EQ(inner->clicks.size(), 3u);
  EXPECT_NEAR(inner->clicks[0].x, 0.0f, 1e-3f);
  EXPECT_NEAR(inner->clicks[0].y, 0.0f, 1e-3f);
  const float w = static_cast<float>(sceneCamera->pixelWidth());
  const float h = static_cast<float>(sceneCamera->pixelHeight());
  EXPECT_NEAR(inner->clicks[1].x, 0.0f, 1e-3f);
  EXPECT_NEAR(inner->clicks[1].y, h, 1e-2f);
  EXPECT_NEAR(inner->clicks[2].x, w / 2, 1e-2f);
  EXPECT_NEAR(inner->clicks[2].y, h / 2, 1e-2f);
  EXPECT_TRUE(beneathRecorder->clicks.empty());
}

TEST_F(RawImageClickTest, TheNearestHitWithAHandlerTakesTheEvent) {
  Recorder* far = InnerCanvas("Far", 5.0f, true)->GetComponent<Recorder>();
  GameObject* nearButton = InnerCanvas("Near", 2.0f, true);
  Click(OnPicture(0.5f, 0.5f));
  EXPECT_EQ(nearButton->GetComponent<Recorder>()->clicks.size(), 1u);
  EXPECT_TRUE(far->clicks.empty());
  // Without a handler at 2 the hit at 5 gets it; its parent's handler is not asked.
  engine::Object::DestroyImmediate(nearButton->GetComponent<Recorder>());
  nearButton->transform()->Parent()->gameObject()->AddComponent<Recorder>();
  Click(OnPicture(0.5f, 0.5f));
  EXPECT_EQ(far->clicks.size(), 1u);
  EXPECT_TRUE(nearButton->transform()->Parent()->gameObject()->GetComponent<Recorder>()->clicks.empty());
}

TEST_F(RawImageClickTest, AnUnclaimedClickEndsAtTheRawImageWithoutPassThrough) {
  InnerCanvas("Inner", 5.0f, false);
  Click(OnPicture(0.5f, 0.5f));
  EXPECT_TRUE(beneathRecorder->clicks.empty());
  EXPECT_TRUE(rawRecorder->clicks.empty());
}

TEST_F(RawImageClickTest, PassThroughReachesTheUIBeneathButNeverTheRawImage) {
  InnerCanvas("Inner", 5.0f, false);
  controller->m_EventPassThrough = true;
  const Vector2 point = OnPicture(0.5f, 0.5f);
  Click(point);
  ASSERT_EQ(beneathRecorder->clicks.size(), 1u);
  EXPECT_EQ(beneathRecorder->clicks[0], point);  // the incoming event itself
  EXPECT_TRUE(rawRecorder->clicks.empty());
  EXPECT_TRUE(controller->GetComponent<engine::RawImage>()->raycastTarget());  // restored
  // Presses go the same way.
  engine::PointerEventData e(engine::EventSystem::current());
  e.position = point;
  controller->OnPointerDown(e);
  EXPECT_EQ(beneathRecorder->downs, 1);
  EXPECT_EQ(rawRecorder->downs, 0);
}

TEST_F(RawImageClickTest, NothingIsDeliveredInsideWithoutASceneCameraOrRaycaster) {
  GameObject* button = InnerCanvas("Inner", 5.0f, true);
  controller->ClearGraphicsRaycasters();
  controller->m_EventPassThrough = true;
  Click(OnPicture(0.5f, 0.5f));
  EXPECT_TRUE(button->GetComponent<Recorder>()->clicks.empty());
  EXPECT_EQ(beneathRecorder->clicks.size(), 1u);
  controller->AddGraphicsRaycaster(button->transform()->Parent()->gameObject()->GetComponent<engine::GraphicRaycaster>());
  controller->SetCamera(nullptr);
  Click(OnPicture(0.5f, 0.5f));
  EXPECT_TRUE(button->GetComponent<Recorder>()->clicks.empty());
  EXPECT_EQ(beneathRecorder->clicks.size(), 2u);
}

TEST_F(RawImageClickTest, WorldPositionsMapOntoTheRectangleUnclamped) {
  const engine::Rect r = rawRect->rect();
  EXPECT_EQ(controller->WorldPositionToLocalPosition({0, 0, 5}), Vector2(r.x + r.width / 2, r.y + r.height / 2));
  const Vector3 lowerLeft = sceneCamera->ViewportToWorldPoint({0, 0, 5});
  const Vector2 corner = controller->WorldPositionToLocalPosition(lowerLeft);
  EXPECT_NEAR(corner.x, r.x, 1e-3f);
  EXPECT_NEAR(corner.y, r.y, 1e-3f);
  const Vector3 beyond = sceneCamera->ViewportToWorldPoint({2, 0.5f, 5});
  EXPECT_NEAR(controller->WorldPositionToLocalPosition(beyond).x, r.x + 2 * r.width, 1e-2f);
  controller->SetCamera(nullptr);
  EXPECT_EQ(controller->WorldPositionToLocalPosition({0, 0, 5}), Vector2::Zero());
}

TEST_F(RawImageClickTest, RaycastersAreRemovedByFirstOccurrence) {
  GameObject* button = InnerCanvas("Inner", 5.0f, true);
  auto* raycaster = button->transform()->Parent()->gameObject()->GetComponent<engine::GraphicRaycaster>();
  controller->AddGraphicsRaycaster(raycaster);  // twice now
  controller->RemoveGraphicsRaycaster(raycaster);
  ASSERT_EQ(controller->m_GraphicsRaycasters.size(), 1u);
  Click(OnPicture(0.5f, 0.5f));
  EXPECT_EQ(button->GetComponent<Recorder>()->clicks.size(), 1u);
}

}  // namespace
