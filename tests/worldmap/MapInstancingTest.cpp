// Instanced trees and water, asserted on the frame's recorded draws: batch
// sizes, the per-instance matrices, "_Offset" and "_Fade" arrays, fades
// across rebuilds, chunk pooling, and when batches are rebuilt at all.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Shader.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/MeshFilter.h"
#include "worldmap/core/MapInstancingTree.h"
#include "worldmap/core/MapInstancingWater.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;
using engine::Vector4;

// Stands for no limit: as a hide scale, no zoom set in these tests reaches it; as hideFrom, it
// leaves every cell used here visible.
constexpr float kMax = std::numeric_limits<float>::max();

// An owner with templates made in code: key 1 a tree sprite, key 2 a second
// tree sprite with another material, key 3 a water tile.
class FakeOwner final : public IInstancingItemManager {
 public:
  bool EnableFade() const override { return fade; }
  float FadeSpeed() const override { return 10.0f; }
  engine::GameObject* LoadItem(uint8_t key) override {
    // Counts failed requests too, which is how a test sees a key being asked for again.
    ++loads[key];
    auto it = templates.find(key);
    return it == templates.end() ? nullptr : it->second;
  }
  void UnloadItem(uint8_t key) override { ++unloads[key]; }
  engine::Mesh* LoadWaterMesh() override { return waterMesh; }
  void UnloadWaterMesh() override { ++meshUnloads; }
  MapTerrainType GetTerrainType(int32_t x, int32_t) override {
    return x < 10 ? MapTerrainType::Center : MapTerrainType::OuterRing;
  }
  // The ring's enum value indexes the array; the water test expects Center at 0 and OuterRing at
  // 3.
  engine::Material* GetWaterMaterial(MapTerrainType t) override { return waterMaterials[static_cast<size_t>(t)]; }
  bool IsGridVisible(float x, float) override { return x < hideFrom; }

  bool fade = false;
  float hideFrom = kMax;
  std::map<uint8_t, engine::GameObject*> templates;
  std::map<uint8_t, int> loads, unloads;
  engine::Mesh* waterMesh = nullptr;
  int meshUnloads = 0;
  engine::Material* waterMaterials[4] = {};
};

