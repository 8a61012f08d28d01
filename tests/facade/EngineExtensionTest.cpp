// The extension helpers called from native code: transforms (moves, angles,
// sibling order, facing, paths, layers), UI rectangles and layout (copies,
// offsets, grid scrolling, layout sizes) and cameras (ground hits, the
// once-a-frame view quadrilateral, culling masks, UI borders through the
// main UI camera).
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "core/TaskManager.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TweenPackage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "facade/EngineExtension.h"
#include "ui/ImageEx.h"
#include "ui/MainUI.h"

namespace {

using Lumora::GameFramework::EngineExtension;
using Lumora::GameFramework::GameConfig;
using Lumora::GameFramework::GameData;
using engine::GameObject;
using engine::Quaternion;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
  EXPECT_NEAR(std::abs(Quaternion::Dot(a, b)), 1.0f, 1e-5f);
}

class TaskHost : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TaskHost"; }
};

class EngineExtensionTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Screen::SetResolution(800, 600);
    TaskManager().Init(GameObject::Create("Tasks")->AddComponent<TaskHost>());
  }
  static Lumora::GameFramework::TaskManager& TaskManager() { return Lumora::GameFramework::TaskManager::Instance(); }

  static Transform* Node(const char* name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->transform();
  }
  static RectTransform* Rect(const char* name, Transform* parent, Vector2 size) {
    auto* go = GameObject::Create(name, parent, std::make_unique<RectTransform>(), true);
    auto* rect = static_cast<RectTransform*>(go->transform());
    rect->SetSizeDelta(size);
    return rect;
  }
  static engine::Camera* NewCamera(const Vector3& position, const Vector3& euler) {
    auto* go = GameObject::Create("camera");
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<engine::Camera>();
  }
};

// ---------------------------------------------------------------- transforms

TEST_F(EngineExtensionTest, MovePercentClampsAndReportsTheFinalPosition) {
  struct Case {
    float percent;
    Vector3 expected;
  } cases[] = {{-0.5f, {0, 0, 0}}, {0.5f, {5, 10, -2}}, {2.0f, {10, 20, -4}}};
  for (const Case& c : cases) {
    Transform* t = Node("mover");
    float x = -1, y = -1, z = -1;
    EngineExtension::MovePercentToTargetPos(t, 10, 20, -4, c.percent, x, y, z);
    ExpectNear(t->Position(), c.expected);
    ExpectNear({x, y, z}, c.expected);
  }
}

