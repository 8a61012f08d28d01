#include "engine/Mesh.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/MathTestUtil.h"

namespace {

using engine::Mesh;
using engine::Vector3;
using engine::testing::Near;

class MeshTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Logger::SetFilter(engine::LogType::Log); }
  void TearDown() override { engine::Object::DestroyImmediate(mesh); }
  testing_support::LogCapture log;
  Mesh* mesh = new Mesh("quad");
};

TEST_F(MeshTest, TrianglesAreCheckedAndSetTheBounds) {
  mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {2, 0, 4}, {0, 1, 4}});
  EXPECT_TRUE(mesh->SetTriangles({0, 2, 1, 0, 3, 2}));
  EXPECT_TRUE(Near(mesh->bounds().center, Vector3(1, 0.5f, 2)));
  EXPECT_TRUE(Near(mesh->bounds().Size(), Vector3(2, 1, 4)));

  EXPECT_FALSE(mesh->SetTriangles({0, 1, 4}));     // index past the vertices
  EXPECT_FALSE(mesh->SetTriangles({0, 1}));        // not whole triangles
  EXPECT_FALSE(mesh->SetTriangles({0, 1, 2}, 1));  // no such sub-mesh
  EXPECT_EQ(log.Count(engine::LogType::Error), 3u);
  EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 2, 1, 0, 3, 2}));
  EXPECT_TRUE(mesh->GetTriangles(5).empty());
}

TEST_F(MeshTest, SpanSettersCopyIntoKeptArraysAndSwapsExchangeThem) {
  const std::vector<Vector3> quad = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  const std::vector<int> triangles = {0, 1, 2, 0, 2, 3};
  mesh->SetVertices(std::span<const Vector3>(quad));
  mesh->SetColors(std::vector<engine::Color>(4, engine::Color::Red()));
  ASSERT_TRUE(mesh->SetTriangles(std::span<const int>(triangles)));
  EXPECT_EQ(mesh->vertices(), quad);
  EXPECT_EQ(mesh->GetTriangles(0), triangles);
  EXPECT_TRUE(Near(mesh->bounds().Size(), Vector3(1, 1, 0)));

  // Clear empties the arrays but keeps their room, so the next fill of the
  // same size lands in the same buffers.
  const Vector3* vertexBuffer = mesh->vertices().data();
  const int* triangleBuffer = mesh->GetTriangles(0).data();
  mesh->Clear();
  EXPECT_TRUE(mesh->vertices().empty());
  EXPECT_TRUE(mesh->GetTriangles(0).empty());
  EXPECT_EQ(mesh->subMeshCount(), 1);
  mesh->SetVertices(std::span<const Vector3>(quad));
  ASSERT_TRUE(mesh->SetTriangles(std::span<const int>(triangles)));
  EXPECT_EQ(mesh->vertices().data(), vertexBuffer);
  EXPECT_EQ(mesh->GetTriangles(0).data(), triangleBuffer);

  // The span form is checked like the list form.
  const std::vector<std::vector<int>> bad = {{0, 1, 4}, {0, 1}, {-1, 1, 2}};
  for (const auto& list : bad) EXPECT_FALSE(mesh->SetTriangles(std::span<const int>(list)));
  EXPECT_FALSE(mesh->SetTriangles(std::span<const int>(triangles), 1));
  EXPECT_EQ(log.Count(engine::LogType::Error), 4u);
  EXPECT_EQ(mesh->GetTriangles(0), triangles);

  mesh->SetColors(std::vector<engine::Color>(4, engine::Color::Red()));
  std::vector<engine::Color> colors(4, engine::Color::Blue());
  mesh->SwapColors(colors);
  EXPECT_EQ(mesh->colors()[3], engine::Color::Blue());
  ASSERT_EQ(colors.size(), 4u);
  EXPECT_EQ(colors[0], engine::Color::Red()) << "the caller holds the mesh's previous colours";
  std::vector<Vector3> moved = {{5, 5, 5}};
  mesh->SwapVertices(moved);
  EXPECT_EQ(mesh->vertexCount(), 1);
  EXPECT_EQ(moved, quad);

  // A swapped triangle list is taken as it is; the bounds stay as set.
  mesh->SwapVertices(moved);
  const engine::Bounds kept = mesh->bounds();
  std::vector<int> swapped = {2, 1, 0};
  mesh->SwapTriangles(swapped);
  EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(swapped, triangles);
  EXPECT_EQ(mesh->bounds().center, kept.center);
  std::vector<int> outside = {0, 1, 2};
  mesh->SwapTriangles(outside, 3);
  EXPECT_EQ(outside, (std::vector<int>{0, 1, 2})) << "a missing sub-mesh takes nothing";
}

TEST_F(MeshTest, SubMeshesJoinInOrder) {
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
  mesh->SetSubMeshCount(2);
  EXPECT_TRUE(mesh->SetTriangles({0, 2, 1}, 0));
  EXPECT_TRUE(mesh->SetTriangles({1, 2, 3}, 1));
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 2, 1, 1, 2, 3}));
  mesh->SetSubMeshCount(1);
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 2, 1}));
  mesh->Clear();
  EXPECT_EQ(mesh->vertexCount(), 0);
  EXPECT_EQ(mesh->subMeshCount(), 1);
  EXPECT_TRUE(mesh->triangles().empty());
}

TEST_F(MeshTest, NormalsAreAreaWeightedFaceNormals) {
  // A large face in the XZ plane facing up and a small one in the XY plane facing -Z
  // share vertex 0.
  mesh->SetVertices({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  ASSERT_TRUE(mesh->SetTriangles({0, 1, 2, 0, 4, 3}));
  mesh->RecalculateNormals();
  const auto& n = mesh->normals();
  ASSERT_EQ(n.size(), 5u);
  EXPECT_TRUE(Near(n[1], Vector3::Up()));
  EXPECT_TRUE(Near(n[4], Vector3::Back()));
  // Areas 8 and 0.5: the shared normal leans 16:1 toward up.
  EXPECT_TRUE(Near(n[0], Vector3(0, 16, -1).Normalized()));
}

class MeshLifetimeTest : public testing_support::EngineTest {};

TEST_F(MeshLifetimeTest, AMeshNobodyFreedGoesWhenTheEngineStops) {
  engine::Ref<Mesh> left(new Mesh("made by a script"));
  engine::Object::DestroyImmediate(new Mesh("freed by its maker"));
  StopEngine();
  EXPECT_FALSE(left);
}

}  // namespace
