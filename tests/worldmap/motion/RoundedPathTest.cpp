// Rounded paths: corners and arc steps, chaining lines (backwards too), the
// ribbon mesh exactly, recolouring, positions on a line with their rounding
// zones, refused paths and the preview polylines.
#include "worldmap/motion/RoundedPath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

using Line = RoundedPathConfig::RoundedLine;

Line LineOf(int id, const std::vector<Vector3>& points, float width = 0.5f) {
  Line line;
  line.m_id = id;
  for (const Vector3& p : points) line.m_points.push_back({p, width, false});
  return line;
}

class RoundedPathTest : public testing_support::CoreTest {
 protected:
  RoundedPath* Make(std::vector<Line> lines) {
    auto* config = RoundedPathConfig::Create("lines");
    config->m_lines = std::move(lines);
    auto* path = engine::GameObject::Create("path")->AddComponent<RoundedPath>();
    path->m_config = config;
    return path;
  }
  static const engine::Mesh& MeshOf(const RoundedPath* p) { return *p->GetMesh(); }
};

TEST(RoundedPathGeometryTest, CornersAndArcSteps) {
  Vector3 v1, v2;
  // Straight through: no corner.
  EXPECT_EQ(RoundedPath::GetCenterDirAndTwoVector({-1, 0, 0}, {1, 0, 0}, 0.5f, v1, v2), Vector3::Zero());
  EXPECT_EQ(RoundedPath::GetNubByTwoVector(Vector3::Zero(), v1, v2, 10.0f), 0);
  // A right angle of width 1: the arc centre sits at (1, 0, 1) from the corner.
  const Vector3 dir = RoundedPath::GetCenterDirAndTwoVector({-2, 0, 0}, {0, 0, 3}, 1.0f, v1, v2);
  EXPECT_EQ(dir, Vector3(-1, 0, 1));
  EXPECT_EQ(v1, Vector3(0, 0, -1));
  EXPECT_EQ(v2, Vector3(1, 0, 0));
  EXPECT_EQ(RoundedPath::GetNubByTwoVector(dir, v1, v2, 50.0f), 2);
  // Edges meeting at 45 degrees turn by 135: 14 steps of 10.
  const float c = std::cos(engine::Mathf::PI / 4.0f);
  const Vector3 sharp = RoundedPath::GetCenterDirAndTwoVector({-1, 0, 0}, {-c, 0, c}, 0.5f, v1, v2);
  EXPECT_EQ(RoundedPath::GetNubByTwoVector(sharp, v1, v2, 10.0f), 14);
  EXPECT_EQ(RoundedPath::GetNormal({2, 0, 0}, Vector3::Up()), Vector3(0, 0, 1));
}