// Builds the templates in code, so the expected numbers in the tests follow from the sprite, the
// tile's UVs and the root transforms set here. Each test feeds item lists to an instancer, calls
// Draw and reads the recorded draws; Step moves on to a new frame.
class MapInstancingTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    texture = engine::Texture2D::Create(256, 128);
    // 64 × 32 pixels at 32 per unit: 2 × 1 units, pivot at the bottom, a quarter in.
    sprite = engine::Sprite::Create(texture, engine::Rect(64, 32, 64, 32), engine::Vector2(0.25f, 0.0f), 32.0f);
    treeMaterial = engine::Material::Create("Tree", nullptr);
    otherMaterial = engine::Material::Create("Other", nullptr);
    owner.templates[1] = TreeTemplate(treeMaterial, Vector3(0.1f, 0.2f, 0.3f), Vector3(30.0f, 0.0f, 0.0f),
                                      Vector3(1.0f, 2.0f, 1.0f));
    owner.templates[2] = TreeTemplate(otherMaterial, Vector3(), Vector3(), Vector3(1, 1, 1));
    auto* water = engine::GameObject::Create("water");
    auto* tile = new engine::Mesh("tile");
    tile->SetVertices({Vector3(), Vector3(), Vector3()});
    // The UVs span 0.25 to 0.75 across and 0.5 to 1 up, which the water test expects back as
    // width, height, left and bottom: (0.5, 0.5, 0.25, 0.5).
    tile->SetUVs({engine::Vector2(0.25f, 0.5f), engine::Vector2(0.75f, 0.5f), engine::Vector2(0.25f, 1.0f)});
    water->AddComponent<engine::MeshFilter>()->SetSharedMesh(tile);
    owner.templates[3] = water;
    owner.waterMesh = tile;
    for (size_t i = 0; i < 4; ++i) owner.waterMaterials[i] = engine::Material::Create("Water" + std::to_string(i), nullptr);
  }
  void TearDown() override {
    // The batch pool is static and outlives the instancers, so without this a later test could be
    // handed batches filled by an earlier one.
    MapInstancingBase::ClearBatchPool();
    CoreTest::TearDown();
  }

  engine::GameObject* TreeTemplate(engine::Material* material, Vector3 pos, Vector3 euler, Vector3 scale) {
    auto* root = engine::GameObject::Create("tree");
    root->transform()->SetLocalPosition(pos);
    root->transform()->SetLocalEulerAngles(euler);
    root->transform()->SetLocalScale(scale);
    // The renderer sits on a child while position, angles and scale belong to the root, so a
    // tree's data has to be gathered from both objects.
    auto* child = engine::GameObject::Create("sprite", root->transform());
    auto* renderer = child->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSharedMaterial(material);
    return root;
  }

  static std::vector<MapItemData> Trees(int n, uint8_t key = 1, float hideScale = kMax) {
    std::vector<MapItemData> items;
    for (int i = 0; i < n; ++i) {
      // Twenty trees to a row: i = 45 becomes cell (5, 2). Trees read cell bytes as signed, so n
      // has to stay at 2560 or less for the rows to run on.
      items.emplace_back(key, static_cast<uint8_t>(i % 20), static_cast<uint8_t>(i / 20), 0, 0, 1.0f, hideScale);
    }
    return items;
  }

  // Draws pile up within a frame and start over with Step. A test that draws again without
  // stepping has to take the last entry or compare sizes.
  static const std::vector<engine::InstancedDraw>& Draws() { return engine::Graphics::InstancedDraws(); }
  // Fades are stamped with this same shader time, so the tests can compare start times exactly.
  static float Now() { return engine::Shader::GetGlobalVector("_Time").y; }

  FakeOwner owner;
  engine::Texture2D* texture = nullptr;
  engine::Sprite* sprite = nullptr;
  engine::Material* treeMaterial = nullptr;
  engine::Material* otherMaterial = nullptr;
};

TEST_F(MapInstancingTest, FiveHundredInstancesADrawWithTheirArrays) {
  MapInstancingTree tree;
  tree.Init(&owner);
  const std::vector<MapItemData> five = Trees(500);
  const std::vector<MapItemData> one = Trees(1);
  tree.AddChunk(1, 0, 0, &five);
  Step();
  tree.Draw();
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].count, 500);

  // The first 500 trees fill one batch exactly, so this single tree has to open a second.
  tree.AddChunk(2, 100, 0, &one);
  Step();
  tree.Draw();
  ASSERT_EQ(Draws().size(), 2u);
  const engine::InstancedDraw& first = Draws()[0];
  const engine::InstancedDraw& last = Draws()[1];
  EXPECT_EQ(first.count, 500);
  EXPECT_EQ(last.count, 1);
  EXPECT_EQ(first.mesh.Get(), engine::BuiltinMeshes::Get("Quad.fbx"));
  EXPECT_EQ(first.subMesh, 0);
  EXPECT_EQ(first.material.source.Get(), treeMaterial);
  EXPECT_EQ(first.castShadows, engine::ShadowCastingMode::Off);
  EXPECT_FALSE(first.receiveShadows);
  EXPECT_EQ(first.layer, 0);
  ASSERT_EQ(last.matrices.size(), 1u);
  // The 501st instance: chunk 2's tree at cell (100, 0), in the second batch's first slot.
  const engine::Matrix4x4& m = last.matrices[0];
  // The quad's centre is cell 100 plus the template's 0.1, plus half the width (1.0) less the
  // pivot's distance from the left edge (0.5): 100.6.
  EXPECT_NEAR(m.MultiplyPoint(Vector3(0, 0, 0)).x, 100.1f + (1.0f - 0.5f) * 1.0f, 1e-4f);
  EXPECT_EQ(first.properties.GetVectorArray("_Offset").size(), 500u);
  // The property arrays keep all 500 slots although one instance is drawn; only the matrices are
  // cut to the count.
  EXPECT_EQ(last.properties.GetVectorArray("_Fade").size(), 500u);
  // The sprite's rectangle in its texture: width, height, left, bottom.
  const Vector4 offset = last.properties.GetVectorArray("_Offset")[0];
  // 64 / 256, 32 / 128, 64 / 256 and 32 / 128 all come to 0.25.
  EXPECT_FLOAT_EQ(offset.x, 0.25f);
  EXPECT_FLOAT_EQ(offset.y, 0.25f);
  EXPECT_FLOAT_EQ(offset.z, 0.25f);
  EXPECT_FLOAT_EQ(offset.w, 0.25f);
  EXPECT_EQ(last.properties.GetVectorArray("_Fade")[0], Vector4(0, 0, 0, 0));
  // Every instance of the first batch, in chunk and item order.
  for (int i = 0; i < 500; ++i) {
    const Vector3 p = first.matrices[static_cast<size_t>(i)].MultiplyPoint(Vector3());
    EXPECT_NEAR(p.x, static_cast<float>(i % 20) + 0.1f + 0.5f, 1e-4f) << i;
  }
  EXPECT_EQ(owner.loads[1], 1) << "a key is loaded once";
}

