// Curves: flattening (closed curves, straight segments, capacities, the
// default curve against a fine arc length), the lookup by ratio with its
// cursor, the segment tables, and the curve asset's name table.
#include "worldmap/motion/BezierCurve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "worldmap/motion/BezierCurveConfig.h"
#include "worldmap/motion/BezierPath.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;

BezierCurve CurveOf(const std::vector<Vector3>& positions) {
  // A new curve already holds the four default points, so they are cleared first. Fields other
  // than Position keep their defaults.
  BezierCurve c;
  c.Points.clear();
  for (const Vector3& p : positions) {
    BezierCurve::Point point;
    point.Position = p;
    c.Points.push_back(point);
  }
  return c;
}

// The inner points stand at the thirds of the line, so the position moves evenly with the
// parameter: t = 0.5 lies at x = 1.5.
BezierCurve Straight() { return CurveOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}); }

// The distance from p to the segment's curve, sampled finely in double precision.
double DistanceToSegment(const BezierCurve& c, int s, const Vector3& p) {
  // The answer is the distance to the nearest of 20001 samples, so it is never smaller than the
  // true distance to the curve and cannot hide a stray point. The polynomial is written out here
  // so that the check does not depend on EvaluateCurve.
  BezierCurve::Point p0, p1, p2, p3;
  c.GetPointInSegment(s, p0, p1, p2, p3);
  double best = 1e30;
  for (int i = 0; i <= 20000; ++i) {
    const double t = i / 20000.0, u = 1 - t;
    const auto at = [&](float a, float b, float cc, float d) {
      return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * cc + t * t * t * d;
    };
    const double dx = at(p0.Position.x, p1.Position.x, p2.Position.x, p3.Position.x) - p.x;
    const double dy = at(p0.Position.y, p1.Position.y, p2.Position.y, p3.Position.y) - p.y;
    const double dz = at(p0.Position.z, p1.Position.z, p2.Position.z, p3.Position.z) - p.z;
    best = std::min(best, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  return best;
}

TEST(BezierCurveTest, TheDefaultCurveLiesOnItsSegmentAndMeasuresItsArc) {
  BezierCurve c;
  ASSERT_EQ(c.PointCount(), 4);
  EXPECT_EQ(c.Points[2].Position, Vector3(3, 0, -0.5f));
  EXPECT_EQ(c.Mode, BezierCurve::ControlMode::Automatic);
  EXPECT_FLOAT_EQ(c.AutoControlLength, 0.3f);
  EXPECT_EQ(c.Points[1].State, -1);
  EXPECT_EQ(c.Points[1].Scale, Vector3(1, 1, 1));
  c.Refresh();
  const auto& points = c.CurvePoints();
  // The default curve bends, so it needs at least one point between its ends; two points are kept
  // for a straight segment.
  ASSERT_GE(points.size(), 3u);
  // Refresh leaves the stored count equal to the size of the table it built.
  EXPECT_EQ(c.CurvePointCount, static_cast<int>(points.size()));
  for (const auto& p : points) EXPECT_LT(DistanceToSegment(c, 0, p.Position), 1e-4) << p.Position.ToString();
  EXPECT_EQ(points.front().Position, Vector3(0, 0, 0));
  EXPECT_EQ(points.back().Position, Vector3(4, 0, 0));
  EXPECT_FLOAT_EQ(points.back().Ratio, 1.0f);
  EXPECT_FLOAT_EQ(points.front().Ratio, 0.0f);
  for (size_t i = 1; i < points.size(); ++i) EXPECT_GE(points[i].Ratio, points[i - 1].Ratio);

  // Measures the same curve independently, from the default control points (0, 0), (1, 0.5), (3,
  // -0.5) and (4, 0) in x and z. The terms of the first point vanish because it is the origin, and
  // y is left out because it stays 0.
  double arc = 0;
  double px = 0, pz = 0;
  for (int i = 1; i <= 200000; ++i) {
    const double t = i / 200000.0, u = 1 - t;
    const double x = 3 * u * u * t * 1 + 3 * u * t * t * 3 + t * t * t * 4;
    const double z = 3 * u * u * t * 0.5 + 3 * u * t * t * -0.5;
    arc += std::hypot(x - px, z - pz);
    px = x;
    pz = z;
  }
  // Flattening may shorten the curve by at most one percent.
  EXPECT_NEAR(c.Length(), arc, arc * 0.01);
  EXPECT_LE(c.Length(), arc);  // chords are never longer than the arc
}

TEST(BezierCurveTest, AClosedCurveEndsOnControlPointZero) {
  BezierCurve c = CurveOf({{0, 0, 0}, {2, 0, 0}, {4, 0, 2}, {4, 0, 4}, {2, 0, 6}, {0, 0, 4}});
  // An open curve has 3n + 1 points, a closed one 3n. Six points therefore make two segments, and
  // the second runs over points 3, 4 and 5 and back to 0.
  ASSERT_EQ(c.SegmentCount(), 2);
  EXPECT_EQ(c.LoopIndex(6), 0);
  EXPECT_EQ(c.LoopIndex(-1), 5);
  c.Refresh();
  EXPECT_EQ(c.CurvePoints().back().Position, Vector3(0, 0, 0));
  // The closing point carries the anchor that starts its segment, 3, although it lies on point 0.
  EXPECT_EQ(c.CurvePoints().back().AnchorIndex, 3);
  EXPECT_FLOAT_EQ(c.CurvePoints().back().Ratio, 1.0f);
}

TEST(BezierCurveTest, AStraightSegmentHasJustItsTwoEnds) {
  BezierCurve c = Straight();
  c.Refresh();
  ASSERT_EQ(c.CurvePoints().size(), 2u);
  EXPECT_EQ(c.CurvePoints()[0].Position, Vector3(0, 0, 0));
  EXPECT_EQ(c.CurvePoints()[1].Position, Vector3(3, 0, 0));
  EXPECT_FLOAT_EQ(c.Length(), 3.0f);
  EXPECT_FLOAT_EQ(c.GetSegmentLength(0), 3.0f);
  int begin = 0, end = 0;
  EXPECT_TRUE(c.GetSegmentRange(0, begin, end));
  EXPECT_EQ(begin, 0);
  // The end of a range is exclusive: the two points of the segment are 0 and 1.
  EXPECT_EQ(end, 2);
}

TEST(BezierCurveTest, EvaluationClampsAndTheHelpersFollowTheirFormulas) {
  const Vector3 a(0, 0, 0), b(1, 0, 0), c(3, 0, -0.5f), d(4, 0, 0);
  EXPECT_EQ(BezierCurve::EvaluateCurve(a, b, c, d, -1.0f), a);
  EXPECT_EQ(BezierCurve::EvaluateCurve(a, b, c, d, 2.0f), d);
  // With weights 1, 3, 3 and 1 over 8, this is (2 + 6 + 18 + 6) / 8 = 4.
  EXPECT_FLOAT_EQ(BezierCurve::EvaluateCurve(2.0f, 2.0f, 6.0f, 6.0f, 0.5f), 4.0f);
  // The estimate is the chord plus half the control polygon: the chord is 3 and the polygon 1 + 3
  // + 1 = 5, giving 5.5.
  EXPECT_FLOAT_EQ(BezierCurve::EstimateCurveLength(a, {0, 0, 1}, {3, 0, 1}, {3, 0, 0}), 3.0f + 5.0f / 2.0f);
  // The angle is measured at the middle argument, between the directions to the other two.
  EXPECT_NEAR(BezierCurve::MinAngle({1, 0, 0}, {0, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
  EXPECT_NEAR(BezierCurve::MinAngle({1, 0, 0}, {0, 0, 0}, {-1, 0, 0}), 180.0f, 1e-3f);
  // An arm of no length has no direction; the result is 0 instead of NaN.
  EXPECT_EQ(BezierCurve::MinAngle({0, 0, 0}, {0, 0, 0}, {1, 0, 0}), 0.0f);
  std::vector<int> v{1, 2, 3};
  // Resizing keeps the leading values, fills new places with default values and cuts off the rest
  // when shrinking.
  BezierCurve::AllocCurvePoints(v, 5);
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 0, 0}));
  BezierCurve::AllocCurvePoints(v, 2);
  EXPECT_EQ(v, (std::vector<int>{1, 2}));
}

TEST(BezierCurveTest, SegmentTablesAnswerOutsideTheSegmentsWithNothing) {
  BezierCurve c;
  c.Refresh();
  EXPECT_EQ(c.GetSegmentLength(-1), 0.0f);
  // The segment count is the first index past the last segment, so this tests the upper edge.
  EXPECT_EQ(c.GetSegmentLength(c.SegmentCount()), 0.0f);
  // The 7s are there to be overwritten: a failed lookup still sets both outputs to -1, and a
  // caller must not expect its old values to remain.
  int begin = 7, end = 7;
  EXPECT_FALSE(c.GetSegmentRange(-1, begin, end));
  EXPECT_EQ(begin, -1);
  EXPECT_EQ(end, -1);
  BezierCurve::Point p0, p1, p2, p3;
  c.GetPointInSegment(5, p0, p1, p2, p3);  // clamped to the last segment
  EXPECT_EQ(p3.Position, Vector3(4, 0, 0));
}

TEST(BezierCurveTest, TheStoredCapacityNeverChangesTheResult) {
  BezierCurve reference = CurveOf({{0, 0, 0}, {1, 0, 2}, {3, 0, -2}, {4, 0, 0}, {5, 0, 2}, {7, 0, -2}, {8, 0, 0}});
  reference.Refresh();
  const auto expected = reference.CurvePoints();
  ASSERT_GT(expected.size(), 8u) << "enough points to double a small table more than once";
  // The list runs from no room, through sizes that are too small, to the exact size and far more
  // than needed. The stored count is only a starting capacity, so each has to give the same table.
  for (int capacity : {0, 1, 3, 4, 5, 1000, static_cast<int>(expected.size())}) {
    BezierCurve c = CurveOf({{0, 0, 0}, {1, 0, 2}, {3, 0, -2}, {4, 0, 0}, {5, 0, 2}, {7, 0, -2}, {8, 0, 0}});
    c.CurvePointCount = capacity;
    c.Refresh();
    EXPECT_EQ(c.CurvePointCount, static_cast<int>(expected.size())) << capacity;
    ASSERT_EQ(c.CurvePoints().size(), expected.size()) << capacity;
    for (size_t i = 0; i < expected.size(); ++i) {
      // Positions are compared exactly, because growing the table must move the points without
      // recomputing them differently.
      EXPECT_EQ(c.CurvePoints()[i].Position, expected[i].Position) << capacity << " " << i;
      EXPECT_EQ(c.CurvePoints()[i].AnchorIndex, expected[i].AnchorIndex);
      EXPECT_FLOAT_EQ(c.CurvePoints()[i].Ratio, expected[i].Ratio);
    }
  }
}

TEST(BezierCurveTest, AnchorsCarryAngleAndSpeedIntoTheirSegment) {
  // Seven points make two segments with anchors at 0, 3 and 6. Anchor 6 keeps the default speed 1
  // and angle 0.
  BezierCurve c = CurveOf({{0, 0, 0}, {1, 0, 2}, {3, 0, -2}, {4, 0, 0}, {5, 0, 2}, {7, 0, -2}, {8, 0, 0}});
  c.Points[0].Speed = 2.0f;
  c.Points[3].Speed = 0.5f;
  c.Points[3].Angle = 30.0f;
  c.Refresh();
  const auto& points = c.CurvePoints();
  EXPECT_FLOAT_EQ(points.front().Speed, 2.0f);
  for (const auto& p : points) {
    // The last point belongs to the segment begun by anchor 3, so index 6 never appears.
    EXPECT_TRUE(p.AnchorIndex == 0 || p.AnchorIndex == 3);
    if (p.AnchorIndex == 0) {
      // Within the first segment the angle goes from 0 to 30 and the speed from 2 to 0.5, so these
      // are the limits at its far anchor.
      EXPECT_LE(p.Angle, 30.0f);
      EXPECT_GE(p.Speed, 0.5f);
    }
  }
  // The end takes its values from anchor 6, not from the 0.5 and 30 of the anchor that starts its
  // segment.
  EXPECT_FLOAT_EQ(points.back().Speed, 1.0f);
  EXPECT_FLOAT_EQ(points.back().Angle, 0.0f);
}

TEST(BezierCurveTest, RatioLookupsInterpolateAndRestartWhenTheRatioGoesBack) {
  BezierCurve two = Straight();
  int cursor = 0;
  const auto mid = two.GetCurvePointRatio(cursor, 0.5f);  // refreshes on demand
  EXPECT_EQ(mid.Position, Vector3(1.5f, 0, 0));
  EXPECT_EQ(mid.AnchorIndex, 0);
  // An interpolated point does not report the ratio asked for; its Ratio stays 0, so a caller has
  // to keep the ratio itself.
  EXPECT_EQ(mid.Ratio, 0.0f);
  // Ratios outside 0 to 1 are clamped to the ends of the curve.
  EXPECT_EQ(two.GetCurvePointRatio(cursor, 1.5f).Position, Vector3(3, 0, 0));
  EXPECT_EQ(two.GetCurvePointRatio(cursor, -1.0f).Position, Vector3(0, 0, 0));

  BezierCurve c;
  c.Refresh();
  int forward = 0;
  (void)c.GetCurvePointRatio(forward, 0.9f);
  // The cursor remembers where the last search stopped, which lets rising ratios go on from there.
  EXPECT_GT(forward, 0);
  const int kept = forward;
  (void)c.GetCurvePointRatio(forward, 1.0f);
  (void)c.GetCurvePointRatio(forward, 0.0f);
  EXPECT_EQ(forward, kept) << "the ends leave the cursor";
  // 0.3 lies behind the place the cursor reached for 0.9, so the search has to begin again. Point
  // and cursor must then match those of a lookup with a fresh cursor.
  const auto back = c.GetCurvePointRatio(forward, 0.3f);
  int fresh = 0;
  const auto expected = c.GetCurvePointRatio(fresh, 0.3f);
  EXPECT_EQ(back.Position, expected.Position);
  EXPECT_EQ(forward, fresh);
  int wild = 1000;
  EXPECT_EQ(c.GetCurvePointRatio(wild, 0.3f).Position, expected.Position) << "a cursor past the table restarts";
}

TEST(BezierCurveTest, ACurveOfNoLengthHasRatioZeroButAtItsEnd) {
  // With all points in one place the total length is 0, and dividing a distance by it would give
  // NaN. The table therefore holds 0 for each point and 1 for the last.
  BezierCurve c = CurveOf({{1, 0, 1}, {1, 0, 1}, {1, 0, 1}, {1, 0, 1}});
  c.Refresh();
  EXPECT_EQ(c.Length(), 0.0f);
  ASSERT_FALSE(c.CurvePoints().empty());
  EXPECT_EQ(c.CurvePoints().back().Ratio, 1.0f);
  for (size_t i = 0; i + 1 < c.CurvePoints().size(); ++i) EXPECT_EQ(c.CurvePoints()[i].Ratio, 0.0f);
  int cursor = 0;
  const auto p = c.GetCurvePointRatio(cursor, 0.5f);
  EXPECT_EQ(p.Position, Vector3(1, 0, 1));
  // The points around the ratio coincide, so the interpolation must also manage without dividing
  // by their distance.
  EXPECT_FALSE(std::isnan(p.Position.x));
}

class BezierCurveConfigTest : public testing_support::CoreTest {};

TEST_F(BezierCurveConfigTest, APathComponentFlattensItsCurveAtCreation) {
  auto* path = engine::GameObject::Create("path")->AddComponent<BezierPath>();
  // The test never calls Refresh, so the table must come from creating the component.
  EXPECT_TRUE(path->Curve.IsFlattened());
  EXPECT_EQ(path->Curve.CurvePoints().back().Position, Vector3(4, 0, 0));
  EXPECT_EQ(path->color.r, 1.0f);
  EXPECT_EQ(path->color.g, 0.0f);
  auto* category = engine::GameObject::Create("category")->AddComponent<BezierCategory>();
  EXPECT_EQ(category->SavePath, "Assets/Data/scene/world/config/bezier_path.asset");
}

TEST_F(BezierCurveConfigTest, TheNameTableIsBuiltAtTheFirstLookupAndDroppedByAnEdit) {
  // The data covers three cases at once: a name used twice, a record without a curve, and an empty
  // subcurve.
  const auto data = engine::Json::parse(R"({"curves": [
    {"name": "a", "curve": {"CurvePointCount": 2, "Points": [
      {"Position": [0, 0, 0]}, {"Position": [1, 0, 0]}, {"Position": [2, 0, 0]},
      {"Position": [3, 0, 0], "Speed": 0.5, "IsScaling": true, "Scale": [2, 2, 2], "CueName": "drum"}]},
     "subCurves": [{}], "CenterPosition": [1, 2, 3]},
    {"name": "a", "curve": {"Points": []}},
    {"name": "b"}]})");
  BezierCurveConfig* config = BezierCurveConfig::FromJson("curves", data);
  ASSERT_EQ(config->curves.size(), 3u);
  // Reading the JSON does not flatten anything; the first lookup does, for the main curve and its
  // subcurves.
  EXPECT_FALSE(config->curves[0]->curve.IsFlattened());
  std::shared_ptr<BezierCurveConfig::CurveInfo> info;
  ASSERT_TRUE(config->FindCurve("a", info));
  EXPECT_EQ(info, config->curves[0]) << "the first of two names";
  // The repeated name is reported once, and the later entry does not replace the first.
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
  EXPECT_TRUE(info->curve.IsFlattened());
  ASSERT_EQ(info->subCurves.size(), 1u);
  EXPECT_TRUE(info->subCurves[0].IsFlattened());
  EXPECT_EQ(info->subCurves[0].PointCount(), 4) << "an empty curve record keeps the default curve";
  EXPECT_EQ(info->CenterPosition, Vector3(1, 2, 3));
  EXPECT_EQ(info->curve.GetPoint(3).CueName, "drum");
  EXPECT_TRUE(info->curve.GetPoint(3).IsScaling);
  EXPECT_EQ(info->curve.CurvePointCount, 2);
  EXPECT_FALSE(config->FindCurve("c", info));

  auto added = std::make_shared<BezierCurveConfig::CurveInfo>();
  added->name = "c";
  config->curves.push_back(added);
  EXPECT_FALSE(config->FindCurve("c", info)) << "the table stays until the asset is edited";
  // OnValidate drops the name table, and the next lookup builds it again with the added entry.
  // Code that changes curves directly has to call it, or lookups keep answering from the old
  // table.
  config->OnValidate();
  ASSERT_TRUE(config->FindCurve("c", info));
  EXPECT_EQ(info, added);
  // The pointer leads to the curve inside the entry, not to a copy, so edits through it reach the
  // asset.
  EXPECT_EQ(config->FindMainCurve("c").get(), &added->curve);
}

