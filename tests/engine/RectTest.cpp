// Rect and RectInt: edge setters, containment and overlap rules, normalised
// coordinates.
#include "engine/Rect.h"

#include <gtest/gtest.h>

#include "engine/MathTestUtil.h"

namespace engine {
namespace {

using engine::testing::Near;

TEST(RectTest, EdgeSettersKeepTheOppositeEdge) {
  Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.XMax(), 40.0f);
  EXPECT_EQ(r.YMax(), 60.0f);
  r.SetXMin(0);
  EXPECT_EQ(r, Rect(0, 20, 40, 40));
  r.SetXMax(50);
  EXPECT_EQ(r, Rect(0, 20, 50, 40));
  r.SetYMin(30);
  EXPECT_EQ(r, Rect(0, 30, 50, 30));
  r.SetYMax(10);  // below yMin: the height goes negative
  EXPECT_EQ(r, Rect(0, 30, 50, -20));
  r.SetMin({5, 5});
  r.SetMax({15, 25});
  EXPECT_EQ(r, Rect::MinMaxRect(5, 5, 15, 25));
  EXPECT_TRUE(Near(r.Center(), {10, 15}));
  r.SetCenter({0, 0});
  EXPECT_EQ(r, Rect(-5, -10, 10, 20));
  EXPECT_TRUE(Near(r.Size(), {10, 20}));
  EXPECT_TRUE(Near(r.Position(), {-5, -10}));
  EXPECT_NE(r, Rect(-5, -10, 10, 20.0001f));  // equality is exact
}

TEST(RectTest, ContainsIncludesMinEdgesOnly) {
  const Rect r(0, 0, 10, 5);
  struct Case {
    Vector2 p;
    bool inside;
  };
  const Case cases[] = {{{0, 0}, true},      {{5, 2}, true},    {{10, 2}, false}, {{5, 5}, false},
                        {{9.999f, 4.999f}, true}, {{-0.001f, 2}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p.ToString());
    EXPECT_EQ(r.Contains(c.p), c.inside);
    EXPECT_EQ(r.Contains(Vector3(c.p.x, c.p.y, 99.0f)), c.inside);  // z ignored
  }
  // A rectangle with negative size contains nothing unless inverse is allowed;
  // then its max edges (the smaller values) are the exclusive ones.
  const Rect inverted(10, 5, -10, -5);
  EXPECT_FALSE(inverted.Contains(Vector2(5, 2)));
  EXPECT_TRUE(inverted.Contains(Vector3(5, 2, 0), true));
  EXPECT_TRUE(inverted.Contains(Vector3(10, 5, 0), true));
  EXPECT_FALSE(inverted.Contains(Vector3(0, 0, 0), true));
}

TEST(RectTest, OverlapsIsOpen) {
  const Rect a(0, 0, 10, 10);
  EXPECT_TRUE(a.Overlaps(Rect(5, 5, 10, 10)));
  EXPECT_FALSE(a.Overlaps(Rect(10, 0, 5, 5)));  // touching edges
  EXPECT_FALSE(a.Overlaps(Rect(20, 20, 1, 1)));
  EXPECT_TRUE(a.Overlaps(Rect(2, 2, 1, 1)));  // fully inside
  const Rect inverted(12, 12, -4, -4);         // covers 8..12
  EXPECT_FALSE(a.Overlaps(inverted));          // compared edge by edge as stored
  EXPECT_TRUE(a.Overlaps(inverted, true));
  EXPECT_TRUE(inverted.Overlaps(a, true));
}

TEST(RectTest, NormalizedCoordinatesClamp) {
  const Rect r(10, 20, 100, 50);
  EXPECT_TRUE(Near(Rect::NormalizedToPoint(r, {0.5f, 0.2f}), {60, 30}));
  EXPECT_TRUE(Near(Rect::NormalizedToPoint(r, {2.0f, -1.0f}), {110, 20}));
  EXPECT_TRUE(Near(Rect::PointToNormalized(r, {60, 30}), {0.5f, 0.2f}));
  EXPECT_TRUE(Near(Rect::PointToNormalized(r, {0, 100}), {0, 1}));
  EXPECT_TRUE(Near(Rect::PointToNormalized(Rect(5, 5, 0, 0), {7, 7}), {0, 0}));  // empty rect
}

TEST(RectTest, RectIntUsesTrueMinAndMax) {
  const RectInt r(10, 10, -4, 6);
  EXPECT_EQ(r.XMin(), 6);
  EXPECT_EQ(r.XMax(), 10);
  EXPECT_EQ(r.YMin(), 10);
  EXPECT_EQ(r.YMax(), 16);
  EXPECT_TRUE(r.Contains({6, 10}));
  EXPECT_FALSE(r.Contains({10, 10}));
  EXPECT_TRUE(Near(r.Center(), {8, 13}));
  EXPECT_TRUE(r.Overlaps(RectInt(9, 15, 5, 5)));
  EXPECT_FALSE(r.Overlaps(RectInt(10, 10, 5, 5)));
  RectInt s;
  s.SetMinMax({1, 2}, {4, 8});
  EXPECT_EQ(s, RectInt(1, 2, 3, 6));
  s.SetXMin(0);
  EXPECT_EQ(s, RectInt(0, 2, 4, 6));
}

}  // namespace
}  // namespace engine
