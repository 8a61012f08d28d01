#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "UiTestUtil.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using ui_test::NewRect;

void ExpectVec(const Vector2& actual, const Vector2& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Vector3's == allows a small distance; a kept value must be the very same.
void ExpectSameBits(const Vector3& actual, const Vector3& expected, const char* what) {
  EXPECT_EQ(actual.x, expected.x) << what;
  EXPECT_EQ(actual.y, expected.y) << what;
  EXPECT_EQ(actual.z, expected.z) << what;
}

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class RectTransformTest : public testing_support::EngineTest {
 protected:
  // A 400 x 300 parent centred on its pivot: its rectangle is (-200, -150) to (200, 150).
  RectTransform* Parent(const Vector2& pivot = Vector2(0.5f, 0.5f)) {
    RectTransform* p = NewRect("Parent");
    p->SetPivot(pivot);
    p->SetSizeDelta(Vector2(400.0f, 300.0f));
    return p;
  }
};

struct AnchorCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect rect;
  Vector2 localPosition;
  Vector2 offsetMin, offsetMax;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRectangleAndPlace) {
  const AnchorCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20},
       Rect(-50, -25, 100, 50), {10, 20}, {-40, -5}, {60, 45}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0},
       Rect(-190, -145, 380, 290), {0, 0}, {10, 5}, {-10, -5}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {100, 40}, {5, -5},
       Rect(0, -40, 100, 40), {-195, 145}, {5, -45}, {105, -5}},
      {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {50, 50}, {-10, 10},
       Rect(-50, 0, 50, 50), {190, -140}, {-60, 10}, {-10, 60}},
      {"stretched across, pivot low", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 30}, {0, 0},
       Rect(-200, 0, 400, 30), {0, 0}, {0, 0}, {0, 30}},
      {"stretched, pivot at a corner", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0},
       Rect(0, 0, 400, 300), {-200, -150}, {0, 0}, {0, 0}},
  };
  RectTransform* parent = Parent();
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = NewRect(c.name, parent);
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(rt->rect(), c.rect);
    ExpectVec(Vector2(rt->LocalPosition()), c.localPosition, "local position");
    ExpectVec(rt->offsetMin(), c.offsetMin, "offsetMin");
    ExpectVec(rt->offsetMax(), c.offsetMax, "offsetMax");
  }
}

TEST_F(RectTransformTest, ParentPivotMovesTheAnchors) {
  RectTransform* parent = Parent(Vector2(0.0f, 0.0f));  // rectangle (0, 0) to (400, 300)
  RectTransform* rt = NewRect("Child", parent, Vector2(10, 10), Vector2(1, 2));
  ExpectVec(Vector2(rt->LocalPosition()), Vector2(201, 152), "centre anchor of a corner-pivoted parent");
}

TEST_F(RectTransformTest, OffsetsMoveOneEdgeEach) {
  RectTransform* rt = NewRect("Child", Parent());
  rt->SetAnchorMin(Vector2(0, 0));
  rt->SetAnchorMax(Vector2(1, 1));
  rt->SetSizeDelta(Vector2::Zero());
  rt->SetOffsetMin(Vector2(10, 20));
  rt->SetOffsetMax(Vector2(-30, -40));
  ExpectVec(rt->offsetMin(), Vector2(10, 20), "offsetMin");
  ExpectVec(rt->offsetMax(), Vector2(-30, -40), "offsetMax");
  ExpectVec(rt->sizeDelta(), Vector2(-40, -60), "size delta");
  ExpectVec(rt->anchoredPosition(), Vector2(-10, -10), "anchored position");
  // Corners in the parent: (-200 + 10, -150 + 20) to (200 - 30, 150 - 40).
  const auto corners = rt->GetWorldCorners();
  ExpectVec(Vector2(corners[0]), Vector2(-190, -130), "bottom-left");
  ExpectVec(Vector2(corners[2]), Vector2(170, 110), "top-right");
}