TEST_F(MapInstancingTest, ATreeKeepsItsPivotOnItsAnchor) {
  MapInstancingTree tree;
  tree.Init(&owner);
  tree.SetScale(1.2f);
  tree.SetPosition(Vector3(1000.0f, 5.0f, -2000.0f));
  // Cell (10 + 1.5, 20 + 2 - 0.25), scale 1.5.
  const std::vector<MapItemData> items{MapItemData(1, 1, 2, 50, -25, 1.5f, kMax)};
  tree.AddChunk(7, 10, 20, &items);
  tree.Draw();
  ASSERT_EQ(Draws().size(), 1u);
  const engine::Matrix4x4& m = Draws()[0].matrices[0];
  const auto& data = tree.Datas().at(1);
  // Size and pivot are in units and leave out the template's scale: 64 / 32 = 2 wide, 32 / 32 = 1
  // high although the root's y scale is 2, and the pivot is 0.25 * 2 = 0.5 from the left.
  EXPECT_FLOAT_EQ(data.size.x, 2.0f);
  EXPECT_FLOAT_EQ(data.size.y, 1.0f);
  EXPECT_FLOAT_EQ(data.pivot.x, 0.5f);
  EXPECT_FLOAT_EQ(data.pivot.y, 0.0f);
  EXPECT_NEAR(data.rotate.x, 30.0f, 1e-3f);
  // The pivot in the unit quad's coordinates lands on the anchor.
  const Vector3 pivot(0.5f / 2.0f - 0.5f, 0.0f - 0.5f, 0.0f);
  // x adds chunk 10, cell 1, 50 hundredths, the template's 0.1 and the map offset 1000; z likewise
  // 20 + 2 - 0.25 + 0.3 - 2000. Neither scale enters, because a tree grows about its pivot.
  const Vector3 anchor(11.5f + 0.1f + 1000.0f, 0.2f + 5.0f, 21.75f + 0.3f - 2000.0f);
  const Vector3 at = m.MultiplyPoint(pivot);
  EXPECT_NEAR(at.x, anchor.x, 1e-3f);
  EXPECT_NEAR(at.y, anchor.y, 1e-3f);
  EXPECT_NEAR(at.z, anchor.z, 1e-3f);
  // The quad is the sprite's size × the template's scale × item scale × zoom scale.
  const float s = 1.2f * 1.5f;
  EXPECT_NEAR((m.MultiplyPoint(Vector3(0.5f, 0, 0)) - m.MultiplyPoint(Vector3(-0.5f, 0, 0))).Magnitude(), 2.0f * s,
              1e-3f);
  EXPECT_NEAR((m.MultiplyPoint(Vector3(0, 0.5f, 0)) - m.MultiplyPoint(Vector3(0, -0.5f, 0))).Magnitude(),
              1.0f * 2.0f * s, 1e-3f);
  // Turned 30 degrees about x: the quad's up leans along z.
  const Vector3 up = m.MultiplyVector(Vector3(0, 1, 0)).Normalized();
  EXPECT_NEAR(up.y, std::cos(30.0f * 3.14159265f / 180.0f), 1e-4f);

  // The cap sizes the quad only; the hide test keeps the uncapped scale.
  tree.SetMaxScale(0.5f);
  tree.Draw();
  // No Step came between, so this draw stands behind the first one in the list. Appending can move
  // the vector's elements, so m must not be used from here on. The width is now 2 * 0.5 * 1.5 =
  // 1.5.
  const engine::Matrix4x4& capped = engine::Graphics::InstancedDraws().back().matrices[0];
  EXPECT_NEAR((capped.MultiplyPoint(Vector3(0.5f, 0, 0)) - capped.MultiplyPoint(Vector3(-0.5f, 0, 0))).Magnitude(),
              2.0f * 0.5f * 1.5f, 1e-3f);
  MapInstancingTree hidden;
  hidden.Init(&owner);
  hidden.SetMaxScale(0.5f);
  hidden.SetScale(1.2f);
  const std::vector<MapItemData> low{MapItemData(1, 0, 0, 0, 0, 1.0f, 1.0f)};
  hidden.AddChunk(1, 0, 0, &low);
  const size_t before = Draws().size();
  hidden.Draw();
  EXPECT_EQ(Draws().size(), before) << "1.2 is at or above the hide scale 1, though the size is capped at 0.5";
}