// A unit angle of 1e-7 degrees made 1.35e9 arc steps at a corner: building
// the ribbon never returned. Under the minimum a corner is not rounded, as
// with a unit angle of 0.
TEST_F(RoundedPathTest, AUnitAngleUnderTheMinimumRoundsNoCorner) {
  const float c = std::cos(engine::Mathf::PI / 4.0f);
  Vector3 v1, v2;
  const Vector3 sharp = RoundedPath::GetCenterDirAndTwoVector({-1, 0, 0}, {-c, 0, c}, 0.5f, v1, v2);
  const struct {
    float unitAngle;
    int steps;
  } cases[] = {{10.0f, 14}, {0.1f, 1350}, {0.09f, 0}, {1e-7f, 0}, {0.0f, 0}, {-5.0f, 0}, {std::nanf(""), 0}};
  for (const auto& k : cases) EXPECT_EQ(RoundedPath::GetNubByTwoVector(sharp, v1, v2, k.unitAngle), k.steps) << k.unitAngle;

  RoundedPath* p = Make({LineOf(1, {{0, 0, 0}, {10, 0, 0}, {10 - 5 * c, 0, 5 * c}})});
  p->m_unitAngle = 1e-7f;
  p->SetPath({1}, true, Color(1, 1, 1, 1), 1.0f, false);
  EXPECT_EQ(MeshOf(p).vertices().size(), 2u * 3) << "one cross-section at the corner";
  EXPECT_EQ(RoundedPath::GetLinePoints(LineOf(1, {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, 1.0f), 1e-7f).size(), 3u);
}

TEST_F(RoundedPathTest, AThreePointPathsRibbonIsExact) {
  RoundedPath* p = Make({LineOf(1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), LineOf(2, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}})});
  EXPECT_EQ(p->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh(), p->GetMesh());
  p->SetPath({1}, true, Color(1, 0, 0, 1), 3.0f, false);
  EXPECT_EQ(p->Points()[1].dir, Vector3::Zero()) << "collinear: no corner";
  const auto& m = MeshOf(p);
  const std::vector<Vector3> vertices = {{0, 0, -0.1f}, {0, 0, 0.1f}, {1, 0, -0.1f}, {1, 0, 0.1f}, {2, 0, -0.1f}, {2, 0, 0.1f}};
  ASSERT_EQ(m.vertices().size(), vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) EXPECT_EQ(m.vertices()[i], vertices[i]) << i;
  const std::vector<Vector2> uvs = {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}, {2, 0}};
  for (size_t i = 0; i < uvs.size(); ++i) EXPECT_EQ(m.uv()[i], uvs[i]) << i;
  EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}));
  ASSERT_EQ(m.colors().size(), 6u);
  EXPECT_EQ(m.colors()[5].r, 1.0f);
  EXPECT_EQ(m.colors()[5].a, 3.0f) << "alpha carries the speed";

  // A right turn too coarse to round (one step): one cross-section at the corner.
  p->m_unitAngle = 100.0f;
  p->SetPath({2}, true, Color(1, 1, 1, 1), 1.0f, false);
  const std::vector<Vector3> turned = {{0, 0, -0.1f}, {0, 0, 0.1f}, {1, 0, -0.1f}, {1, 0, 0.1f}, {1.1f, 0, 1}, {0.9f, 0, 1}};
  ASSERT_EQ(m.vertices().size(), turned.size());
  for (size_t i = 0; i < turned.size(); ++i) EXPECT_EQ(m.vertices()[i], turned[i]) << i;
  EXPECT_EQ(m.uv()[5], Vector2(2, 0));
}

TEST_F(RoundedPathTest, ASharpCornerIsRoundedInItsSteps) {
  const float c = std::cos(engine::Mathf::PI / 4.0f);
  RoundedPath* p = Make({LineOf(1, {{0, 0, 0}, {10, 0, 0}, {10 - 5 * c, 0, 5 * c}})});
  p->SetPath({1}, true, Color(1, 1, 1, 1), 1.0f, false);
  EXPECT_EQ(MeshOf(p).vertices().size(), 2u * (1 + 15 + 1)) << "15 cross-sections along the arc";
  EXPECT_EQ(MeshOf(p).triangles().size(), 6u * 16);
  // Every arc cross-section lies at the arc's radius from its centre.
  const auto& corner = p->Points()[1];
  const float radius = corner.v1.Magnitude();
  for (size_t i = 2; i < 32; i += 2) {
    const Vector3 centre = (MeshOf(p).vertices()[i] + MeshOf(p).vertices()[i + 1]) / 2.0f;
    EXPECT_NEAR(Vector3::Distance(centre, corner.pos + corner.dir), radius, 1e-4f) << i;
  }
}

