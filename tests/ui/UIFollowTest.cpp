// UI kept over world objects: the follow manager's items (kept or placed
// once, duplicates, the shared-camera threshold, destroyed targets and
// rectangles), the per-element follower, world-space followers and the
// model controller, on a camera-mode canvas stepped frame by frame.
#include "ui/UIFollow.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestUtil.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector2;
using engine::Vector3;

// A perspective camera at z -10 looking along +z, tagged as the main camera,
// rendering a camera-mode canvas; targets live in the z = 0 plane.
class UIFollowTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // UIFollowProject gives zero while this is false, so it must be set before a test places
    // anything. It is static, and one test clears it.
    GameConfig::IsInited = true;
    engine::Screen::SetResolution(800, 600);
    engine::GameObject* camObject = engine::GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    camObject->transform()->SetPosition({0, 0, -10});
    camera = camObject->AddComponent<engine::Camera>();
    parts = ui_test::NewCanvas("Canvas");
    parts.canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    // Projection goes through the canvas's world camera; an element on a canvas without one is not
    // placed at all.
    parts.canvas->SetWorldCamera(camera);
    Step();
  }

  // Elements start at the canvas centre, so an anchored position of (0, 0) can also mean that
  // nothing has moved them.
  engine::RectTransform* NewElement(const char* name) { return ui_test::NewRect(name, parts.rect, {50, 20}, {}); }
  engine::Transform* NewTarget(const Vector3& at) {
    engine::Transform* t = engine::GameObject::Create("Target")->transform();
    t->SetPosition(at);
    return t;
  }
  // Expected positions come from the projection function itself, so most tests check which world
  // point an element is held over; the projection's own results are checked in the first test.
  Vector2 Projected(const Vector3& world) const { return UIFollowProject(world, *parts.canvas); }
  // Creates the manager when there is none, unlike TryGetInstance, which then gives null.
  CityUIFollowManager* Manager() { return CityUIFollowManager::Instance(); }

  engine::Camera* camera = nullptr;
  ui_test::CanvasParts parts{};
};

void ExpectNear(const Vector2& expected, const Vector2& actual) {
  EXPECT_NEAR(expected.x, actual.x, 1e-3f);
  EXPECT_NEAR(expected.y, actual.y, 1e-3f);
}

TEST_F(UIFollowTest, ProjectionPutsTheViewCentreAtTheCanvasCentreAndZeroBeforeInit) {
  ExpectNear({0, 0}, Projected({0, 0, 0}));
  const Vector2 right = Projected({1, 0, 0});
  EXPECT_GT(right.x, 1.0f);
  EXPECT_NEAR(right.y, 0.0f, 1e-3f);
  // The same point that projected to the right of centre now gives zero.
  GameConfig::IsInited = false;
  ExpectNear({0, 0}, Projected({1, 0, 0}));
}

TEST_F(UIFollowTest, InstanceIsCreatedOnceAndASecondManagerRemovesItself) {
  // Has to come before the first Manager() call, which would create the instance.
  EXPECT_EQ(CityUIFollowManager::TryGetInstance(), nullptr);
  CityUIFollowManager* m = Manager();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject()->Name(), "CityUIFollowManager");
  EXPECT_EQ(Manager(), m);
  EXPECT_EQ(CityUIFollowManager::TryGetInstance(), m);

  engine::GameObject* second = engine::GameObject::Create("Second");
  second->AddComponent<CityUIFollowManager>();
  // The surplus manager takes its whole object with it, and the first one stays the instance.
  Step();
  EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
  EXPECT_EQ(CityUIFollowManager::TryGetInstance(), m);

  engine::Object::Destroy(m->gameObject());
  Step();
  EXPECT_EQ(CityUIFollowManager::TryGetInstance(), nullptr);
}

TEST_F(UIFollowTest, AddItemWithoutFollowPlacesOnceAndKeepsNothing) {
  engine::RectTransform* rect = NewElement("Label");
  engine::Transform* target = NewTarget({1, 2, 0});
  // Placed within the call, at target plus offset: (1, 2, 0) + (0, 1, 0) = (1, 3, 0). The id is
  // returned even though no item is kept, so removing by it later finds nothing.
  const int64_t id = Manager()->AddItem(rect, target, parts.canvas, {0, 1, 0}, false);
  EXPECT_EQ(id, rect->InstanceId());
  ExpectNear(Projected({1, 3, 0}), rect->anchoredPosition());
  Step();
  EXPECT_EQ(Manager()->ItemCount, 0);
  EXPECT_FALSE(Manager()->RemoveItem(id));

  // A missing rectangle or canvas gives id 0 and leaves the list as it was.
  EXPECT_EQ(Manager()->AddItem(nullptr, target, parts.canvas, {}, true), 0);
  EXPECT_EQ(Manager()->AddItem(rect, target, nullptr, {}, true), 0);
  EXPECT_TRUE(Manager()->Items().empty());
}

