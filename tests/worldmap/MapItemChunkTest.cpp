// Map item chunks: the records a block builds, in the order and with the
// random draws the placement rules give, checked against golden records;
// the spacing test and its neighbours; damaged blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/Random.h"
#include "worldmap/MapItemFixture.h"
#include "worldmap/core/MapItemLayerBase.h"

namespace {

using namespace map_testing;

constexpr float kMaxFloat = std::numeric_limits<float>::max();

// Keys 1 to 6: tree, water, mountain, applique, building, surface.
mf::MapDescription ChunkMap() {
  mf::MapDescription m = SampleMap();
  m.prefabCodes = {kTreeCode, kWaterCode, kMountainCode, kAppliqueCode, kBuildingCode, kSurfaceCode};
  return m;
}

// Chunk 5 of the Item layer (cells 16 to 31 both ways) with every kind of record.
mf::MapDescription FullChunkMap() {
  mf::MapDescription m = ChunkMap();
  m.attaches = {{3, {{1, 0.5f, 0.5f, 1.2f}, {1, -20.0f, 0.0f, 1.0f}}}, {5, {{1, 1.25f, -0.5f, 0.9f}}}};
  m.forests = {{0, {{1, 0.5f, 0.5f, 0.0f}, {1, 1.5f, 0.25f, 0.9f}, {1, 5.5f, 0.5f, 1.0f}}}};
  m.treeRules = {{3, 0.5f, 3, 5, {1}}};
  m.SetCell(16 + 7, 16 + 12, 2);  // water under the forest's third tree
  mf::Chunk c;
  c.layer = 0;
  c.id = 5;
  c.items = {{3, 5, 5, 2, 1}, {4, 8, 9, 0, 0}};
  c.simples = {{2, 10, 10}, {5, 12, 3}};
  c.forests = {{0, 2, 12}};
  c.trees = {{0, 8, 8}, {0, 1, 1}};
  m.chunks = {c};
  return m;
}

std::filesystem::path GoldenPath() {
  return std::filesystem::path(COBALT_SOURCE_DIR) / "tests" / "worldmap" / "golden" / "item_chunk_records.txt";
}

TEST_F(MapItemTest, AFullChunkBuildsTheGoldenRecordsAgainInAFreshConfiguration) {
  Load(FullChunkMap());
  MakeManager();
  MapItemChunk& chunk = Chunk(MapItemLayerType::Item, 5);
  EXPECT_FALSE(chunk.IsInited());
  chunk.InitData(Layer(MapItemLayerType::Item));
  ASSERT_TRUE(chunk.IsInited());
  const std::string records = Print(chunk);
  if (std::getenv("COBALT_WRITE_GOLDEN")) std::ofstream(GoldenPath()) << records;
  std::ifstream in(GoldenPath());
  ASSERT_TRUE(in) << GoldenPath();
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(records, golden);
  EXPECT_TRUE(errors.empty()) << errors.front();

  // A fresh configuration, whose neighbours are unbuilt as before: the same records.
  Load(FullChunkMap());
  MakeManager();
  MapItemChunk& again = Chunk(MapItemLayerType::Item, 5);
  again.InitData(Layer(MapItemLayerType::Item));
  EXPECT_EQ(Print(again), golden);
}

TEST_F(MapItemTest, ItemsSimplesAndAttachmentsFollowThePlacementRules) {
  Load(FullChunkMap());
  MakeManager();
  MapItemChunk& chunk = Chunk(MapItemLayerType::Item, 5);
  chunk.InitData(Layer(MapItemLayerType::Item));
  ASSERT_NE(chunk.FindItems(MapItemType::None), nullptr);
  const auto& others = *chunk.FindItems(MapItemType::None);
  ASSERT_EQ(others.size(), 3u);
  // A mountain hides at the top of the show range; an applique by its cubic draw.
  EXPECT_EQ(Print(others[0]), "3 5 5 2 1 1 3");
  EXPECT_GE(others[1].hideScale, 1.25f);
  EXPECT_LE(others[1].hideScale, 1.8f);
  EXPECT_EQ(others[2].key, 5);
  EXPECT_EQ(others[2].dx, 0) << "a simple that is not water has no extent";
  const auto& water = *chunk.FindItems(MapItemType::Water);
  ASSERT_EQ(water.size(), 1u);
  EXPECT_EQ(water[0].dx, 1);
  EXPECT_EQ(water[0].dz, 1);

  const auto& trees = *chunk.FindItems(MapItemType::Tree);
  ASSERT_GE(trees.size(), 2u);
  // The mountain at (5, 5) with dx 2, dz 1 has its origin at (3, 4): its
  // attachment at (0.5, 0.5) stands at (3.5, 4.5) with its own scale; the one
  // at x −20 lies outside the chunk and is dropped.
  EXPECT_EQ(trees[0].x, 3);
  EXPECT_EQ(trees[0].z, 4);
  EXPECT_EQ(trees[0].dx, 50);
  EXPECT_EQ(trees[0].dz, 50);
  EXPECT_FLOAT_EQ(trees[0].scale, 1.2f);
  EXPECT_GE(trees[0].hideScale, 1.5f);
  EXPECT_LE(trees[0].hideScale, 2.0f);
  // The building's attachment, then the forest (its third tree stands on water).
  EXPECT_EQ(Print(trees[1]).substr(0, 12), "1 13 2 25 50");
  EXPECT_EQ(trees[2].x, 2);
  EXPECT_EQ(trees[2].z, 12);
  EXPECT_GE(trees[2].scale, 0.8f) << "a forest tree without scale draws one";
  EXPECT_LE(trees[2].scale, 1.2f);
  EXPECT_EQ(trees[3].x, 3);
  EXPECT_EQ(trees[3].dz, 25);
  EXPECT_FLOAT_EQ(trees[3].scale, 0.9f);
  for (const MapItemData& t : trees) EXPECT_FALSE(t.x == 7 && t.z == 12) << "no tree on the water cell";
}

TEST_F(MapItemTest, TreePositionsKeepWholeCellsAndHundredths) {
  mf::MapDescription m = ChunkMap();
  m.forests = {{0, {{1, 3.25f, 4.75f, 1.0f}, {1, -0.4f, 2.0f, 1.0f}, {1, -1.5f, 0.5f, 1.0f}}}};
  m.chunks = {{0, 5, {}, {}, {}, {{0, 0, 0}}}};
  Load(m);
  MakeManager();
  MapItemChunk& chunk = Chunk(MapItemLayerType::Item, 5);
  chunk.InitData(Layer(MapItemLayerType::Item));
  const auto& trees = *chunk.FindItems(MapItemType::Tree);
  ASSERT_EQ(trees.size(), 3u);
  EXPECT_EQ(Print(trees[0]).substr(0, 11), "1 3 4 25 75");
  EXPECT_EQ(Print(trees[1]).substr(0, 10), "1 0 2 -40 ");
  // Past the low edge the byte keeps the whole cell modulo 256.
  EXPECT_EQ(trees[2].x, 255);
  EXPECT_EQ(trees[2].dx, -50);

  // Spacing beside (3.25, 4.75): on its anti-diagonal refused, elsewhere allowed.
  EXPECT_FALSE(chunk.IsTreeCanVisible(3.75f, 4.25f));
  EXPECT_TRUE(chunk.IsTreeCanVisible(3.75f, 4.75f));
  EXPECT_TRUE(chunk.IsTreeCanVisible(4.2f, 3.8f)) << "|ex| is 0.95";
}

// Records the neighbours the spacing test asks for, and has none.
class NeighbourLog final : public MapItemLayerBase {
 public:
  bool FindChunk(int32_t cx, int32_t cz, int32_t& id, IMapItemChunk*& chunk) override {
    asked.emplace_back(cx, cz);
    id = -1;
    chunk = nullptr;
    return false;
  }
  std::vector<std::pair<int32_t, int32_t>> asked;
};

TEST(MapItemChunk, TheSpacingTestAsksTheNeighboursNearAnEdgeInOrder) {
  MapItemChunk chunk(5, engine::RectInt(16, 16, 16, 16));
  struct Case {
    float x, z;
    std::vector<std::pair<int32_t, int32_t>> asked;
  };
  const Case cases[] = {
      {1.5f, 8.0f, {{0, 1}}},
      {1.5f, 1.5f, {{0, 1}, {1, 0}, {0, 0}}},
      {14.5f, 8.0f, {{2, 1}}},
      {8.0f, 14.5f, {{1, 2}}},
      {8.0f, 8.0f, {}},
      {14.0f, 2.0f, {}},
  };
  for (const Case& c : cases) {
    NeighbourLog layer;
    EXPECT_TRUE(chunk.CheckTreePosition(layer, c.x, c.z));
    EXPECT_EQ(layer.asked, c.asked) << c.x << ", " << c.z;
  }
}

// Breeding: how many candidates a rule tries, seen in the draws it takes.
// Every candidate stands on water, so it takes exactly its four draws.
class BreedCountTest : public MapItemTest {
 protected:
  // The shared generator's next value after the chunk, against a copy of
  // the chunk's seed advanced by the count draw and n candidates.
  int CandidatesTried(int32_t min, int32_t max) {
    mf::MapDescription m = ChunkMap();
    m.treeRules = {{3, 0.5f, min, max, {1}}};
    for (int x = 16; x < 32; ++x) {
      for (int z = 16; z < 32; ++z) m.SetCell(x, z, 2);
    }
    m.chunks = {{0, 5, {}, {}, {{0, 8, 8}}, {}}};
    Load(m);
    MakeManager();
    Chunk(MapItemLayerType::Item, 5).InitData(Layer(MapItemLayerType::Item));
    const float next = engine::Random::value();
    for (int n = 0; n < 8; ++n) {
      engine::RandomSource ref(static_cast<uint32_t>(config->GetGridIDByPos(16, 16)));
      ref.Range(min, max);
      for (int i = 0; i < n; ++i) {
        ref.Range(-1, 2);
        ref.value();
        ref.Range(-1, 2);
        ref.value();
      }
      if (ref.value() == next) return n;
    }
    return -1;
  }
};

TEST_F(BreedCountTest, CountsComeFromTheHalfOpenRange) {
  EXPECT_EQ(CandidatesTried(3, 3), 3);
  const int between = CandidatesTried(3, 5);
  EXPECT_TRUE(between == 3 || between == 4) << between;
  EXPECT_EQ(CandidatesTried(0, 1), 0);
}

TEST_F(MapItemTest, SurfaceItemsHideByTheirKeysScale) {
  mf::MapDescription m = ChunkMap();
  m.scales = {{6, 1.5f}};
  m.chunks = {{1, 5, {{6, 1, 1, 0, 0}, {5, 2, 2, 0, 0}}, {}, {}, {}}};
  Load(m);
  MakeManager();
  MapItemChunk& chunk = Chunk(MapItemLayerType::Surface, 5);
  chunk.InitData(Layer(MapItemLayerType::Surface));
  const auto& items = *chunk.FindItems(MapItemType::None);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_FLOAT_EQ(items[0].hideScale, 1.5f);
  EXPECT_EQ(items[1].hideScale, kMaxFloat) << "a key without scale is never hidden";
}

TEST_F(MapItemTest, ADamagedBlockLogsOnceAndShowsNothing) {
  mf::MapDescription m = ChunkMap();
  m.chunks = {{0, 5, {{5, 2, 2, 0, 0}}, {}, {}, {}}, {0, 6, {{5, 3, 3, 0, 0}}, {}, {}, {}}};
  Load(m);
  MakeManager(false);
  MapItemChunk& broken = Chunk(MapItemLayerType::Item, 5);
  broken.Position = 1 << 20;  // past the end of the terrain file
  MapItemLayer& layer = Layer(MapItemLayerType::Item);
  broken.Show(&layer);
  EXPECT_TRUE(broken.IsInited());
  EXPECT_TRUE(broken.Items().empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Item 5"), std::string::npos) << errors[0];
  broken.Hide(&layer);
  broken.Show(&layer);
  EXPECT_EQ(errors.size(), 1u) << "built once, not read again";
  // The next chunk builds as usual.
  MapItemChunk& next = Chunk(MapItemLayerType::Item, 6);
  next.Show(&layer);
  EXPECT_EQ(next.Items().size(), 1u);
  EXPECT_EQ(manager->Items(MapItemType::Building)->size(), 1u);
}

}  // namespace