TEST_F(EngineExtensionTest, ClockwiseAngleIsSignedSeenFromAbove) {
  struct Case {
    Vector3 to;
    float expected;
  } cases[] = {{{1, 0, 0}, 90.0f}, {{-1, 0, 0}, -90.0f}, {{0, 0, -1}, 180.0f}, {{0, 0, 0}, 90.0f},
               {{0, 0, 3}, 0.0f},  {{1, 0, 1}, 45.0f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(EngineExtension::ClockwiseAngle({0, 0, 1}, c.to), c.expected, 1e-3f)
        << c.to.x << "," << c.to.y << "," << c.to.z;
  }
}

TEST_F(EngineExtensionTest, SetAsFrontSiblingEndsDirectlyBeforeTheTarget) {
  Transform* parent = Node("parent");
  Transform* other = Node("other");
  std::vector<Transform*> kids;
  for (const char* name : {"a", "b", "c", "d"}) kids.push_back(Node(name, parent));
  Transform* stranger = Node("stranger", other);
  other->SetPosition({5, 0, 0});

  EngineExtension::SetAsFrontSibling(kids[3], kids[1]);  // from after
  EXPECT_EQ(kids[3]->GetSiblingIndex() + 1, kids[1]->GetSiblingIndex());
  EngineExtension::SetAsFrontSibling(kids[0], kids[2]);  // from before
  EXPECT_EQ(kids[0]->GetSiblingIndex() + 1, kids[2]->GetSiblingIndex());
  EngineExtension::SetAsFrontSibling(stranger, kids[2]);  // from another parent, world position kept
  EXPECT_EQ(stranger->Parent(), parent);
  EXPECT_EQ(stranger->GetSiblingIndex() + 1, kids[2]->GetSiblingIndex());
  ExpectNear(stranger->Position(), {5, 0, 0});
}

TEST_F(EngineExtensionTest, ReparentingKeepsOrResetsTheLocalTransform) {
  Transform* parent = Node("parent");
  parent->SetPosition({10, 0, 0});
  Transform* pure = Node("pure");
  pure->SetPosition({1, 2, 3});
  EngineExtension::SetParentPure(pure->gameObject(), parent);
  ExpectNear(pure->Position(), {1, 2, 3});
  Transform* reset = Node("reset");
  reset->SetPosition({1, 2, 3});
  reset->SetLocalScale({2, 2, 2});
  EngineExtension::SetParentAndInitTrans(reset, parent);
  EXPECT_EQ(reset->Parent(), parent);
  ExpectNear(reset->Position(), {10, 0, 0});
  ExpectNear(reset->LocalScale(), {1, 1, 1});
  EXPECT_THROW(EngineExtension::SetParentPure(pure, nullptr), engine::NullReferenceError);
}

TEST_F(EngineExtensionTest, SetForwardNormalisesAndAZeroVectorGivesIdentity) {
  Transform* t = Node("t");
  t->SetEulerAngles({10, 20, 30});
  EngineExtension::SetForward(t, 0, 0, 0);
  ExpectSameRotation(t->Rotation(), Quaternion::Identity());

  EngineExtension::SetForward(t, 0, 0, 5);
  const Quaternion fromFive = t->Rotation();
  t->SetEulerAngles({10, 20, 30});
  EngineExtension::SetForward(t, 0, 0, 1);
  ExpectSameRotation(fromFive, t->Rotation());

  EngineExtension::SetForward(t, 3, 0, 0);
  ExpectNear(t->Forward(), {1, 0, 0});
  EngineExtension::SetUpXYZ(t, 0, 0, 2);
  ExpectNear(t->Up(), {0, 0, 1});
  float yAngle = -1;
  EngineExtension::SetTargetDirection(t, -1, 0, 0, yAngle);
  EXPECT_NEAR(yAngle, 270.0f, 1e-3f);
}

TEST_F(EngineExtensionTest, GetPathStopsBelowTheChildOfParent) {
  Transform* root = Node("CanvasRoot");
  Transform* panel = Node("Panel", root);
  Transform* group = Node("Group", panel);
  Transform* button = Node("Button", group);
  EXPECT_EQ(EngineExtension::GetPath(button, root), (std::vector<std::string>{"Group", "Button"}));
  EXPECT_TRUE(EngineExtension::GetPath(panel, root).empty());
  EXPECT_EQ(EngineExtension::GetPath(button, nullptr), (std::vector<std::string>{"Panel", "Group", "Button"}));
}

TEST_F(EngineExtensionTest, FaceToDirectionForms) {
  Transform* t = Node("t");
  t->SetPosition({1, 0, 1});
  t->SetEulerAngles({0, 30, 0});

  // The out form answers the look-at angles and leaves the object as it was.
  float x = 0, y = 0, z = 0;
  EngineExtension::FaceToDirection(t, Vector3(1, 0, 5), x, y, z);
  ExpectNear({x, y, z}, {0, 0, 0}, 1e-3f);
  EngineExtension::FaceToDirection(t, Vector3(5, 0, 1), x, y, z);
  EXPECT_NEAR(y, 90.0f, 1e-3f);
  ExpectNear(t->EulerAngles(), {0, 30, 0}, 1e-3f);

  // A direction is a pure yaw; its y only counts in the normalisation.
  EngineExtension::FaceToDirection(t, -1.0f, 7.0f, 0.0f);
  ExpectNear(t->LocalEulerAngles(), {0, 270, 0}, 1e-3f);

  // The time form cancels every tween of the object, then turns it.
  GameObject* go = t->gameObject();
  auto scale = engine::TweenPackage::Scale(go, {2, 2, 2}, 5.0f);
  EngineExtension::FaceToDirection(t, Vector3(1, 0, 5), 0.5f);
  EXPECT_FALSE(scale.IsRunning());
  Step(40);
  ExpectNear(t->EulerAngles(), {0, 0, 0}, 1e-2f);
  ExpectNear(t->LocalScale(), {1, 1, 1});
}

TEST_F(EngineExtensionTest, SetLocalRotationOneSetsTheWorldRotation) {
  Transform* parent = Node("parent");
  parent->SetEulerAngles({0, 90, 0});
  Transform* child = Node("child", parent);
  child->SetLocalEulerAngles({0, 10, 0});
  EngineExtension::SetLocalRotationOne(child);
  ExpectSameRotation(child->Rotation(), Quaternion::Identity());
  ExpectSameRotation(child->LocalRotation(), parent->Rotation().Inverse());
}

TEST_F(EngineExtensionTest, OffsetsGoAlongUnitAxesAndDistancesStartWhereTheyShould) {
  Transform* parent = Node("parent");
  parent->SetPosition({100, 0, 0});
  Transform* t = Node("t", parent);
  t->SetLocalPosition({0, 0, 3});
  t->SetLocalScale({10, 10, 10});
  t->SetEulerAngles({0, 90, 0});  // forward is +x, right is -z
  float x = 0, y = 0, z = 0;
  EngineExtension::GetPositionOffset(t, 1, 2, 3, x, y, z);
  ExpectNear({x, y, z}, {103, 2, 2});
  // From the local position, not the world one.
  EXPECT_NEAR(EngineExtension::DistanceLocalToPos(t, {0, 0, 7}), 4.0f, 1e-4f);
  EXPECT_NEAR(EngineExtension::AngleYLocalToPos(t, {0, 0, 10}), 90.0f, 1e-3f);
  EXPECT_NEAR(EngineExtension::DistanceToPos(t, {100, 0, 7}), 4.0f, 1e-4f);
}

TEST_F(EngineExtensionTest, RotateHorizontalAddsTheSignedAngleToTheLocalYaw) {
  Transform* t = Node("t");
  t->SetLocalEulerAngles({0, 10, 0});
  EngineExtension::RotateHorizontalToDirectionXZ(t, 1, 0);
  EXPECT_NEAR(EngineExtension::GetLocalEulerAngleY(t), 90.0f, 1e-3f);
  EngineExtension::RotateHorizontalToDirectionXZ(t, 0, 0);  // too short: no turn
  EXPECT_NEAR(EngineExtension::GetLocalEulerAngleY(t), 90.0f, 1e-3f);
}

TEST_F(EngineExtensionTest, SetLayerRecursivelyReachesInactiveObjectsAndRefusesUnknownNames) {
  Transform* root = Node("root");
  Transform* hidden = Node("hidden", root);
  hidden->gameObject()->SetActive(false);
  Transform* below = Node("below", hidden);
  EngineExtension::SetLayerRecursively(root->gameObject(), "UI");
  for (Transform* t : {root, hidden, below}) EXPECT_EQ(t->gameObject()->layer(), 5) << t->gameObject()->Name();
  testing_support::LogCapture logs;
  EngineExtension::SetLayerRecursively(root, "NoSuchLayer");
  EXPECT_EQ(below->gameObject()->layer(), 5);
  EXPECT_TRUE(logs.Contains("layer -1"));
}

TEST_F(EngineExtensionTest, NullAndWrongKindsThrowTheNullObjectError) {
  GameObject* plain = GameObject::Create("plain");
  EXPECT_THROW(EngineExtension::SetLocalPositionX(nullptr, 1), engine::NullReferenceError);
  EXPECT_THROW(EngineExtension::SetSizeDeltaX(plain->transform(), 1), engine::NullReferenceError);
  EXPECT_THROW(EngineExtension::GetUIBorder(plain->transform()), engine::NullReferenceError);
  EngineExtension::Release(nullptr);  // does nothing
  // A component that was destroyed counts as none.
  auto* first = plain->AddComponent<TaskHost>();
  engine::Object::Destroy(first);
  EXPECT_NE(EngineExtension::GetComponentOrAdd<TaskHost>(plain), first);
  Step();
  EXPECT_NE(plain->GetComponent<TaskHost>(), nullptr);
}

// ---------------------------------------------------------------- UI rectangles and layout

TEST_F(EngineExtensionTest, CopyAnchoredPositionAnswersWhetherItWasInPlace) {
  RectTransform* r = Rect("r", nullptr, {10, 10});
  r->SetAnchoredPosition({3, 4});
  EXPECT_TRUE(EngineExtension::CopyAnchoredPosition(r, {3, 4}));
  EXPECT_TRUE(EngineExtension::CopyAnchoredPosition(r, {3.00005f, 4}));
  EXPECT_EQ(r->anchoredPosition(), Vector2(3, 4));
  EXPECT_FALSE(EngineExtension::CopyAnchoredPosition(r, {3.001f, 4}));
  EXPECT_EQ(r->anchoredPosition(), Vector2(3.001f, 4));
}

TEST_F(EngineExtensionTest, SetRectOffsetUsesItsValuesAsGiven) {
  RectTransform* parent = Rect("parent", nullptr, {200, 100});
  RectTransform* r = Rect("r", parent, {0, 0});
  EngineExtension::SetAnchorEx(r, 0, 0, 1, 1);
  EngineExtension::SetRectOffset(r, 10, -10, -10, 10);
  EXPECT_NEAR(r->rect().width, 180.0f, 1e-4f);
  EXPECT_NEAR(r->rect().height, 80.0f, 1e-4f);
  EXPECT_EQ(r->offsetMin(), Vector2(10, 10));
  EXPECT_EQ(r->offsetMax(), Vector2(-10, -10));
}

TEST_F(EngineExtensionTest, SetAnchorTakesTheNineWayTable) {
  const Vector2 points[9] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}};
  RectTransform* r = Rect("r", nullptr, {10, 10});
  for (int i = 0; i < 9; ++i) {
    EngineExtension::SetAnchor(r, i);
    EXPECT_EQ(r->anchorMin(), points[i]) << i;
    EXPECT_EQ(r->anchorMax(), points[i]) << i;
  }
  EngineExtension::SetAnchor(r, engine::TextAnchor::UpperRight);
  for (int bad : {-1, 9}) {
    EngineExtension::SetAnchor(r, bad);
    EXPECT_EQ(r->anchorMin(), Vector2(1, 1)) << bad;
  }
}