TEST_F(RectTransformTest, ChildrenFollowTheParentsRectangle) {
  RectTransform* parent = Parent();
  RectTransform* stretched = NewRect("Stretched", parent);
  stretched->SetAnchorMin(Vector2(0, 0));
  stretched->SetAnchorMax(Vector2(1, 1));
  stretched->SetSizeDelta(Vector2(-20, -20));
  RectTransform* corner = NewRect("Corner", stretched);
  corner->SetAnchorMin(Vector2(1, 1));
  corner->SetAnchorMax(Vector2(1, 1));
  corner->SetPivot(Vector2(1, 1));
  corner->SetSizeDelta(Vector2(30, 30));

  parent->SetSizeDelta(Vector2(800, 600));

  // Already moved for readers of the plain transform, before any rectangle is read.
  ExpectVec(Vector2(corner->Position()), Vector2(390, 290), "world position after the resize");
  ExpectRect(stretched->rect(), Rect(-390, -290, 780, 580));
  EXPECT_EQ(corner->anchoredPosition(), Vector2::Zero());
  // The corner child stays in the grandchild's top-right corner, in world space too.
  ExpectVec(Vector2(corner->GetWorldCorners()[2]), Vector2(390, 290), "top-right after the resize");
  ExpectVec(Vector2(corner->LocalPosition()), Vector2(390, 290), "local position after the resize");
}

// Each read leaves the rectangles synced, so a change from outside that a
// skipped sync would miss shows at the next read.
TEST_F(RectTransformTest, ReadsBetweenOutsideChangesSeeEachChange) {
  RectTransform* parent = Parent();
  RectTransform* other = NewRect("Other");
  other->SetSizeDelta(Vector2(100, 50));
  RectTransform* child = NewRect("Child", parent);
  child->SetAnchorMin(Vector2(0, 0));
  child->SetAnchorMax(Vector2(1, 1));
  child->SetSizeDelta(Vector2(-20, -20));
  ExpectRect(child->rect(), Rect(-190, -140, 380, 280));
  // The parent resized without moving: the child does not move either.
  parent->SetSizeDelta(Vector2(200, 100));
  ExpectRect(child->rect(), Rect(-90, -40, 180, 80));
  // Moved through the plain transform: the anchored position takes the move.
  child->SetLocalPosition(Vector3(5, 6, 0));
  ExpectVec(child->anchoredPosition(), Vector2(5, 6), "anchored position after the move");
  ExpectRect(child->rect(), Rect(-90, -40, 180, 80));
  // A parent of another size, keeping the anchored position.
  child->SetParent(other, false);
  ExpectRect(child->rect(), Rect(-40, -15, 80, 30));
  ExpectVec(child->anchoredPosition(), Vector2(5, 6), "anchored position after the new parent");
  // The parent moved through the plain transform: the child goes along.
  other->SetLocalPosition(Vector3(100, 0, 0));
  ExpectVec(Vector2(child->Position()), Vector2(105, 6), "world position after the parent moved");
  ExpectVec(other->anchoredPosition(), Vector2(100, 0), "the parent's anchored position");
  ExpectRect(child->rect(), Rect(-40, -15, 80, 30));
}

TEST_F(RectTransformTest, WorldCornersFollowScaleAndPosition) {
  RectTransform* parent = Parent();
  parent->SetLocalScale(Vector3(2, 2, 1));
  parent->SetAnchoredPosition(Vector2(100, 50));  // no RectTransform above: the local position itself
  RectTransform* rt = NewRect("Child", parent, Vector2(100, 40), Vector2(10, 0));
  const auto c = rt->GetWorldCorners();
  ExpectVec(Vector2(c[0]), Vector2(100 + 2 * (10 - 50), 50 + 2 * -20), "bottom-left");
  ExpectVec(Vector2(c[1]), Vector2(100 + 2 * (10 - 50), 50 + 2 * 20), "top-left");
  ExpectVec(Vector2(c[2]), Vector2(100 + 2 * (10 + 50), 50 + 2 * 20), "top-right");
  ExpectVec(Vector2(c[3]), Vector2(100 + 2 * (10 + 50), 50 + 2 * -20), "bottom-right");
}