TEST_F(RoundedPathTest, ALineAuthoredTheOtherWayIsWalkedBackwards) {
  RoundedPath* p = Make({LineOf(5, {{0, 0, 0}, {5, 0, 0}}), LineOf(6, {{5, 0, 5}, {5, 0, 0}}),
                         LineOf(7, {{5, 0, 5}, {9, 0, 5}})});
  p->SetPath({5, 6, 7}, true, Color(1, 1, 1, 1), 1.0f, false);
  ASSERT_EQ(p->Points().size(), 4u) << "no junction twice";
  EXPECT_EQ(p->Points()[2].pos, Vector3(5, 0, 5));
  EXPECT_EQ(p->Line(6)->ids, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(p->Line(7)->ids, (std::vector<int32_t>{2, 3}));
  EXPECT_FLOAT_EQ(p->Line(6)->length, 5.0f);
  EXPECT_NE(p->Points()[1].dir, Vector3::Zero()) << "junctions are rounded";
  EXPECT_EQ(p->Points()[3].dir, Vector3::Zero());
  EXPECT_EQ(p->Ids(), (std::vector<int32_t>{5, 6, 7}));

  // The first line backwards when asked.
  p->SetPath({6, 5}, false, Color(1, 1, 1, 1), 1.0f, false);
  EXPECT_EQ(p->Points().front().pos, Vector3(5, 0, 0));
  EXPECT_EQ(p->Points().back().pos, Vector3(0, 0, 0));
}

TEST_F(RoundedPathTest, ColourAndSpeedRecolourWithoutTouchingEachOther) {
  RoundedPath* p = Make({LineOf(1, {{0, 0, 0}, {1, 0, 0}, {1, 0, 2}})});
  p->SetPath({1}, true, Color(0, 0, 1, 1), 2.0f, false);
  const auto vertices = MeshOf(p).vertices();
  p->SetSpeed(4.0f);
  p->SetColor(Color(0, 1, 0, 0.25f));
  for (const Color& c : MeshOf(p).colors()) {
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 4.0f);
  }
  EXPECT_EQ(MeshOf(p).colors().size(), vertices.size());
  EXPECT_EQ(MeshOf(p).vertices().size(), vertices.size()) << "only the colours change";
}

TEST_F(RoundedPathTest, PositionsOnALineRoundTheirCornersAndStopAtTheEnds) {
  RoundedPath* p = Make({LineOf(1, {{0, 0, 0}, {4, 0, 0}}, 1.0f), LineOf(2, {{4, 0, 0}, {4, 0, 4}}, 1.0f)});
  p->SetPath({1, 2}, true, Color(1, 1, 1, 1), 1.0f, true);
  EXPECT_TRUE(MeshOf(p).vertices().empty()) << "notMesh";
  Vector3 dir;
  EXPECT_EQ(p->GetPosAndDir(1, 0.0f, dir), Vector3(0, 0, 0));
  EXPECT_EQ(dir, Vector3(1, 0, 0));
  EXPECT_EQ(p->GetPosAndDir(1, 0.5f, dir), Vector3(2, 0, 0));
  EXPECT_EQ(p->GetPosAndDir(2, 1.0f, dir), Vector3(4, 0, 4));
  EXPECT_EQ(dir, Vector3(0, 0, 1)) << "facing along the last segment";
  // At the junction both lines stand at the arc's middle, facing along it.
  const Vector3 end1 = p->GetPosAndDir(1, 1.0f, dir);
  const Vector3 dir1 = dir;
  const Vector3 start2 = p->GetPosAndDir(2, 0.0f, dir);
  EXPECT_EQ(end1, start2);
  EXPECT_EQ(dir1, dir);
  const float h = std::sqrt(0.5f);
  EXPECT_EQ(end1, Vector3(3 + h, 0, 1 - h));
  EXPECT_EQ(dir, Vector3(h, 0, h));
  // Entering the zone: the arc's start, tangent to the first line.
  EXPECT_EQ(p->GetPosAndDir(1, 0.75f, dir), Vector3(3, 0, 0));
  EXPECT_EQ(dir, Vector3(1, 0, 0));
  // Not on the path.
  EXPECT_EQ(p->GetPosAndDir(9, 0.5f, dir), Vector3(0, 0, 0));
  EXPECT_EQ(dir, Vector3(0, 0, 1));
}

