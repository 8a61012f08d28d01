// Hide reasons, visibility controllers (targets, renderer callbacks, the
// tuning switch, world boxes) and the manager's rotating frustum tests.
#include <gtest/gtest.h>

#include <vector>

#include "assets/config/GameSettingData.h"
#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/PlayableDirector.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "render/quality/PlayableDirectorVisibleObject.h"
#include "render/quality/VisibleController.h"
#include "render/quality/VisibleControllerMgr.h"
#include "render/quality/VisibleObject.h"

namespace {

using namespace Lumora::GameFramework;
using engine::GameObject;
using engine::Vector3;
using Flag = VisibleObject::InvisibleFlag;

class VisibilityTest : public testing_support::CoreTest {
 protected:
  static VisibleObject* NewVisibleObject(const char* name = "item") {
    return GameObject::Create(name)->AddComponent<VisibleObject>();
  }
  // A controller at position with a box of its own (no renderer).
  static VisibleController* NewController(const Vector3& position) {
    auto* go = GameObject::Create("controller");
    go->transform()->SetPosition(position);
    auto* controller = go->AddComponent<VisibleController>();
    controller->localBounds = engine::Bounds(Vector3(), Vector3(1, 1, 1));
    return controller;
  }
  static engine::Camera* NewMainCamera() {
    auto* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    return go->AddComponent<engine::Camera>();
  }
};

TEST_F(VisibilityTest, ReasonsHideIndependentlyAndToggleTheObjectOnlyOnChange) {
  VisibleObject* v = NewVisibleObject();
  GameObject* go = v->gameObject();
  v->SetAnimationVisible(false);
  EXPECT_FALSE(go->activeSelf());
  v->SetVisible(true);  // the scripts' switch does not undo the animation's hiding
  EXPECT_FALSE(go->activeSelf());
  v->SetAnimationVisible(true);
  EXPECT_TRUE(go->activeSelf());

  v->SetSimpleMode(true);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(v->SimpleMode());
  v->SetQualityLevelVisible(false);
  v->SetSimpleMode(false);
  EXPECT_FALSE(go->activeSelf()) << "the quality level still hides it";
  EXPECT_EQ(v->flags(), static_cast<uint32_t>(Flag::QualityLevel));
  v->ResetVisible();
  EXPECT_TRUE(go->activeSelf());

  // The same reason twice changes the active state once; a change made
  // behind the component's back is not undone by a repeat.
  v->SetVisible(Flag::Controller, false);
  go->SetActive(true);
  v->SetVisible(Flag::Controller, false);
  EXPECT_TRUE(go->activeSelf()) << "UpdateVisible acts only when its result differs";
  EXPECT_FALSE(v->IsVisible(static_cast<uint8_t>(static_cast<uint8_t>(Flag::Controller) | static_cast<uint8_t>(Flag::Visible))));
  EXPECT_TRUE(v->IsVisible(Flag::Visible));
}

TEST_F(VisibilityTest, DynamicTargetsGetTheirStoredVisibilityBackAndFixedOnesDoNot) {
  VisibleController* controller = NewController(Vector3());
  GameObject* fixed = GameObject::Create("fixed");
  controller->Targets.emplace_back(fixed);
  Step();  // first frame: hidden
  EXPECT_FALSE(controller->isVisible());
  EXPECT_FALSE(fixed->activeSelf());

  GameObject* dynamic = GameObject::Create("dynamic");
  dynamic->SetActive(false);
  controller->AddTarget(dynamic);
  controller->SetVisible(true);
  EXPECT_TRUE(dynamic->activeSelf());
  EXPECT_TRUE(fixed->activeSelf());
  controller->AddTarget(dynamic);  // a second add keeps the first stored state
  EXPECT_EQ(controller->dynamicTargetCount(), 1);
  controller->RemoveTarget(dynamic);
  EXPECT_FALSE(dynamic->activeSelf()) << "back to how it was when added";

  // A transform drives its object; a VisibleObject its Controller reason.
  VisibleObject* hidden = NewVisibleObject();
  controller->AddTarget(hidden);
  controller->AddTarget(GameObject::Create("by transform")->transform());
  controller->SetVisible(false);
  EXPECT_FALSE(hidden->ControllerVisible());
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
  controller->ClearTargets();
  EXPECT_TRUE(hidden->ControllerVisible());
  EXPECT_EQ(controller->dynamicTargetCount(), 0);
  EXPECT_FALSE(fixed->activeSelf()) << "fixed targets keep their state";

  // Null and other kinds of target do nothing and read false.
  controller->AddTarget(nullptr);
  EXPECT_FALSE(VisibleController::IsVisible(nullptr));
  EXPECT_FALSE(VisibleController::IsVisible(new engine::Mesh("not a target")));

  // With the tuning switch off the controller keeps its state but applies nothing.
  GameSettingData::Instance().EnableVisibleController = false;
  controller->SetVisible(true);
  EXPECT_TRUE(controller->isVisible());
  EXPECT_FALSE(fixed->activeSelf());
  GameSettingData::Instance().EnableVisibleController = true;
}

TEST_F(VisibilityTest, ADirectorTargetIsPausedNotDeactivated) {
  VisibleController* controller = NewController(Vector3());
  auto* go = GameObject::Create("timeline");
  auto* director = go->AddComponent<engine::PlayableDirector>();
  auto* target = go->AddComponent<PlayableDirectorVisibleObject>();
  target->target = director;
  EXPECT_TRUE(target->ControllerVisible());
  controller->AddTarget(target);
  controller->SetVisible(false);
  EXPECT_FALSE(director->playing());
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FALSE(target->ControllerVisible());
  controller->SetVisible(true);
  EXPECT_TRUE(director->playing());
  director->Stop();
  EXPECT_FALSE(target->ControllerVisible()) << "a stopped director reads false";
  PlayableDirectorVisibleObject empty;
  empty.SetControllerVisible(true);
  EXPECT_FALSE(empty.ControllerVisible());
}

TEST_F(VisibilityTest, AControllerFollowsItsRenderersVisibilityAndBox) {
  NewMainCamera();
  auto* go = GameObject::Create("tree");
  go->transform()->SetPosition(Vector3(0, 0, 10));
  auto* mesh = new engine::Mesh("box");
  mesh->SetVertices({{-1, -1, -1}, {1, 1, 1}, {1, -1, 1}});
  mesh->SetTriangles({0, 1, 2});
  go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  go->AddComponent<engine::MeshRenderer>();
  auto* controller = go->AddComponent<VisibleController>();
  GameObject* target = GameObject::Create("detail");
  controller->Targets.emplace_back(target);
  Step();  // hidden on its first frame, then the culling found the renderer visible
  EXPECT_TRUE(controller->isVisible());
  EXPECT_TRUE(target->activeSelf());
  go->transform()->SetPosition(Vector3(0, 0, -10));
  Step();
  EXPECT_FALSE(controller->isVisible());
  EXPECT_FALSE(target->activeSelf());
  const engine::Bounds fromRenderer = controller->GetWorldBounds();
  EXPECT_NEAR(fromRenderer.center.z, -10.0f, 1e-5f);

  // Own box: the corners through the transform (a 90-degree turn swaps x and z).
  controller->localBounds = engine::Bounds(Vector3(1, 0, 0), Vector3(2, 4, 6));
  go->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  const engine::Bounds own = controller->GetWorldBounds();
  EXPECT_NEAR(own.center.x, 0.0f, 1e-4f);
  EXPECT_NEAR(own.center.z, -11.0f, 1e-4f);
  EXPECT_NEAR(own.extents.x, 3.0f, 1e-4f);
  EXPECT_NEAR(own.extents.y, 2.0f, 1e-4f);
  EXPECT_NEAR(own.extents.z, 1.0f, 1e-4f);
}

TEST_F(VisibilityTest, TheManagerTestsABudgetOfControllersEachLateFrameInTurn) {
  NewMainCamera();
  VisibleControllerMgr* mgr = VisibleControllerMgr::Instance();
  struct Case {
    int registered;
    int perFrame;
  };
  for (const Case c : {Case{14, 14}, Case{600, 20}}) {
    std::vector<VisibleController*> controllers;
    for (int i = 0; i < c.registered; ++i) controllers.push_back(NewController(Vector3(0, 0, 10)));
    Step();  // their first frame hides them all; nothing is registered yet
    for (auto* controller : controllers) mgr->Add(controller);
    mgr->Add(controllers[0]);  // registered once
    EXPECT_EQ(mgr->registeredCount(), c.registered);
    const int rounds = c.registered / c.perFrame;
    for (int frame = 1; frame <= rounds; ++frame) {
      Step();
      EXPECT_EQ(mgr->GetVisibleControllerCount(), std::min(c.registered, frame * c.perFrame)) << c.registered;
    }
    for (auto* controller : controllers) {
      mgr->Remove(controller);
      engine::Object::Destroy(controller->gameObject());
    }
    Step();
    EXPECT_EQ(mgr->registeredCount(), 0);
  }
}

TEST_F(VisibilityTest, ARemovedAndReAddedControllerIsTestedOnceARound) {
  engine::Camera* camera = NewMainCamera();
  VisibleControllerMgr* mgr = VisibleControllerMgr::Instance();
  std::vector<VisibleController*> controllers;
  for (int i = 0; i < 30; ++i) controllers.push_back(NewController(Vector3(0, 0, 10)));
  Step();
  for (auto* controller : controllers) mgr->Add(controller);
  Step(2);  // 30 controllers, 15 a frame: each tested once, all visible now
  EXPECT_EQ(mgr->GetVisibleControllerCount(), 30);

  VisibleController* again = controllers[29];  // at the head of the queue now
  mgr->Remove(again);
  EXPECT_FALSE(again->isVisible()) << "hidden as it leaves";
  mgr->Add(again);
  EXPECT_EQ(mgr->queueLength(), 31) << "the old entry stays until it comes up";

  // Count the tests: a controller tested twice a round would be shown twice.
  camera->gameObject()->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));  // all out of view
  int hiddenAfterFirst = 0;
  Step();
  for (auto* controller : controllers) hiddenAfterFirst += controller->isVisible() ? 0 : 1;
  // 15 looks: the re-added controller (hidden already), its stale entry
  // (dropped, not tested) and 13 more.
  EXPECT_EQ(hiddenAfterFirst, 14);
  EXPECT_EQ(mgr->queueLength(), 30) << "the stale entry was dropped when it came up";
  Step();
  EXPECT_EQ(mgr->GetVisibleControllerCount(), 1) << "the last one's turn comes in the next frame";

  VisibleControllerMgr::IsOpen = false;
  camera->gameObject()->transform()->SetRotation(engine::Quaternion::Identity());
  Step(3);
  EXPECT_EQ(mgr->GetVisibleControllerCount(), 1) << "the switch stops the tests";
  VisibleControllerMgr::IsOpen = true;
  Step();
  EXPECT_EQ(mgr->GetVisibleControllerCount(), 15);
}

}  // namespace