TEST_F(MapInstancingTest, CellBytesOfTreesReadSigned) {
  MapInstancingTree tree;
  tree.Init(&owner);
  // Byte 255 is cell -1, so the trees stand at 16 - 1 - 0.5 = 14.5 and 16 - 1 + 0.5 = 15.5, and
  // only the first lies below 15. Read unsigned, the first would land at 270.5 and be hidden too.
  owner.hideFrom = 15.0f;
  // Half a cell west of the chunk's edge, and a tree owner-hidden at x 15.5.
  const std::vector<MapItemData> items{MapItemData(2, 255, 3, -50, 0, 1, kMax), MapItemData(2, 255, 3, 50, 0, 1, kMax)};
  tree.AddChunk(1, 16, 16, &items);
  tree.Draw();
  ASSERT_EQ(Draws().size(), 1u);
  ASSERT_EQ(Draws()[0].count, 1);
  // Key 2's template has no offset: the pivot (a quarter in, at the bottom) stands at (14.5, 19).
  const Vector3 at = Draws()[0].matrices[0].MultiplyPoint(Vector3(0.25f - 0.5f, -0.5f, 0));
  EXPECT_NEAR(at.x, 14.5f, 1e-4f);
  EXPECT_NEAR(at.z, 19.0f, 1e-4f);
}

TEST_F(MapInstancingTest, OnlyTheFirstMaterialOfferedIsKept) {
  MapInstancingTree tree;
  tree.Init(&owner);
  const std::vector<MapItemData> mixed{MapItemData(1, 0, 0, 0, 0, 1, kMax), MapItemData(2, 1, 0, 0, 0, 1, kMax)};
  tree.AddChunk(1, 0, 0, &mixed);
  tree.Draw();
  // One material serves the whole instancer, so key 2's tree shares the batch and is drawn with
  // key 1's material.
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].count, 2);
  EXPECT_EQ(Draws()[0].material.source.Get(), treeMaterial);
  EXPECT_EQ(Draws()[0].material.name, "Tree");
}

