// Bounds (growth, containment, distance, ray test) and the Ray/Plane pair.
#include "engine/Bounds.h"

#include <gtest/gtest.h>

#include "engine/MathTestUtil.h"
#include "engine/Ray.h"

namespace engine {
namespace {

using engine::testing::Near;

TEST(BoundsTest, CenterSizeMinMax) {
  Bounds b({1, 2, 3}, {4, 6, 8});
  EXPECT_TRUE(Near(b.extents, {2, 3, 4}));
  EXPECT_TRUE(Near(b.Min(), {-1, -1, -1}));
  EXPECT_TRUE(Near(b.Max(), {3, 5, 7}));
  EXPECT_TRUE(Near(b.Size(), {4, 6, 8}));
  b.SetMinMax({0, 0, 0}, {2, 4, 6});
  EXPECT_TRUE(Near(b.center, {1, 2, 3}));
  EXPECT_TRUE(Near(b.extents, {1, 2, 3}));
  b.SetMin({-2, 0, 0});
  EXPECT_TRUE(Near(b.Max(), {2, 4, 6}));
  EXPECT_TRUE(Near(b.center, {0, 2, 3}));
  EXPECT_TRUE(b == Bounds({0, 2, 3}, {4, 4, 6}));
}

TEST(BoundsTest, EncapsulateAndExpand) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  b.Encapsulate(Vector3(3, 0, -0.5f));  // inside on z: z unchanged
  EXPECT_TRUE(Near(b.Min(), {-1, -1, -1}));
  EXPECT_TRUE(Near(b.Max(), {3, 1, 1}));
  b.Encapsulate(Bounds({0, 10, 0}, {1, 1, 1}));
  EXPECT_TRUE(Near(b.Max(), {3, 10.5f, 1}));
  b.Expand(2.0f);  // the size grows by 2, each side by 1
  EXPECT_TRUE(Near(b.Min(), {-2, -2, -2}));
  EXPECT_TRUE(Near(b.Max(), {4, 11.5f, 2}));
  b.Expand(Vector3(0, 0, 4));
  EXPECT_TRUE(Near(b.Size(), {6, 13.5f, 8}));
}

TEST(BoundsTest, ContainsAndIntersectsIncludeTheFaces) {
  const Bounds b({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(b.Contains({1, 1, 1}));
  EXPECT_TRUE(b.Contains({0, 0, 0}));
  EXPECT_FALSE(b.Contains({1.001f, 0, 0}));
  EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching
  EXPECT_FALSE(b.Intersects(Bounds({2.01f, 0, 0}, {2, 2, 2})));
  EXPECT_TRUE(b.Intersects(Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f})));
}

TEST(BoundsTest, DistanceAndClosestPoint) {
  const Bounds b({0, 0, 0}, {2, 2, 2});
  EXPECT_EQ(b.SqrDistance({0.5f, 0.5f, 0.5f}), 0.0f);
  EXPECT_FLOAT_EQ(b.SqrDistance({3, 0, 0}), 4.0f);
  EXPECT_FLOAT_EQ(b.SqrDistance({2, -3, 4}), 1.0f + 4.0f + 9.0f);
  EXPECT_TRUE(Near(b.ClosestPoint({0.5f, -0.25f, 0}), {0.5f, -0.25f, 0}));  // inside: unchanged
  EXPECT_TRUE(Near(b.ClosestPoint({2, -3, 0.5f}), {1, -1, 0.5f}));
}

TEST(BoundsTest, IntersectRay) {
  const Bounds b({0, 0, 0}, {2, 2, 2});
  struct Case {
    Vector3 origin, direction;
    bool hit;
    float distance;
  };
  const Case cases[] = {
      {{-5, 0, 0}, {1, 0, 0}, true, 4.0f},
      {{-5, 0.5f, 0.5f}, {1, 0, 0}, true, 4.0f},    // parallel to y and z slabs, inside them
      {{-5, 2, 0}, {1, 0, 0}, false, 0.0f},          // parallel and outside a slab
      {{-5, 0, 0}, {-1, 0, 0}, false, 0.0f},         // pointing away
      {{0, 0, 0}, {0, 0, 1}, true, -1.0f},           // from inside: entry is behind
      {{-3, -3, 0}, {1, 1, 0}, true, 2.8284271f},    // through the edge region, diagonal
      {{-3, -2.5f, 0}, {1, 0.1f, 0}, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin.ToString() + " " + c.direction.ToString());
    float distance = 123.0f;
    EXPECT_EQ(b.IntersectRay(Ray(c.origin, c.direction), distance), c.hit);
    EXPECT_EQ(b.IntersectRay(Ray(c.origin, c.direction)), c.hit);
    if (c.hit) {
      EXPECT_NEAR(distance, c.distance, 1e-5f);
    }
  }
}

TEST(PlaneTest, DistanceSideAndRaycast) {
  const Plane ground(Vector3::Up() * 5.0f, Vector3(0, 2, 0));  // y = 2, normal normalised
  EXPECT_TRUE(Near(ground.normal, Vector3::Up()));
  EXPECT_FLOAT_EQ(ground.distance, -2.0f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({7, 5, -1}), 3.0f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({0, 0, 0}), -2.0f);
  EXPECT_TRUE(ground.GetSide({0, 3, 0}));
  EXPECT_FALSE(ground.GetSide({0, 2, 0}));
  EXPECT_TRUE(ground.SameSide({0, 0, 0}, {0, 2, 0}));
  EXPECT_FALSE(ground.SameSide({0, 0, 0}, {0, 3, 0}));
  EXPECT_TRUE(Near(ground.ClosestPointOnPlane({4, 9, 4}), {4, 2, 4}));
  EXPECT_FLOAT_EQ(ground.Flipped().GetDistanceToPoint({7, 5, -1}), -3.0f);

  float enter = 0.0f;
  EXPECT_TRUE(ground.Raycast(Ray({0, 10, 0}, {0, -2, 0}), enter));
  EXPECT_FLOAT_EQ(enter, 8.0f);
  EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, {0, 1, 0}), enter));  // plane behind
  EXPECT_FLOAT_EQ(enter, -8.0f);
  EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, {1, 0, 0}), enter));  // parallel
  EXPECT_EQ(enter, 0.0f);

  // Three points: the normal follows the left-hand rule a -> b -> c.
  const Plane p3({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  EXPECT_TRUE(Near(p3.normal, Vector3::Up()));
  EXPECT_FLOAT_EQ(Plane(Vector3::Up(), 3.0f).GetDistanceToPoint({0, 0, 0}), 3.0f);
  EXPECT_TRUE(Near(Ray({1, 1, 1}, {0, 0, 10}).GetPoint(2.0f), {1, 1, 3}));
}

}  // namespace
}  // namespace engine