TEST_F(UIFollowTest, TheSameRectangleTwiceGivesTwoItemsAndTheLaterOneIsTouched) {
  engine::RectTransform* rect = NewElement("Label");
  engine::Transform* target = NewTarget({0, 0, 0});
  CityUIFollowManager* m = Manager();
  // The id is the rectangle's instance id, so both items share it and it cannot tell them apart.
  const int64_t a = m->AddItem(rect, target, parts.canvas, {1, 0, 0}, true);
  const int64_t b = m->AddItem(rect, target, parts.canvas, {2, 0, 0}, true);
  EXPECT_EQ(a, b);
  ASSERT_EQ(m->Items().size(), 2u);

  // A lookup by id picks the later of the two, so the first keeps its offset. The element is moved
  // at once, without waiting for a frame.
  m->SetOffset(a, 0, 3, 0);
  EXPECT_FLOAT_EQ(m->Items()[0].Offset.x, 1.0f);
  EXPECT_FLOAT_EQ(m->Items()[1].Offset.y, 3.0f);
  ExpectNear(Projected({0, 3, 0}), rect->anchoredPosition());
  // The result points into the list and is not a copy.
  EXPECT_EQ(m->GetItemById(a), &m->Items().back());

  // Removal picks the later item as well and takes just one: the item left is the one with x
  // offset 1.
  EXPECT_TRUE(m->RemoveItem(a));
  ASSERT_EQ(m->Items().size(), 1u);
  EXPECT_FLOAT_EQ(m->Items()[0].Offset.x, 1.0f);
  m->SetOffset(12345, 9, 9, 9);  // unknown: nothing
  EXPECT_FLOAT_EQ(m->Items()[0].Offset.x, 1.0f);
}

