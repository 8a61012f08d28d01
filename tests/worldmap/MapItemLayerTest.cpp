// Item layers and the manager on camera paths: show ranges, chunk callbacks
// as the camera crosses borders and map copies, scene objects shared by
// cell and faded out, hidden cells, and the switch without instancing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/SpriteRenderer.h"
#include "engine/SystemInfo.h"
#include "engine/Transform.h"
#include "worldmap/MapItemFixture.h"
#include "worldmap/core/MapInstancingBase.h"

namespace {

using namespace map_testing;
using engine::Vector3;

// Records name a template by its one-based place in prefabCodes: 1 tree, 2 water, 3 mountain, 4
// applique, 5 building, 6 surface. Reordering the list changes what the key of every record in
// these tests stands for.
mf::MapDescription LayerMap() {
  mf::MapDescription m = SampleMap();
  m.prefabCodes = {kTreeCode, kWaterCode, kMountainCode, kAppliqueCode, kBuildingCode, kSurfaceCode};
  return m;
}

// A 4 × 4 grid of chunks that log their Show and Hide calls.
class LoggingChunk final : public IMapItemChunk {
 public:
  LoggingChunk(int32_t id, std::vector<std::string>& log) : m_id(id), m_log(&log) {}
  void Show(MapItemLayerBase*) override { m_log->push_back("+" + std::to_string(m_id)); }
  void Hide(MapItemLayerBase*) override { m_log->push_back("-" + std::to_string(m_id)); }
  void SetOffset(int32_t, int32_t) override {}
  bool IsTreeCanVisible(float, float) override { return true; }

