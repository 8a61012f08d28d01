#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/CommonMath.h"
#include "core/CommonPhysic.h"
#include "core/MathUtils.h"
#include "core/MeshDrawer.h"
#include "core/MeshHelper.h"
#include "engine/MathTestUtil.h"
#include "engine/Mesh.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector2;
using engine::Vector3;
using engine::testing::Near;

TEST(CommonPhysicTest, EvenJumpPeaksHalfWayAndLandsExactly) {
  JumpComputeData data;
  Vector3 pos;
  const Vector3 start(0, 0, 0);
  const Vector3 end(4, 0, 0);
  EXPECT_FALSE(CommonPhysic::ComputeAcceleratedJumpPos(start, end, 2, 2, 1, 0.25f, pos, data));
  EXPECT_TRUE(data.isInit);
  EXPECT_FLOAT_EQ(data.jumpUpTime, 0.5f);
  EXPECT_FLOAT_EQ(data.fallTime, 0.5f);
  EXPECT_FLOAT_EQ(data.acceleration, 16.0f);
  EXPECT_FLOAT_EQ(data.topHeight, 2.0f);
  EXPECT_TRUE(Near(pos, Vector3(1, 1.5f, 0)));
  // Later calls read only the record (and the end point).
  EXPECT_FALSE(CommonPhysic::ComputeAcceleratedJumpPos({99, 99, 99}, end, 7, 7, 9, 0.5f, pos, data));
  EXPECT_TRUE(Near(pos, Vector3(2, 2, 0)));
  EXPECT_FALSE(CommonPhysic::ComputeAcceleratedJumpPos(start, end, 2, 2, 1, 0.75f, pos, data));
  EXPECT_TRUE(Near(pos, Vector3(3, 1.5f, 0)));
  for (float t : {1.0f, 1.5f}) {
    EXPECT_TRUE(CommonPhysic::ComputeAcceleratedJumpPos(start, end, 2, 2, 1, t, pos, data));
    EXPECT_EQ(pos.x, 4.0f);
    EXPECT_EQ(pos.y, 0.0f);
    EXPECT_EQ(pos.z, 0.0f);
  }
  data.Reset();
  EXPECT_FALSE(data.isInit);
}

TEST(CommonPhysicTest, UnevenJumpRisesForAThirdOfTheTime) {
  // Rise 1, fall 4 from height 3 to 0 over 3 s: the fall takes twice as long.
  JumpComputeData data;
  Vector3 pos;
  const Vector3 start(0, 3, 0);
  const Vector3 end(0, 0, 6);
  CommonPhysic::ComputeAcceleratedJumpPos(start, end, 1, 4, 3, 0, pos, data);
  EXPECT_NEAR(data.jumpUpTime, 1.0f, 1e-5f);
  EXPECT_NEAR(data.fallTime, 2.0f, 1e-5f);
  EXPECT_TRUE(Near(pos, start));
  CommonPhysic::ComputeAcceleratedJumpPos(start, end, 1, 4, 3, 1, pos, data);
  EXPECT_TRUE(Near(pos, Vector3(0, 4, 2)));
  // Just before the end the arc is at the end height.
  CommonPhysic::ComputeAcceleratedJumpPos(start, end, 1, 4, 3, 2.9999f, pos, data);
  EXPECT_TRUE(Near(pos, end, 1e-3f));
}

TEST(CommonPhysicTest, VerticalJumpHasNoHorizontalSpeed) {
  JumpComputeData data;
  Vector3 pos;
  CommonPhysic::ComputeAcceleratedJumpPos({1, 0, 2}, {1, 0, 2}, 1, 1, 2, 0.5f, pos, data);
  EXPECT_EQ(data.horizonSpeed.x, 0.0f);
  EXPECT_EQ(data.horizonSpeed.y, 0.0f);
  EXPECT_FLOAT_EQ(pos.x, 1.0f);
  EXPECT_FLOAT_EQ(pos.z, 2.0f);
  EXPECT_FLOAT_EQ(pos.y, 0.75f);
}

TEST(CommonPhysicTest, MotionFormulas) {
  EXPECT_FLOAT_EQ(CommonPhysic::ComputeAcceleratedMotionDistance(2, 4, 3), 2 * 3 + 4 * 9 / 2.0f);
  EXPECT_FLOAT_EQ(CommonPhysic::ComputeAcceleratedMotionFactor(2, 0.5f), 16.0f);
}