TEST_F(UIFollowTest, ASlowPanMarksTheCameraDirtyOnlyWhenTheDriftReachesTheThreshold) {
  engine::RectTransform* rect = NewElement("Label");
  engine::Transform* target = NewTarget({1, 1, 0});
  CityUIFollowManager* m = Manager();
  m->AddItem(rect, target, parts.canvas, {}, true);
  Step();  // the first frame finds the camera
  EXPECT_EQ(m->SharedCamera(), camera);
  EXPECT_TRUE(m->CameraDirty());
  // With the camera at rest the mark set by the first frame goes away, giving the pan below a
  // clean start.
  Step();
  EXPECT_FALSE(m->CameraDirty());

  std::vector<bool> dirty;
  std::vector<int64_t> placed;
  int64_t before = m->Placements();
  // Drift is measured from where the camera was last marked dirty, not from the frame before.
  // Steps of 0.004 add up to 0.004, 0.008 and 0.012, and the third reaches the threshold; the
  // count then starts over, giving frames 3, 6 and 9. Compared frame by frame, so slow a pan would
  // never be noticed and the label would drift off its target.
  for (int frame = 1; frame <= 9; ++frame) {
    camera->transform()->SetPosition(camera->transform()->Position() + Vector3{0.004f, 0, 0});
    Step();
    dirty.push_back(m->CameraDirty());
    // Placements() is a running total, so the difference is what this one frame did.
    placed.push_back(m->Placements() - before);
    before = m->Placements();
  }
  EXPECT_EQ(dirty, (std::vector<bool>{false, false, true, false, false, true, false, false, true}));
  EXPECT_EQ(placed, (std::vector<int64_t>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
  // Exact because the ninth frame was a dirty one; a frame earlier the label would still have been
  // slightly behind.
  ExpectNear(Projected({1, 1, 0}), rect->anchoredPosition());

  // A still camera and a target moving by less than the threshold: nothing.
  target->SetPosition({1.009f, 1, 0});
  Step();
  EXPECT_EQ(m->Placements(), before);
  // A move of half a unit is well over the threshold and costs exactly one placement, with the
  // camera still.
  target->SetPosition({1.5f, 1, 0});
  Step();
  EXPECT_EQ(m->Placements(), before + 1);
  ExpectNear(Projected({1.5f, 1, 0}), rect->anchoredPosition());

  // A zoom counts as well.
  camera->SetFieldOfView(camera->fieldOfView() + 0.02f);
  Step();
  EXPECT_TRUE(m->CameraDirty());
}

TEST_F(UIFollowTest, ADestroyedTargetStopsItsElementAndADestroyedRectangleLeavesTheList) {
  engine::RectTransform* stays = NewElement("Stays");
  engine::RectTransform* goes = NewElement("Goes");
  engine::Transform* t1 = NewTarget({1, 0, 0});
  engine::Transform* t2 = NewTarget({-1, 0, 0});
  CityUIFollowManager* m = Manager();
  m->AddItem(stays, t1, parts.canvas, {}, true);
  m->AddItem(goes, t2, parts.canvas, {}, true);
  Step();
  EXPECT_EQ(m->ItemCount, 2);

  const Vector2 where = stays->anchoredPosition();
  engine::Object::Destroy(t1->gameObject());
  Step();
  // A camera move places the followers again even when their targets rest, so an unchanged
  // position proves that this element was really dropped from following.
  camera->transform()->SetPosition({0.5f, 0, -10});  // would move every follower
  Step();
  ExpectNear(where, stays->anchoredPosition());
  // Losing the target switches following off but keeps the item, since its rectangle still exists.
  EXPECT_FALSE(m->Items()[0].IsFollow);
  EXPECT_EQ(m->ItemCount, 2);

  engine::Object::Destroy(goes->gameObject());
  Step();  // destroyed at the end of this frame
  // The manager's update ran before the rectangle was destroyed at the end of that frame, so the
  // count is still 2; the next frame finds it gone and drops the item.
  EXPECT_EQ(m->ItemCount, 2);
  Step();
  EXPECT_EQ(m->ItemCount, 1);
  EXPECT_EQ(m->Items()[0].Id, stays->InstanceId());

  // Clearing also forgets the shared camera and marks it dirty, so the next items start from a
  // fresh camera lookup.
  m->Clear();
  EXPECT_TRUE(m->Items().empty());
  EXPECT_TRUE(m->CameraDirty());
  EXPECT_EQ(m->SharedCamera(), nullptr);
}

TEST_F(UIFollowTest, AnInactiveElementIsNotMovedUntilItIsActiveAgain) {
  engine::RectTransform* rect = NewElement("Label");
  engine::Transform* target = NewTarget({0, 0, 0});
  Manager()->AddItem(rect, target, parts.canvas, {}, true);
  Step();
  rect->gameObject()->SetActive(false);
  target->SetPosition({2, 0, 0});
  Step();
  ExpectNear(Projected({0, 0, 0}), rect->anchoredPosition());
  // The target moved while the element was inactive and rests now. The element must still catch
  // up, so a skipped move may not be recorded as already followed.
  rect->gameObject()->SetActive(true);
  Step();
  ExpectNear(Projected({2, 0, 0}), rect->anchoredPosition());
}

TEST_F(UIFollowTest, CityUIFollowWithoutTargetPlacesOnceAndStays) {
  engine::RectTransform* rect = NewElement("Label");
  auto* follow = rect->gameObject()->AddComponent<CityUIFollow>();
  // Without a target the offset itself is the world point, (1, 2, 0). Following was asked for, but
  // there is nothing to follow, so it is off after this one placement.
  follow->Init(nullptr, parts.canvas, true, 1, 2, 0);
  EXPECT_FALSE(follow->IsFollowing());
  const Vector2 placed = Projected({1, 2, 0});
  ExpectNear(placed, rect->anchoredPosition());
  // This shifts where (1, 2, 0) projects, so an element still being followed would move.
  camera->transform()->SetPosition({1, 0, -10});
  Step(2);
  ExpectNear(placed, rect->anchoredPosition());
}

TEST_F(UIFollowTest, CityUIFollowTracksItsTargetAndSharesOneCameraCheck) {
  engine::RectTransform* r1 = NewElement("A");
  engine::RectTransform* r2 = NewElement("B");
  engine::Transform* target = NewTarget({1, 0, 0});
  auto* f1 = r1->gameObject()->AddComponent<CityUIFollow>();
  auto* f2 = r2->gameObject()->AddComponent<CityUIFollow>();
  f1->Init(target, parts.canvas, true, 0, 0, 0);
  f2->Init(target, parts.canvas, true, 0, 1, 0);
  Step();
  // The camera check is shared through static fields: the stored frame number lets the followers
  // of one frame use a single check.
  EXPECT_EQ(CityUIFollow::camera_frame, engine::Time::FrameCount());
  target->SetPosition({-2, 0, 0});
  Step();
  ExpectNear(Projected({-2, 0, 0}), r1->anchoredPosition());
  ExpectNear(Projected({-2, 1, 0}), r2->anchoredPosition());

  // The camera moves, the target does not: both are placed again (forced).
  camera->transform()->SetPosition({0.5f, 0.5f, -10});
  Step();
  ExpectNear(Projected({-2, 0, 0}), r1->anchoredPosition());
  ExpectNear(Projected({-2, 1, 0}), r2->anchoredPosition());
  EXPECT_FALSE(CityUIFollow::camera_dirty);  // cleared in the late frame

  // Stops one follower alone: the other, on the same target, goes on to the new position.
  f1->Stop();
  target->SetPosition({3, 0, 0});
  Step();
  ExpectNear(Projected({-2, 0, 0}), r1->anchoredPosition());
  ExpectNear(Projected({3, 1, 0}), r2->anchoredPosition());
}

TEST_F(UIFollowTest, CityUIFollowOnACanvasWithoutWorldCameraIsNotPlaced) {
  ui_test::CanvasParts overlay = ui_test::NewCanvas("Overlay");
  // Starts at (7, 7), so being left alone can be told from being placed at zero.
  engine::RectTransform* rect = ui_test::NewRect("Label", overlay.rect, {50, 20}, {7, 7});
  auto* follow = rect->gameObject()->AddComponent<CityUIFollow>();
  follow->Init(NewTarget({1, 1, 0}), overlay.canvas, true, 0, 0, 0);
  Step(2);
  ExpectNear({7, 7}, rect->anchoredPosition());
}

TEST_F(UIFollowTest, WorldUIFollowCopiesTheTargetAndResetsItsLocalZ) {
  engine::Transform* parent = engine::GameObject::Create("Panel")->transform();
  parent->SetPosition({0, 0, 5});
  engine::Transform* self = engine::GameObject::Create("Label", parent)->transform();
  engine::Transform* target = NewTarget({1, 2, 3});
  auto* follow = self->gameObject()->AddComponent<WorldUIFollow>();
  // Placed at once at the target plus offset, giving x 1 and y 2 + 1 = 3. The local z is then
  // reset to 0, so the label stays in its parent's plane at world z 5 instead of taking the
  // target's 3.
  follow->Init(target, true, 0, 1, 0);
  EXPECT_FLOAT_EQ(self->Position().x, 1.0f);
  EXPECT_FLOAT_EQ(self->Position().y, 3.0f);
  EXPECT_FLOAT_EQ(self->LocalPosition().z, 0.0f);

  // With the reset off, the world z is kept: 0 from the target plus 1 from the offset.
  follow->m_isRestZ = false;
  follow->SetOffset(0, 0, 1);
  target->SetPosition({4, 0, 0});
  EXPECT_FLOAT_EQ(self->Position().x, 1.0f);  // applied at the next update
  Step();
  EXPECT_FLOAT_EQ(self->Position().x, 4.0f);
  EXPECT_FLOAT_EQ(self->Position().z, 1.0f);

  // Once the target is gone the label stays where it last was.
  engine::Object::Destroy(target->gameObject());
  Step(2);
  EXPECT_FLOAT_EQ(self->Position().x, 4.0f);
}

TEST_F(UIFollowTest, ModelControllerPlacesItselfAndStopsWhenItsTargetIsGone) {
  engine::RectTransform* rect = NewElement("Model");
  engine::Transform* target = NewTarget({1, 0, 0});
  auto* ctrl = rect->gameObject()->AddComponent<UIFollowModelController>();
  // The offset is added along the world axes, so the target's rotation plays no part: (1, 0, 0) +
  // (0, 1, 0) = (1, 1, 0).
  ctrl->worldOffset = true;
  ctrl->Active(target, {0, 1, 0}, camera, camera, parts.canvas);
  EXPECT_EQ(ctrl->rect.Get(), parts.rect);
  Step();
  // The controller writes the local position, which matches the projected point here because the
  // element is a direct child of the canvas.
  ExpectNear(Projected({1, 1, 0}), Vector2(rect->LocalPosition()));
  EXPECT_FLOAT_EQ(rect->LocalPosition().z, 0.0f);

  // Local axes: a target turned half round puts +x on the left.
  ctrl->worldOffset = false;
  ctrl->offset = {1, 0, 0};
  // Half a turn about y makes the target's +x point to world -x, so the offset of 1 takes the
  // point from x 1 to 0.
  target->SetEulerAngles({0, 180, 0});
  Step();
  ExpectNear(Projected({0, 0, 0}), Vector2(rect->LocalPosition()));

  engine::Object::Destroy(target->gameObject());
  // Two frames: the target is destroyed at the end of the first, and the controller notices in the
  // second and switches itself off.
  Step(2);
  EXPECT_FALSE(ctrl->isActive);
}

}  // namespace