TEST_F(EngineExtensionTest, ContainsIsHalfOpenWithNegativeSizes) {
  const engine::RectInt rect(5, 5, -3, 2);
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {{3, 6, true}, {5, 6, false}, {2, 6, true}, {1, 6, false}, {4, 5, true}, {4, 7, false}};
  for (const Case& c : cases) EXPECT_EQ(EngineExtension::Contains(rect, c.x, c.y), c.inside) << c.x << "," << c.y;
}

class GridScrollTest : public EngineExtensionTest {
 protected:
  // A viewport 250 high around a grid of 4 columns (cells 100 x 100), top
  // padding 20, vertical spacing 10, with `items` children laid out.
  engine::GridLayoutGroup* MakeGrid(float contentHeight, int items) {
    viewport = Rect("viewport", nullptr, {400, 250});
    content = Rect("content", viewport, {400, contentHeight});
    auto* grid = content->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    grid->SetSpacing({0, 10});
    grid->SetPadding({0, 0, 20, 0});
    for (int i = 0; i < items; ++i) Rect("item", content, {10, 10});
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    content->SetAnchoredPosition({7, 7});
    return grid;
  }
  RectTransform* viewport = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(GridScrollTest, BringsTheItemsRowToTheTopAndClamps) {
  struct Case {
    float contentHeight;
    int index;
    Vector2 expected;
  } cases[] = {
      {400, 9, {0, 150}},   // row 2: 200 + 20 + 10 = 230, clamped to 400 - 250
      {1000, 9, {0, 230}},  // nothing clamps
      {1000, 5, {0, 120}},  // row 1: 100 + 20
      {400, 1, {0, 0}},
      {250, 9, {7, 7}},  // no taller than the viewport: nothing moves
  };
  for (const Case& c : cases) {
    engine::GridLayoutGroup* grid = MakeGrid(c.contentHeight, 10);
    EngineExtension::ScrollToTarget(grid, c.index);
    EXPECT_EQ(content->anchoredPosition(), c.expected) << c.contentHeight << " " << c.index;
  }
}

TEST_F(GridScrollTest, InactiveChildrenDoNotCountAsColumns) {
  engine::GridLayoutGroup* grid = MakeGrid(1000, 10);
  // Laid out in 4 columns, then one of the first row hidden: 3 active before the second row.
  content->GetChild(1)->gameObject()->SetActive(false);
  EngineExtension::ScrollToTarget(grid, 4);  // (4 - 1) / 3 = row 1
  EXPECT_EQ(content->anchoredPosition(), Vector2(0, 120));
}

TEST_F(GridScrollTest, RefusesBeforeAnythingMoves) {
  engine::GridLayoutGroup* empty = MakeGrid(1000, 0);
  EXPECT_THROW(EngineExtension::ScrollToTarget(empty, 3), engine::NullReferenceError);
  EXPECT_EQ(content->anchoredPosition(), Vector2(7, 7));

  RectTransform* orphan = Rect("orphan", Node("plain"), {400, 1000});
  auto* grid = orphan->gameObject()->AddComponent<engine::GridLayoutGroup>();
  Rect("item", orphan, {10, 10});
  orphan->SetAnchoredPosition({7, 7});
  EXPECT_THROW(EngineExtension::ScrollToTarget(grid, 3), engine::NullReferenceError);
  EXPECT_EQ(orphan->anchoredPosition(), Vector2(7, 7));
}

TEST_F(EngineExtensionTest, SetLayoutSizeTakesTheExtendedImagesOwnSize) {
  auto* texture = engine::Texture2D::Create(64, 64, engine::TextureFormat::RGBA32, "t");
  engine::Sprite* sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 48, 24), {0.5f, 0.5f}, 100.0f, {});

  RectTransform* a = Rect("ex", nullptr, {10, 10});
  auto* ex = a->gameObject()->AddComponent<Lumora::GameFramework::ImageEx>();
  static_cast<engine::Image*>(ex)->SetSprite(sprite);
  auto* exElement = a->gameObject()->AddComponent<engine::LayoutElement>();
  EngineExtension::SetLayoutSize(ex);
  EXPECT_FLOAT_EQ(exElement->preferredWidth(), 48.0f);
  EXPECT_FLOAT_EQ(exElement->preferredHeight(), 24.0f);

  RectTransform* b = Rect("plain", nullptr, {10, 10});
  auto* plain = b->gameObject()->AddComponent<engine::Image>();
  plain->SetSprite(sprite);
  auto* plainElement = b->gameObject()->AddComponent<engine::LayoutElement>();
  EngineExtension::SetLayoutSize(plain);
  EXPECT_FLOAT_EQ(plainElement->preferredWidth(), -1.0f);
  EngineExtension::SetLayoutSize(plain, 30, 0);
  EXPECT_FLOAT_EQ(plainElement->preferredWidth(), 30.0f);
  EXPECT_FLOAT_EQ(plainElement->preferredHeight(), 0.0f);

  EngineExtension::SetLayoutSize(nullptr, 5, 5);  // nothing
  RectTransform* c = Rect("bare", nullptr, {10, 10});
  EXPECT_THROW(EngineExtension::SetLayoutSize(c, 5, 5), engine::NullReferenceError);
}