 private:
  int32_t m_id;
  std::vector<std::string>* m_log;
};

class LoggingLayer final : public MapItemLayerBase {
 public:
  LoggingLayer() {
    for (int32_t id = 0; id < 16; ++id) m_chunks.push_back(std::make_unique<LoggingChunk>(id, log));
  }
  // Outside the grid id and chunk are left as they were, so only the return value tells a miss.
  // Nothing wraps here, unlike a real map. Ids run along x first: column 2, row 1 is chunk 2 + 4 *
  // 1 = 6.
  bool FindChunk(int32_t cx, int32_t cz, int32_t& id, IMapItemChunk*& chunk) override {
    if (cx < 0 || cx >= 4 || cz < 0 || cz >= 4) return false;
    id = cx + 4 * cz;
    chunk = m_chunks[static_cast<size_t>(id)].get();
    return true;
  }
  // This refresh's calls, sorted.
  std::vector<std::string> Take() {
    // The swap empties the log, so each call returns what happened since the previous one, even
    // over several refreshes. The sort is by text, not by number: "+10" comes before "+5", and "+"
    // before "-". Expected lists must be written in that order.
    std::vector<std::string> out;
    out.swap(log);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Every chunk keeps this member's address, so the layer has to stay where it was built. Handing
  // its unique_ptr to the manager moves only the pointer, which also keeps a reference to the
  // layer valid.
  std::vector<std::string> log;

 private:
  std::vector<std::unique_ptr<LoggingChunk>> m_chunks;
};

using Calls = std::vector<std::string>;

// The view reaches 8 cells to each side of the camera. At x 31.9 it spans 23.9 to 39.9, still
// columns 1 and 2; at x 40 it spans 32 to 48, columns 2 and 3. Column 3 in rows 1 and 2 gives ids
// 7 and 11, and the column left behind gives 5 and 9.
TEST_F(MapItemTest, ChunksFollowTheCameraAndGoOneRefreshLate) {
  Load(LayerMap());
  MakeManager(false);
  auto owned = std::make_unique<LoggingLayer>();
  LoggingLayer& layer = *owned;
  layer.Init(64, 16, engine::Vector2(0, 10), false);
  manager->AddDynamicLayer(std::move(owned));

  // Cells 16 to 32 around (24, 24): chunks 1 and 2 both ways.
  manager->Refresh(Vector3(24, 0, 24));
  EXPECT_EQ(layer.Take(), (Calls{"+10", "+5", "+6", "+9"}));
  manager->Refresh(Vector3(25, 0, 25.5f));
  manager->Refresh(Vector3(31.9f, 0, 24));
  EXPECT_EQ(layer.Take(), Calls{}) << "within the same chunks";
  // One column further: the new one at once, the old one a refresh later.
  manager->Refresh(Vector3(40, 0, 24));
  EXPECT_EQ(layer.Take(), (Calls{"+11", "+7"}));
  manager->Refresh(Vector3(40, 0, 24));
  EXPECT_EQ(layer.Take(), (Calls{"-5", "-9"}));
  manager->Refresh(Vector3(40, 0, 24));
  EXPECT_EQ(layer.Take(), Calls{});
}

TEST_F(MapItemTest, AShowRangeGatesTheLayerInclusively) {
  mf::MapDescription m = LayerMap();
  m.layers[2].showMin = 2.0f;
  m.layers[2].showMax = 5.0f;
  m.chunks = {{2, 0, {{5, 3, 3, 0, 0}}, {}, {}, {}}};
  Load(m);
  MakeManager(false);
  // This is the manager's own table, not a snapshot, so the checks below see each change without
  // fetching it again. Fading is off, so an entry goes as soon as its chunk is hidden.
  const auto& buildings = *manager->Items(MapItemType::Building);
  manager->Refresh(Vector3(4, 0, 4));
  EXPECT_TRUE(buildings.empty()) << "scale 1 is below the range";
  // SetScale refreshes the layers by itself: the building appears with no Refresh in between. For
  // the same reason the change to 1.99 counts as the refresh that drops the chunk, and the next
  // Refresh is the one that hides it.
  manager->SetScale(2.0f);
  EXPECT_EQ(buildings.size(), 1u);
  manager->SetScale(5.0f);
  EXPECT_EQ(buildings.size(), 1u);
  manager->SetScale(1.99f);
  EXPECT_EQ(buildings.size(), 1u) << "hidden one refresh later";
  manager->Refresh(Vector3(4, 0, 4));
  EXPECT_TRUE(buildings.empty());
}

TEST_F(MapItemTest, AFocusMapOnlyLayerFollowsTheCameraIntoTheNextCopy) {
  mf::MapDescription m = LayerMap();
  // Surface (focus map only): a building in chunk 0 and one in chunk 3.
  m.chunks = {{1, 0, {{5, 4, 4, 0, 0}}, {}, {}, {}}, {1, 3, {{5, 12, 4, 0, 0}}, {}, {}, {}}};
  Load(m);
  MakeManager(false);
  const auto& buildings = *manager->Items(MapItemType::Building);
  // Ids are built from the cell wrapped into the map, so a building has the same id in every copy.
  // The one at cell 4 is still found under this id when it is shown at 68 in the next copy.
  const int32_t west = manager->GetItemID(MapItemLayerType::Surface, 4, 4);
  const int32_t east = manager->GetItemID(MapItemLayerType::Surface, 60, 4);
  EXPECT_EQ(east, 60 + 64 * 4 + 10000000);
  // The view spans x 52 to 68 and so passes the border at 64, but the camera is still in the first
  // copy. At x 70 the camera is in the second, and the view from 62 still touches the first copy's
  // last chunk.
  manager->Refresh(Vector3(60, 0, 8));
  EXPECT_TRUE(buildings.contains(east));
  EXPECT_FALSE(buildings.contains(west)) << "chunk 0 of the next copy is in view, not in focus";
  manager->Refresh(Vector3(70, 0, 8));
  EXPECT_TRUE(buildings.contains(west)) << "the new copy's chunk in the same frame";
  EXPECT_TRUE(buildings.contains(east));
  manager->Refresh(Vector3(70, 0, 8));
  EXPECT_FALSE(buildings.contains(east)) << "the old copy's a refresh later";
}

TEST_F(MapItemTest, RecordsOfOneCellShareAnObjectThatFadesOutWhenBothLeave) {
  Load(LayerMap());
  MakeManager(true);
  // A building at (18, 2) and one at (20, 2) whose origin is (18, 2).
  const std::vector<MapItemData> a{MapItemData(5, 2, 2, 0, 0, 1, 3.0e38f)};
  const std::vector<MapItemData> b{MapItemData(5, 4, 2, 2, 0, 1, 3.0e38f)};
  // The 16, 0 is the chunk's low corner, added to each record's local cell. The first record gives
  // 16 + 2 = 18; the second gives 16 + 4 = 20, less its dx of 2, again 18. Equal cells mean equal
  // ids, so the second call raises the count on the first object.
  manager->AddItems(MapItemLayerType::Item, 0, 0, 16, 0, a);
  manager->AddItems(MapItemLayerType::Item, 0, 0, 16, 0, b);
  const auto& buildings = *manager->Items(MapItemType::Building);
  ASSERT_EQ(buildings.size(), 1u);
  MapResourceObject& object = *buildings.begin()->second;
  EXPECT_EQ(object.Reference, 2);
  // Its instance arrives with a sprite and fades in.
  auto* instance = engine::GameObject::Create("building");
  auto* renderer = instance->AddComponent<engine::SpriteRenderer>();
  // The test hands over the instance itself, in the loader's place. The sprite must be on it
  // before this call, which sets its alpha to 0 for the fade to start from.
  object.OnLoaded(instance);
  EXPECT_EQ(renderer->color().a, 0.0f);
  for (int i = 0; i < 6; ++i) {
    Step();
    manager->Refresh(Vector3(200, 0, 200));
  }
  EXPECT_EQ(renderer->color().a, 1.0f);

  manager->RemoveItems(MapItemLayerType::Item, 16, 0, a);
  EXPECT_EQ(object.Reference, 1);
  // Only the removal that brings the count to zero starts the fade. The entry stays in the table
  // until later refreshes have finished it, so the object can still be read after this call.
  manager->RemoveItems(MapItemLayerType::Item, 16, 0, b);
  Step();
  manager->Refresh(Vector3(200, 0, 200));
  ASSERT_EQ(buildings.size(), 1u) << "still fading out";
  EXPECT_EQ(object.Status(), MapResourceObject::FadeStatus::FadeOut);
  EXPECT_TRUE(instance->activeSelf());
  for (int i = 0; i < 6; ++i) {
    Step();
    manager->Refresh(Vector3(200, 0, 200));
  }
  EXPECT_TRUE(buildings.empty());
}

TEST_F(MapItemTest, SceneObjectsAreKeyedByTheirCell) {
  Load(LayerMap());
  MakeManager(false, false);
  EXPECT_FALSE(manager->UseInstancing());
  // A tree 0.4 west of cell 0 stands in cell −1, which wraps to 63.
  const std::vector<MapItemData> tree{MapItemData(1, 0, 5, -40, 0, 1, 3.0e38f)};
  // The hundredths count towards the cell: 0 − 0.40 is −0.4, which rounds down to −1. Cutting
  // towards zero would give cell 0 instead. RemoveItems has to reach the same id from the same
  // record, or the tree would stay in the table.
  manager->AddItems(MapItemLayerType::Item, 0, 0, 0, 0, tree);
  const auto& trees = *manager->Items(MapItemType::Tree);
  EXPECT_TRUE(trees.contains(63 + 64 * 5));
  manager->RemoveItems(MapItemLayerType::Item, 0, 0, tree);
  EXPECT_TRUE(trees.empty());

  // A water tile's extent is its scale, times the template's own, whatever the item scale.
  const std::vector<MapItemData> water{MapItemData(2, 1, 1, 3, -1, 1, 3.0e38f)};
  manager->SetScale(1.7f);
  // For water dx and dz are a size, not a shift of the origin, so the tile is keyed by its own
  // cell (1, 1). The template's scale of 2 gives 3 * 2 = 6 on x and −1 * 2 = −2 on z, with y left
  // at 2.
  manager->AddItems(MapItemLayerType::Item, 0, 0, 0, 0, water);
  MapResourceObject& tile = *manager->Items(MapItemType::Water)->at(1 + 64);
  auto* instance = engine::GameObject::Create("water");
  instance->transform()->SetLocalScale(Vector3(2, 2, 2));
  tile.OnLoaded(instance);
  EXPECT_EQ(instance->transform()->LocalScale(), Vector3(6, 2, -2));
  manager->SetScale(0.5f);
  EXPECT_EQ(instance->transform()->LocalScale(), Vector3(6, 2, -2));

  // Items of other types stand at their origin; Surface ids are apart from Item ids.
  const std::vector<MapItemData> mountain{MapItemData(3, 5, 5, 2, 1, 1, 3.0e38f)};
  manager->AddItems(MapItemLayerType::Surface, 0, 0, 0, 0, mountain);
  EXPECT_TRUE(manager->Items(MapItemType::Mountain)->contains(3 + 64 * 4 + 10000000));
}

TEST_F(MapItemTest, AJumpOfHalfAMapShowsEveryChunkAgainAtItsNewOffset) {
  mf::MapDescription m = LayerMap();
  m.chunks = {{0, 0, {{5, 4, 4, 0, 0}}, {}, {}, {}}};
  Load(m);
  MakeManager(false);
  const auto& buildings = *manager->Items(MapItemType::Building);
  const int32_t id = manager->GetItemID(MapItemLayerType::Item, 4, 4);
  manager->Refresh(Vector3(8, 0, 8));
  ASSERT_TRUE(buildings.contains(id));
  EXPECT_EQ(buildings.at(id)->LocalPosition(), Vector3(4, 0, 4));
  // Two maps east: the same chunk ids, hidden first, then shown in the new copy.
  manager->Refresh(Vector3(8 + 128, 0, 8));
  ASSERT_TRUE(buildings.contains(id));
  EXPECT_EQ(buildings.at(id)->LocalPosition(), Vector3(4 + 128, 0, 4));
  // Both showings use the same id, so a missed hide would leave a count of 2 here.
  EXPECT_EQ(buildings.at(id)->Reference, 1);
}

TEST_F(MapItemTest, TreesPastAChunksLowEdgeStandInTheSameCellBothWays) {
  Load(LayerMap());
  MakeManager(false, false);
  // Bred half a cell west of chunk (16, 16)'s edge: x byte 255, dx −50.
  const std::vector<MapItemData> tree{MapItemData(1, 255, 3, -50, 0, 1, 3.0e38f)};
  manager->AddItems(MapItemLayerType::Item, 0, 0, 16, 16, tree);
  const auto& trees = *manager->Items(MapItemType::Tree);
  ASSERT_EQ(trees.size(), 1u);
  // The byte 255 stands for −1: 16 − 1 − 0.5 = 14.5, cell 14. The id alone can't show this, since
  // 16 + 255 − 0.5 = 270.5 also wraps to 14 on a map 64 wide. The position check below tells the
  // two apart.
  EXPECT_TRUE(trees.contains(14 + 64 * 19));
  EXPECT_EQ(trees.begin()->second->LocalPosition(), Vector3(14.5f, 0, 19));
  EXPECT_NE(engine::ComponentRegistry::Find("MapItemManager"), nullptr) << "scenes and templates carry the manager";
}

TEST_F(MapItemTest, HiddenCellsReachIntoTheirNeighbours) {
  Load(LayerMap());
  MakeManager();
  // The cases bracket how far the hidden cell reaches. On x, 0.1 past its edge is hidden and 0.5
  // is not; on z, 0.1 is hidden and 0.3 is not. The last case is (3.5, 4.5) one map away on both
  // axes.
  manager->SetItemVisible(3, 4, false);
  struct Case {
    float x, z;
    bool visible;
  } cases[] = {{3.5f, 4.5f, false}, {2.9f, 4.5f, false}, {2.5f, 4.5f, true}, {4.1f, 4.5f, false},
               {4.5f, 4.5f, true},  {3.5f, 5.1f, false}, {3.5f, 5.3f, true}, {3.5f + 64, 4.5f - 64, false}};
  for (const Case& c : cases) EXPECT_EQ(manager->IsGridVisible(c.x, c.z), c.visible) << c.x << ", " << c.z;
  manager->SetItemVisible(3, 4, true);
  EXPECT_TRUE(manager->IsGridVisible(3.5f, 4.5f));

  mf::MapDescription wide = LayerMap();
  wide.width = 100;
  // Load destroys the scene object of the first manager, so the manager pointer must not be used
  // until MakeManager has set it again.
  Load(wide);
  MakeManager();
  // The wrap follows the loaded map's width: −1 becomes 99 here, where the first map would give
  // 63.
  manager->SetItemVisible(-1, 0, false);
  EXPECT_TRUE(manager->HideGrids().contains(99));
}

TEST_F(MapItemTest, TreesAndWaterGoToTheDrawersAndTemplatesThatFailAreLogged) {
  mf::MapDescription m = LayerMap();
  m.chunks = {{0, 0, {}, {{2, 3, 3}}, {}, {{0, 0, 0}}}};
  m.forests = {{0, {{1, 5.5f, 5.5f, 1.0f}}}};
  Load(m);
  MakeManager();
  manager->Refresh(Vector3(8, 0, 8));
  MapItemLayer& layer = Layer(MapItemLayerType::Item);
  ASSERT_TRUE(layer.Instancing().contains(MapItemType::Tree));
  ASSERT_TRUE(layer.Instancing().contains(MapItemType::Water));
  EXPECT_TRUE(layer.Instancing().at(MapItemType::Tree)->Chunks().contains(0));
  EXPECT_TRUE(manager->Items(MapItemType::Tree)->empty()) << "never scene objects with instancing";
  // No loader here: each template is reported by its path.
  for (uint8_t key : {1, 2}) {
    const std::string line = "物件加载失败: " + layer.GetItemPath(key);
    EXPECT_NE(std::find(errors.begin(), errors.end(), line), errors.end()) << line;
  }
  EXPECT_EQ(layer.GetItemPath(2), "scene/world/scenery/water/water2.prefab");
}

TEST_F(MapItemTest, WithoutInstancingSupportNothingFadesAndRemovalIsImmediate) {
  engine::SystemInfoValues values = engine::SystemInfo::Current();
  values.supportsInstancing = false;
  // These values are shared by the whole process, so the Reset at the end has to run. The checks
  // in between are EXPECTs, which carry on after a failure; an ASSERT would return before it.
  // GameConfig::SupportInstancing needs no such step, as SetUp turns it on again.
  engine::SystemInfo::Set(values);
  // What GameConfig takes from the device at start-up.
  GameConfig::SupportInstancing = engine::SystemInfo::Current().supportsInstancing;
  mf::MapDescription m = LayerMap();
  m.chunks = {{0, 0, {}, {}, {}, {{0, 0, 0}}}};
  m.forests = {{0, {{1, 5.5f, 5.5f, 1.0f}}}};
  Load(m);
  // Both features are asked for, and Init turns them down because the device flag was cleared
  // first. Clearing it after this call would come too late for the checks below.
  MakeManager(true, true);
  EXPECT_FALSE(manager->UseInstancing());
  EXPECT_FALSE(manager->EnableFade);
  manager->Refresh(Vector3(8, 0, 8));
  EXPECT_EQ(manager->Items(MapItemType::Tree)->size(), 1u);
  EXPECT_TRUE(Layer(MapItemLayerType::Item).Instancing().empty());
  manager->SetScale(10.0f);  // above the show range: hidden at the next refresh
  manager->Refresh(Vector3(8, 0, 8));
  EXPECT_TRUE(manager->Items(MapItemType::Tree)->empty()) << "removed at once";
  engine::SystemInfo::Reset();
}

}  // namespace