TEST_F(RoundedPathTest, APathThatCannotBeBuiltIsRefusedWholeAndNamed) {
  RoundedPath* p = Make({LineOf(1, {{0, 0, 0}, {4, 0, 0}}), LineOf(2, {{4, 0, 0}, {4, 0, 4}}), LineOf(3, {})});
  p->SetPath({1, 2}, true, Color(1, 1, 1, 1), 1.0f, false);
  ASSERT_FALSE(MeshOf(p).vertices().empty());
  for (const std::vector<int32_t>& ids : {std::vector<int32_t>{1, 8}, {1, 2, 1}, {3}}) {
    m_log.Clear();
    p->SetPath(ids, true, Color(1, 1, 1, 1), 1.0f, false);
    EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(p->Points().empty());
    EXPECT_TRUE(MeshOf(p).vertices().empty());
    Vector3 dir;
    EXPECT_EQ(p->GetPosAndDir(1, 0.5f, dir), Vector3::Zero());
  }
  EXPECT_TRUE(m_log.Contains("line 3"));

  auto* bare = engine::GameObject::Create("bare")->AddComponent<RoundedPath>();
  bare->SetPath({1}, true, Color(1, 1, 1, 1), 1.0f, false);  // no config: nothing
  EXPECT_TRUE(bare->Points().empty());
}

TEST(RoundedPathPreviewTest, PreviewPolylines) {
  EXPECT_TRUE(RoundedPath::GetLinePoints(std::vector<RoundedPathConfig::RoundedPoint>{}, 10.0f).empty());
  EXPECT_EQ(RoundedPath::GetLinePoints(LineOf(1, {{1, 2, 3}}), 10.0f), (std::vector<Vector3>{{1, 2, 3}, {1, 2, 3}}));
  EXPECT_EQ(RoundedPath::GetLinePoints(LineOf(1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), 10.0f),
            (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  const auto rounded = RoundedPath::GetLinePoints(LineOf(1, {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, 1.0f), 10.0f);
  Vector3 v1, v2;
  const int steps = RoundedPath::GetNubByTwoVector(
      RoundedPath::GetCenterDirAndTwoVector({-4, 0, 0}, {0, 0, 4}, 1.0f, v1, v2), v1, v2, 10.0f);
  ASSERT_EQ(rounded.size(), 2u + static_cast<size_t>(steps) + 1u);
  EXPECT_EQ(rounded[1], Vector3(3, 0, 0));
  EXPECT_EQ(rounded[rounded.size() - 2], Vector3(4, 0, 1));
}

TEST_F(RoundedPathTest, TheConfigReadsItsLinesAndItsLookupFollowsTheList) {
  const auto data = engine::Json::parse(
      R"({"m_lines": [{"m_id": 4, "m_points": [{"m_pos": [1, 2, 3], "m_width": 0.25}, {"m_pos": [2, 2, 3]}]}]})");
  RoundedPathConfig* config = RoundedPathConfig::FromJson("lines", data);
  const Line* four = config->GetLineById(4);
  ASSERT_NE(four, nullptr);
  ASSERT_EQ(four->m_points.size(), 2u);
  EXPECT_EQ(four->m_points[0].m_pos, Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(four->m_points[0].m_width, 0.25f);
  EXPECT_FLOAT_EQ(four->m_points[1].m_width, RoundedPathConfig::DEFAULT_POINT_WIDTH);
  EXPECT_EQ(config->GetLineById(5), nullptr);
  config->m_lines.push_back(LineOf(5, {{0, 0, 0}}));
  ASSERT_NE(config->GetLineById(5), nullptr) << "a longer list is looked up again";
  config->m_lines[0].m_id = 6;  // rewritten in place, same length
  EXPECT_EQ(config->GetLineById(4), nullptr);
  EXPECT_NE(config->GetLineById(6), nullptr);
}

}  // namespace