TEST_F(BezierCurveConfigTest, EveryReaderOfALoadedDataAssetSharesOneConfig) {
  auto* asset = engine::Asset::Create<engine::DataAsset>("bezier_path", engine::Json::parse(R"({"curves": [{"name": "x"}]})"));
  BezierCurveConfig* first = BezierCurveConfig::FromDataAsset(asset);
  ASSERT_NE(first, nullptr);
  // The reference is taken while the config lives, so that it can later tell that the config has
  // gone; the raw pointer could not.
  const engine::Ref<BezierCurveConfig> firstRef(first);
  EXPECT_EQ(BezierCurveConfig::FromDataAsset(asset), first);
  EXPECT_EQ(BezierCurveConfig::FromDataAsset(nullptr), nullptr);
  std::shared_ptr<BezierCurve> kept = first->FindMainCurve("x");
  engine::Object::DestroyImmediate(asset);
  auto* other = engine::Asset::Create<engine::DataAsset>("other", engine::Json::parse(R"({"curves": []})"));
  // The lookup for another asset comes before the check on the first view, so the view has to be
  // gone by the time a further asset is read.
  EXPECT_NE(BezierCurveConfig::FromDataAsset(other), nullptr);
  EXPECT_EQ(firstRef.Get(), nullptr) << "the view of a gone asset goes with it";
  // The shared pointer taken earlier keeps the curve alive after its config has been destroyed.
  EXPECT_TRUE(kept->IsFlattened()) << "a curve someone took stays theirs";
}

}  // namespace