TEST_F(MapInstancingTest, TemplatesWithoutADrawableAreSkippedAndAskedAgain) {
  // Three ways to have nothing to draw: key 1 gives no object at all, key 4 an object without a
  // renderer, key 5 a sprite cut to a triangle, which is no rectangle for a quad.
  owner.templates.erase(1);
  auto* bare = engine::GameObject::Create("bare");
  owner.templates[4] = bare;
  auto* cut = engine::Sprite::Create(texture, engine::Rect(0, 0, 8, 8), engine::Vector2(0.5f, 0.5f));
  cut->OverrideGeometry({engine::Vector2(0, 0), engine::Vector2(8, 0), engine::Vector2(0, 8)}, {0, 1, 2});
  auto* tri = engine::GameObject::Create("tri");
  tri->AddComponent<engine::SpriteRenderer>()->SetSprite(cut);
  owner.templates[5] = tri;
  MapInstancingTree tree;
  tree.Init(&owner);
  const std::vector<MapItemData> items{MapItemData(1, 0, 0, 0, 0, 1, kMax), MapItemData(4, 0, 0, 0, 0, 1, kMax),
                                       MapItemData(5, 0, 0, 0, 0, 1, kMax)};
  tree.AddChunk(1, 0, 0, &items);
  tree.AddChunk(2, 0, 0, &items);
  tree.Draw();
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(owner.loads[1], 2) << "not loaded: asked again for the next new chunk";
  EXPECT_EQ(owner.loads[4], 1);
  EXPECT_TRUE(tree.Datas().empty());
  tree.Dispose();
  // Unloads pair with loads that returned an object: key 1 never did, while 4 and 5 did, although
  // nothing could be drawn from them.
  EXPECT_EQ(owner.unloads[1], 0);
  EXPECT_EQ(owner.unloads[4], 1);
  EXPECT_EQ(owner.unloads[5], 1);
}

TEST_F(MapInstancingTest, WaterIsDrawnByRingWithSignedExtents) {
  MapInstancingWater water;
  water.Init(&owner);
  water.SetPosition(Vector3(0.5f, -1.0f, 0.0f));
  // Water takes the two signed bytes that are hundredths for trees as the tile's extents, so 3 and
  // -1 become its x and z scale. The tiles at x 2 and 4 are Center and the one at 12 between them
  // OuterRing, so batches must form by ring and not by list order.
  const std::vector<MapItemData> tiles{MapItemData(3, 2, 3, 3, -1, 1, kMax), MapItemData(3, 12, 3, 1, 1, 1, kMax),
                                       MapItemData(3, 4, 3, 1, 1, 1, kMax)};
  water.AddChunk(1, 0, 0, &tiles);
  water.Draw();
  ASSERT_EQ(Draws().size(), 2u);
  EXPECT_EQ(Draws()[0].material.source.Get(), owner.waterMaterials[0]);
  EXPECT_EQ(Draws()[0].count, 2);
  EXPECT_EQ(Draws()[1].material.source.Get(), owner.waterMaterials[3]);
  EXPECT_EQ(Draws()[1].count, 1);
  EXPECT_EQ(Draws()[0].mesh.Get(), owner.waterMesh);
  const engine::Matrix4x4 expected =
      engine::Matrix4x4::TRS(Vector3(2.5f, -1.0f, 3.0f), engine::Quaternion::Identity(), Vector3(3, 1, -1));
  EXPECT_EQ(Draws()[0].matrices[0], expected);
  EXPECT_EQ(Draws()[0].properties.GetVectorArray("_Offset")[0], Vector4(0.5f, 0.5f, 0.25f, 0.5f));
  water.Dispose();
  EXPECT_EQ(owner.meshUnloads, 1);
}