TEST_F(EngineExtensionTest, GetContentSizeRebuildsFirst) {
  RectTransform* list = Rect("list", nullptr, {100, 50});
  auto* column = list->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  column->SetSpacing(5);
  column->SetChildControlHeight(false);
  column->SetChildForceExpandHeight(false);
  RectTransform* first = Rect("first", list, {100, 30});
  RectTransform* second = Rect("second", list, {100, 40});
  auto* fitter = list->gameObject()->AddComponent<engine::ContentSizeFitter>();

  EXPECT_EQ(EngineExtension::GetContentSize(fitter, list), Vector2(0, 0));
  EXPECT_NEAR(second->anchoredPosition().y, -(30 + 5 + 20), 1e-4f);  // laid out all the same
  EXPECT_NEAR(first->anchoredPosition().y, -15, 1e-4f);

  fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  EXPECT_EQ(EngineExtension::GetContentSize(fitter, list), Vector2(100, 75));
}

// ---------------------------------------------------------------- cameras and UI projection

TEST_F(EngineExtensionTest, ScreenToWorldPointFindsTheGroundBelow) {
  engine::Camera* camera = NewCamera({3, 10, -2}, {90, 0, 0});
  Vector3 pos(9, 9, 9);
  EngineExtension::ScreenToWorldPoint(camera, 400, 300, pos);
  ExpectNear(pos, {3, 0, -2}, 1e-3f);

  camera->SetEnabled(false);
  pos = {9, 9, 9};
  EngineExtension::ScreenToWorldPoint(camera, Vector2(400, 300), pos);
  ExpectNear(pos, {9, 9, 9});
  float x = 1, y = 1, z = 1;
  EngineExtension::ScreenToWorldPoint(camera, 400, 300, x, y, z);
  ExpectNear({x, y, z}, {0, 0, 0});
  EngineExtension::ScreenToWorldPoint(nullptr, 400, 300, pos);
  ExpectNear(pos, {9, 9, 9});
}