TEST(CommonMathTest, PerpendicularRotationAndVerlet) {
  EXPECT_TRUE(Near(CommonMath::VerticalVector2({1, 2}, true), Vector2(2, -1)));
  EXPECT_TRUE(Near(CommonMath::VerticalVector2({1, 2}, false), Vector2(-2, 1)));
  EXPECT_TRUE(Near(CommonMath::Vector3RotateOnXZPlane({1, 5, 0}, 90), Vector3(0, 5, 1)));
  EXPECT_TRUE(Near(CommonMath::Vector3RotateOnXZPlane({0, 0, 1}, 90), Vector3(-1, 0, 0)));
  EXPECT_TRUE(Near(CommonMath::Vector3RotateOnXZPlane({2, 0, 0}, -180), Vector3(-2, 0, 0)));
  EXPECT_TRUE(Near(CommonMath::ComputeVerletNextPos({1, 1, 1}, {0, 1, 2}, {0, -10, 4}, 0.5f), Vector3(2, -1.5f, 1)));
}

TEST(MathUtilsTest, ClosestRotateTakesTheShortWay) {
  struct Case {
    float from, to, expected;
  };
  for (const Case& c : {Case{350, 10, 370}, Case{10, 350, -10}, Case{0, 180, -180}, Case{0, -180, 180},
                        Case{0, 90, 90}, Case{-170, 170, -190}, Case{720, 10, 370}}) {
    EXPECT_FLOAT_EQ(MathUtils::ClosestRotate(c.from, c.to), c.expected) << c.from << " -> " << c.to;
  }
  EXPECT_TRUE(Near(MathUtils::ClosestRotate(Vector3(350, 10, 0), Vector3(10, 350, 180)), Vector3(370, -10, -180)));
}

TEST(MeshHelperTest, QuadTrianglesAndPointInPolygon) {
  std::vector<int> triangles{1, 2, 3};
  MeshHelper::AddTriangle(triangles, 8);
  EXPECT_EQ(triangles, (std::vector<int>{1, 2, 3, 4, 6, 5, 5, 6, 7}));

  const std::vector<Vector2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  struct Case {
    float x, y;
    bool inside;
  };
  for (const Case& c : {Case{0.5f, 0.5f, true}, Case{1.5f, 0.5f, false}, Case{0.5f, 0, true}, Case{0.5f, 1, false},
                        Case{-0.1f, 0.5f, false}, Case{0.5f, -0.1f, false}}) {
    EXPECT_EQ(MeshHelper::IsInPolygon(square, c.x, c.y), c.inside) << c.x << "," << c.y;
  }
  // A concave "U": the notch is outside.
  const std::vector<Vector2> u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  EXPECT_FALSE(MeshHelper::IsInPolygon(u, 1.5f, 2));
  EXPECT_TRUE(MeshHelper::IsInPolygon(u, 0.5f, 2));
  EXPECT_TRUE(MeshHelper::IsInPolygon(u, 1.5f, 0.5f));
  EXPECT_FALSE(MeshHelper::IsInPolygon(std::vector<Vector2>{}, 0, 0));
}

TEST(MeshDrawerTest, SectorFanInTheXZPlane) {
  struct Case {
    float angle;
    int vertices;
    int triangles;
  };
  for (const Case& c : {Case{90, 92, 90}, Case{90.5f, 93, 91}, Case{0.5f, 3, 1}, Case{0, 1, 0}, Case{-5, 1, 0}}) {
    engine::Mesh* mesh = MeshDrawer::Generate2DSectorMesh(c.angle, 2, false);
    EXPECT_EQ(mesh->vertexCount(), c.vertices) << c.angle;
    EXPECT_EQ(static_cast<int>(mesh->GetTriangles(0).size()) / 3, c.triangles) << c.angle;
    EXPECT_EQ(mesh->subMeshCount(), 1);
    EXPECT_TRUE(mesh->normals().empty());
    engine::Object::DestroyImmediate(mesh);
  }

  engine::Mesh* mesh = MeshDrawer::Generate2DSectorMesh(90.5f, 1, true);
  const auto& v = mesh->vertices();
  EXPECT_TRUE(Near(v[0], Vector3::Zero()));
  const float half = 90.5f / 2 * engine::Mathf::Deg2Rad;
  EXPECT_TRUE(Near(v[1], Vector3(-std::sin(half), 0, std::cos(half))));
  EXPECT_TRUE(Near(v.back(), Vector3(std::sin(half), 0, std::cos(half))));
  const float step = 90.5f / 91 * engine::Mathf::Deg2Rad;
  EXPECT_TRUE(Near(v[2], Vector3(std::sin(-half + step), 0, std::cos(-half + step))));
  const auto& tri = mesh->GetTriangles(0);
  EXPECT_EQ((std::vector<int>(tri.begin(), tri.begin() + 6)), (std::vector<int>{0, 1, 2, 0, 2, 3}));
  // Flat and facing up.
  ASSERT_EQ(mesh->normals().size(), v.size());
  for (const Vector3& n : mesh->normals()) EXPECT_TRUE(Near(n, Vector3::Up()));
  EXPECT_TRUE(Near(mesh->bounds().Max(), Vector3(std::sin(half), 0, 1), 1e-4f));
  engine::Object::DestroyImmediate(mesh);
}

}  // namespace