TEST_F(MapInstancingTest, AChunkBackDuringItsFadeOutIsReusedAndFadesIn) {
  owner.fade = true;
  MapInstancingWater water;
  water.Init(&owner);
  const std::vector<MapItemData> first{MapItemData(3, 1, 1, 1, 1, 1, kMax)};
  const std::vector<MapItemData> other{MapItemData(3, 5, 5, 1, 1, 1, kMax), MapItemData(3, 6, 6, 1, 1, 1, kMax)};
  water.AddChunk(1, 0, 0, &first);
  Step();
  water.Draw();
  // A chunk the instancer has not held before appears at once, even with fading on.
  EXPECT_EQ(water.Chunks().at(1)->fade, MapInstancingBase::FadeType::None);
  // In a fade vector x is 1 for a fade-out and y is 1 for a fade-in, both 0 without a fade; z is
  // the start time and w the owner's fade speed.
  EXPECT_EQ(water.Chunks().at(1)->fades[0], Vector4(0, 0, 0, 10.0f));

  water.RemoveChunk(1);
  Step();
  water.Draw();
  // Taken after the Step, so the fade-out has to start with the Draw that follows RemoveChunk, not
  // with the removal itself.
  const float outAt = Now();
  EXPECT_EQ(water.Chunks().at(1)->fade, MapInstancingBase::FadeType::FadeOut);
  EXPECT_EQ(water.Chunks().at(1)->fades[0], Vector4(1, 0, outAt, 10.0f));
  EXPECT_EQ(Draws().size(), 1u) << "still drawn while it fades";

  water.AddChunk(1, 0, 0, &other);
  Step();
  water.Draw();
  const auto& chunk = *water.Chunks().at(1);
  EXPECT_EQ(chunk.items, &first) << "its own items";
  EXPECT_EQ(chunk.fade, MapInstancingBase::FadeType::FadeIn);
  EXPECT_EQ(chunk.fades[0], Vector4(0, 1, Now(), 10.0f));

  // Removed for good: after the fade time and 0.1 s, at the first check.
  water.RemoveChunk(1);
  // At speed 10 a fade lasts 0.1 s. The bound of 20 steps makes a chunk that never leaves fail the
  // check below instead of hanging the test.
  for (int i = 0; i < 20 && water.Chunks().contains(1); ++i) {
    Step();
    water.Draw();
  }
  EXPECT_FALSE(water.Chunks().contains(1));
  EXPECT_TRUE(water.ChunkPool().contains(1));
  water.Draw();
  // The loop's last Draw belongs to the same frame, so the Draw that dropped the chunk must have
  // recorded nothing either.
  EXPECT_TRUE(Draws().empty());
}

TEST_F(MapInstancingTest, WithoutFadingAPooledChunkComesBackWithItsFirstList) {
  MapInstancingTree tree;
  tree.Init(&owner);
  // A chunk holds the address of its list, not a copy, so the list must live as long as the chunk
  // does, including its time in the pool.
  const std::vector<MapItemData> first = Trees(3);
  const std::vector<MapItemData> second = Trees(7);
  tree.AddChunk(4, 0, 0, &first);
  tree.RemoveChunk(4);
  EXPECT_TRUE(tree.ChunkPool().contains(4));
  tree.AddChunk(4, 32, 0, &second);
  EXPECT_EQ(tree.Chunks().at(4)->items, &first);
  EXPECT_EQ(tree.Chunks().at(4)->x, 32) << "at its new place";
  EXPECT_EQ(tree.Chunks().at(4)->fade, MapInstancingBase::FadeType::None);
  tree.Draw();
  EXPECT_EQ(Draws()[0].count, 3);
}