TEST_F(EngineExtensionTest, ViewportRaysAboveTheHorizonMissTheGround) {
  engine::Camera* camera = NewCamera({0, 10, 0}, {0, 0, 0});
  Vector3 hit(1, 1, 1);
  EXPECT_FALSE(EngineExtension::GetInsectionFromViewPoint(camera, {0.5f, 0.9f, 0}, hit));
  ExpectNear(hit, {0, 0, 0});
  EXPECT_TRUE(EngineExtension::GetInsectionFromViewPoint(camera, {0.5f, 0.1f, 0}, hit));
  EXPECT_NEAR(hit.y, 0.0f, 1e-3f);
  EXPECT_GT(hit.z, 0.0f);
}

TEST_F(EngineExtensionTest, FovCornersAboveTheHorizonStayZero) {
  engine::Camera* camera = NewCamera({0, 10, 0}, {10, 0, 0});  // 10 degrees down, 60 degrees of view
  float v[8];
  for (float& f : v) f = 99;
  EngineExtension::GetCameraFovPositionEx(camera, 800, 600, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  EXPECT_LT(v[0], 0.0f);  // lower left: left of the axis, ahead
  EXPECT_GT(v[1], 0.0f);
  EXPECT_EQ(v[2], 0.0f);  // upper left
  EXPECT_EQ(v[3], 0.0f);
  EXPECT_EQ(v[4], 0.0f);  // upper right
  EXPECT_EQ(v[5], 0.0f);
  EXPECT_GT(v[6], 0.0f);  // lower right
  EXPECT_NEAR(v[7], v[1], 1e-3f);
}

TEST_F(EngineExtensionTest, FovQuadrilateralIsComputedOncePerFrame) {
  engine::Camera* camera = NewCamera({0, 10, 0}, {90, 0, 0});
  Step();
  // The camera sees a patch around the origin; the point (0, 0) is in it.
  EXPECT_TRUE(EngineExtension::IsInCameraFov(camera, 0, 0));
  // Insets that leave only the upper screen edge: ignored in the same frame.
  EXPECT_TRUE(EngineExtension::IsInCameraFovEx(camera, 0, 0, 0, 590, 0, 0));
  EXPECT_EQ(EngineExtension::_CameraFov, engine::Time::FrameCount());
  Step();
  EXPECT_FALSE(EngineExtension::IsInCameraFovEx(camera, 0, 0, 0, 590, 0, 0));
  EXPECT_FALSE(EngineExtension::IsInCameraFov(camera, 0, 0));  // the first call's quadrilateral stands
}

TEST_F(EngineExtensionTest, CullingMaskOfOneLayerWrapsAnUnknownNameToBit31) {
  engine::Camera* camera = NewCamera({0, 0, 0}, {0, 0, 0});
  EngineExtension::SetCameraCullingMaskOneLayer(camera, "NoSuchLayer");
  EXPECT_EQ(camera->cullingMask(), INT_MIN);
  EngineExtension::SetCameraCullingMaskOneLayer(camera, "UI");
  EXPECT_EQ(camera->cullingMask(), 1 << 5);
  EngineExtension::SetCameraCullingMaskNothing(camera);
  EXPECT_EQ(camera->cullingMask(), 0);
}

class MainUIProjectionTest : public EngineExtensionTest {
 protected:
  void SetUp() override {
    EngineExtensionTest::SetUp();
    GameObject* root = GameObject::Create("Root");
    data = root->AddComponent<GameData>();
    Lumora::GameFramework::BuildMainUI(root, data);
    GameConfig::gameData = data;
    engine::Canvas::ForceUpdateCanvases();
  }
  GameData* data = nullptr;
};

TEST_F(MainUIProjectionTest, TheMainCanvasIsSeenThroughTheUICamera) {
  ASSERT_NE(data->UICamera.Get(), nullptr);
  EXPECT_TRUE(data->UICamera->orthographic());
  EXPECT_EQ(data->MainUI->renderMode(), engine::RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(data->MainUI->worldCamera(), data->UICamera.Get());
}

TEST_F(MainUIProjectionTest, UIBorderAddsTheExtentsToTheProjectedPivot) {
  RectTransform* element = Rect("element", data->MainUIRoot.Get(), {100, 40});
  element->SetAnchoredPosition({10, 20});
  GameObject* plain = GameObject::Create("plain");

  // Before initialisation the pivot counts as (0, 0), and a non-UI element passes.
  GameConfig::IsInited = false;
  EXPECT_EQ(EngineExtension::GetUIBorder(element), engine::Vector4(-50, -20, 50, 20));
  EXPECT_EQ(EngineExtension::GetUIPosition(static_cast<engine::Component*>(plain->transform())), Vector2(0, 0));

  GameConfig::IsInited = true;
  const engine::Vector4 border = EngineExtension::GetUIBorder(element);
  EXPECT_NEAR(border.x, -40, 1e-2f);
  EXPECT_NEAR(border.y, 0, 1e-2f);
  EXPECT_NEAR(border.z, 60, 1e-2f);
  EXPECT_NEAR(border.w, 40, 1e-2f);
  EXPECT_THROW(EngineExtension::GetUIPosition(static_cast<engine::Component*>(plain->transform())),
               engine::NullReferenceError);

  // A world object under the UI camera's view lands where its screen point is.
  const Vector2 screen = EngineExtension::GetUIScreenPosition(element);
  EXPECT_NEAR(screen.x, 400 + 10 * data->MainUI->scaleFactor(), 0.05f);
}

}  // namespace