// The kept world plane is, after every kind of change, exactly what the
// transform's world position and rotation give at that moment.
TEST_F(RectTransformTest, TheKeptWorldPlaneFollowsEveryChange) {
  RectTransform* root = Parent();
  RectTransform* parent = NewRect("Mid", root, Vector2(200, 200), Vector2(10, 20));
  RectTransform* other = NewRect("Other", nullptr, Vector2(50, 50), Vector2(-300, 40));
  RectTransform* rt = NewRect("Child", parent, Vector2(40, 30), Vector2(5, -5));
  const auto fresh = [rt] {
    const engine::Quaternion q = rt->Rotation();
    return RectTransform::WorldPlane{rt->Position(), q * Vector3::Back(), q * Vector3::Forward()};
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool moves;  // false: the world place is kept
  };
  const std::vector<Change> changes = {
      {"own anchored position", [&] { rt->SetAnchoredPosition(Vector2(-30, 12)); }, true},
      {"own rotation", [&] { rt->SetLocalRotation(engine::Quaternion::Euler(0, 30, 0)); }, true},
      {"parent rotation", [&] { parent->SetLocalRotation(engine::Quaternion::Euler(20, 0, 45)); }, true},
      {"root position", [&] { root->SetLocalPosition(Vector3(7, -3, 11)); }, true},
      {"root rotation", [&] { root->SetRotation(engine::Quaternion::Euler(0, 0, -60)); }, true},
      {"parent's rectangle", [&] { parent->SetPivot(Vector2(0, 1)); }, true},
      {"root's rectangle", [&] { root->SetPivot(Vector2(1, 0)); }, true},
      {"new parent, world kept", [&] { rt->SetParent(other, true); }, false},
      {"new parent, anchored kept", [&] { rt->SetParent(parent, false); }, true},
      {"plain transform move", [&] { static_cast<engine::Transform*>(rt)->SetLocalPosition(Vector3(1, 2, 3)); }, true},
      {"no parent, world kept", [&] { rt->SetParent(nullptr, true); }, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const RectTransform::WorldPlane before = rt->worldPlane();
    change.apply();
    const RectTransform::WorldPlane& kept = rt->worldPlane();
    const RectTransform::WorldPlane want = fresh();
    ExpectSameBits(kept.position, want.position, "position");
    ExpectSameBits(kept.normal, want.normal, "normal");
    ExpectSameBits(kept.facing, want.facing, "facing");
    if (change.moves) {
      EXPECT_FALSE(kept.position == before.position && kept.normal == before.normal);
    }
  }
}

TEST_F(RectTransformTest, ReparentingKeepsTheAnchoredPositionOrTheWorldPosition) {
  RectTransform* a = Parent();
  RectTransform* b = NewRect("B");
  b->SetPivot(Vector2(0, 0));
  b->SetSizeDelta(Vector2(200, 100));  // rectangle (0, 0) to (200, 100)
  b->SetAnchoredPosition(Vector2(1000, 0));

  RectTransform* kept = NewRect("Kept", a, Vector2(10, 10), Vector2(5, 5));
  kept->SetParent(b, false);
  ExpectVec(kept->anchoredPosition(), Vector2(5, 5), "anchored position kept");
  ExpectVec(Vector2(kept->LocalPosition()), Vector2(105, 55), "placed against the new parent's anchors");

  RectTransform* stays = NewRect("Stays", a, Vector2(10, 10), Vector2(5, 5));
  const Vector3 world = stays->Position();
  stays->SetParent(b, true);
  EXPECT_EQ(stays->Position(), world);
  ExpectVec(stays->anchoredPosition(), Vector2(5 - 1000 - 100, 5 - 50), "anchored position from the world place");
}

TEST_F(RectTransformTest, APositionSetThroughTheTransformBecomesTheAnchoredPosition) {
  RectTransform* rt = NewRect("Child", Parent());
  rt->SetAnchorMin(Vector2(0, 0));
  rt->SetAnchorMax(Vector2(0, 0));
  engine::Transform* plain = rt;
  plain->SetLocalPosition(Vector3(-150, -100, 7));
  ExpectVec(rt->anchoredPosition(), Vector2(50, 50), "anchored position");
  EXPECT_FLOAT_EQ(rt->anchoredPosition3D().z, 7.0f);
}

TEST_F(RectTransformTest, EdgeAndAxisHelpers) {
  RectTransform* rt = NewRect("Child", Parent());
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 60);
  // Top edge 10 below the parent's top (150), left edge 20 right of its left (-200).
  const auto c = rt->GetWorldCorners();
  ExpectVec(Vector2(c[1]), Vector2(-180, 140), "top-left");
  ExpectVec(Vector2(c[3]), Vector2(-120, 100), "bottom-right");

  RectTransform* stretched = NewRect("Stretched", Parent());
  stretched->SetAnchorMin(Vector2(0, 0));
  stretched->SetAnchorMax(Vector2(1, 0));
  stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 250);
  EXPECT_FLOAT_EQ(stretched->rect().width, 250.0f);
  EXPECT_FLOAT_EQ(stretched->sizeDelta().x, -150.0f);
}

}  // namespace