TEST_F(MapInstancingTest, TreesFadeByTheirHideScale) {
  owner.fade = true;
  MapInstancingTree tree;
  tree.Init(&owner);
  tree.SetScale(1.5f);
  const std::vector<MapItemData> items{MapItemData(1, 0, 0, 0, 0, 1, 1.5f), MapItemData(1, 1, 0, 0, 0, 1, 1.0f),
                                       MapItemData(1, 2, 0, 0, 0, 1, 2.0f)};
  tree.AddChunk(1, 0, 0, &items);
  // Equal to its hide scale: shown at first; above it: hidden from the start.
  const auto& fades = tree.Chunks().at(1)->fades;
  EXPECT_EQ(fades[0].x, 0.0f);
  EXPECT_EQ(fades[1].x, 1.0f);
  EXPECT_EQ(fades[2].x, 0.0f);
  Step();
  tree.Draw();
  const float t0 = Now();
  // Adding a chunk hides a tree only above its hide scale, a rebuild already at it. At 1.5 against
  // 1.5 this tree therefore starts shown and fades from t0.
  EXPECT_EQ(fades[0], Vector4(1, 0, t0, 10.0f)) << "the first rebuild starts its fade-out";
  // The one hidden from the start counts its fade from time 0.
  EXPECT_EQ(Draws()[0].count, t0 - 0.0f > 0.1f ? 2 : 3);

  // Zoomed back in: the faded ones fade in.
  Step(10);
  tree.SetScale(0.5f);
  tree.Draw();
  EXPECT_EQ(fades[0], Vector4(0, 1, Now(), 10.0f));
  EXPECT_EQ(Draws()[0].count, 3);
  // Zoomed out for good: once the fade time is over they are not drawn.
  tree.SetScale(1.8f);
  tree.Draw();
  Step(10);
  // Makes the next Draw rebuild its batches. The fades that began with the Draw above are over
  // after ten steps, so the trees with hide scales 1.5 and 1.0 drop out and only 2.0, still above
  // the zoom of 1.8, is left.
  tree.SetDirty();
  tree.Draw();
  EXPECT_EQ(Draws()[0].count, 1);
}

TEST_F(MapInstancingTest, AFrameWithoutChangeRebuildsNothing) {
  owner.fade = true;
  MapInstancingTree tree;
  tree.Init(&owner);
  const std::vector<MapItemData> items = Trees(10);
  tree.AddChunk(1, 0, 0, &items);
  tree.Draw();
  EXPECT_EQ(tree.RebuildCount(), 1);
  for (int i = 0; i < 5; ++i) {
    Step();
    tree.Draw();
    EXPECT_EQ(Draws().size(), 1u) << "drawn every frame";
  }
  EXPECT_EQ(tree.RebuildCount(), 1);
  tree.SetScale(1.1f);
  tree.Draw();
  tree.SetPosition(Vector3(1, 0, 0));
  tree.Draw();
  // There is no chunk 99, yet with fading on its removal still costs a rebuild, the fourth after
  // the first draw, the scale and the offset.
  tree.RemoveChunk(99);
  tree.Draw();
  EXPECT_EQ(tree.RebuildCount(), 4) << "scale, offset, and an unknown chunk with fading";
}

TEST_F(MapInstancingTest, TheBatchPoolIsSharedAndOnlyOverwritten) {
  MapInstancingTree a;
  a.Init(&owner);
  const std::vector<MapItemData> items = Trees(1000);
  a.AddChunk(1, 0, 0, &items);
  a.Draw();
  // Hands a's two full batches to the shared pool, where b's first rebuild finds them.
  a.Dispose();
  MapInstancingTree b;
  b.Init(&owner);
  const std::vector<MapItemData> one = Trees(1);
  b.AddChunk(1, 50, 0, &one);
  b.Draw();
  // The recycled batch still holds a's 500 offsets past the one written.
  ASSERT_EQ(Draws().back().count, 1);
  // b wrote slot 0 only. The draw's count decides what is drawn, so slots past it may keep old
  // values and a reused batch needs no clearing.
  EXPECT_EQ(Draws().back().properties.GetVectorArray("_Offset")[499], Vector4(0.25f, 0.25f, 0.25f, 0.25f));
}

}  // namespace
