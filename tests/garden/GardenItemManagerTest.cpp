// The garden's item streaming: the view update's two-frame rhythm, shared
// cells, item and water placement with and without instancing, the owner
// answers of the drawers, object scales, and a second set-up.
#include <gtest/gtest.h>

#include "core/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "garden/GardenFixture.h"
#include "garden/GardenItemChunk.h"
#include "worldmap/core/MapDefine.h"

namespace {

using namespace garden_testing;
using engine::Vector3;

constexpr int32_t kWidth = 40;
constexpr uint8_t kRock = 2, kWater = 4;

// Row by row: cell (13, 20) is 13 + 20 * 40 = 813.
int32_t Id(int32_t x, int32_t z) { return x + z * kWidth; }

// 40 × 40 cells in chunks of 10 (4 a row). Chunk 9 starts at (10, 20),
// chunk 10 at (20, 20).
gf::GardenDescription StreamGarden() {
  gf::GardenDescription g = EmptyGarden(kWidth, 10);
  g.items.push_back({2, "pond"});
  // dx 2 at local (1, 0) of chunk 9: cell (13, 20).
  g.chunks[9].items.push_back({kRock, 1, 0, 2, 0, 0});
  // Two records on cell (15, 25): chunk 9's own and chunk 10's moved 5 west.
  g.chunks[9].items.push_back({kRock, 5, 5, 0, 0, 0});
  // 20 + 0 - 5 = 15 and 20 + 5 = 25: a record may land in a cell outside its own chunk, which is
  // how two chunks come to share one object.
  g.chunks[10].items.push_back({1, 0, 5, -5, 0, 0});
  // Local (2, 3) of chunk 9 is cell (12, 23). The -1 and 1 are scale factors and come back as
  // InitScale (-1, 1, 1).
  g.chunks[9].waters.push_back({kWater, 2, 3, -1, 1, 0});
  return g;
}

class GardenItemManagerTest : public GardenTest {
 protected:
  // The flag is static and would carry over into later tests.
  void TearDown() override {
    GameConfig::SupportInstancing = true;
    GardenTest::TearDown();
  }
  // The scene, its view 4 cells around the camera root (an orthographic size of 0.5).
  GardenScene Stream(bool instancing) {
    // Set before the scene's first frame, because the item manager fixes its choice during set-up.
    GameConfig::SupportInstancing = instancing;
    WriteGarden(StreamGarden());
    GardenScene s = MakeGardenScene(kWidth);
    s.camera->SetOrthographicSize(0.5f);
    s.cameraRoot->SetLocalPosition({15, 0, 25});
    Step();
    // ceil(0.5 * 1.4142135) + 3 = 4. Around (15, 25) that covers cells 11 to 19 by 21 to 29, all
    // inside chunk 9, so no neighbour is shown at first.
    EXPECT_EQ(MapDefine::CameraViewOffset, 4);
    return s;
  }
  // Moves the camera root and runs one frame, which shows the new chunks but does not yet hide the
  // old ones. Tests that need the old chunk gone call Step once more.
  void LookAt(GardenScene& s, float x, float z) {
    s.cameraRoot->SetLocalPosition({x, 0, z});
    Step();
  }
};

// Showing comes before hiding, so an object needed by both the old and the new chunk is never
// dropped in between; its Reference counts the records that hold it.
TEST_F(GardenItemManagerTest, AStillCameraChangesNothingAndAMoveHidesTheOldChunkOneFrameLater) {
  GardenScene s = Stream(false);
  ASSERT_NE(s.items->ItemAt(Id(13, 20)), nullptr);
  GardenItemObject* rock = s.items->ItemAt(Id(13, 20));
  const size_t shown = s.items->Items().size();
  EXPECT_EQ(shown, 3u) << "the rock, the shared cell and the water tile of chunk 9";
  Step(3);
  EXPECT_EQ(s.items->Items().size(), shown);
  // An equal count would also fit a hide and a new show; the same pointer rules that out.
  EXPECT_EQ(s.items->ItemAt(Id(13, 20)), rock) << "nothing was hidden and shown again";

  // One chunk east: chunk 10 at once, chunk 9 still there in that frame.
  LookAt(s, 25, 25);
  EXPECT_EQ(s.items->ItemAt(Id(15, 25))->Reference, 2) << "chunk 10's record shares the cell";
  EXPECT_NE(s.items->ItemAt(Id(13, 20)), nullptr);
  // Chunk 9 is hidden now. The rock goes with its only record, while the shared cell drops from 2
  // to 1.
  Step();
  EXPECT_EQ(s.items->ItemAt(Id(13, 20)), nullptr) << "hidden on the next late frame";
  ASSERT_NE(s.items->ItemAt(Id(15, 25)), nullptr) << "kept while one chunk shows it";
  EXPECT_EQ(s.items->ItemAt(Id(15, 25))->Reference, 1);
  LookAt(s, 35, 35);
  // The second frame hides chunk 10 and with it the last reference to the shared cell.
  Step();
  EXPECT_TRUE(s.items->Items().empty()) << "both records hidden";
}

TEST_F(GardenItemManagerTest, ItemsMoveByWholeCellsAndWaterTilesScaleWithoutInstancing) {
  GardenScene s = Stream(false);
  EXPECT_FALSE(s.items->UseInstancing());
  GardenItemObject* rock = s.items->ItemAt(Id(13, 20));
  ASSERT_NE(rock, nullptr);
  // Chunk 9 starts at x 10, and local 1 plus the offset 2 gives 13.
  EXPECT_EQ(rock->LocalPosition(), Vector3(13, 0, 20));
  EXPECT_EQ(rock->Reference, 1);
  GardenItemObject* water = s.items->ItemAt(Id(12, 23));
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->LocalPosition(), Vector3(12, 0, 23));
  EXPECT_EQ(water->InitScale(), Vector3(-1, 1, 1));

  // The instance's own scale times the factors; given back as it came.
  auto* instance = engine::GameObject::Create("pond");
  // A different value on each axis, so that swapped factors would show.
  instance->transform()->SetLocalScale(Vector3(2, 3, 4));
  water->OnLoaded(instance);
  EXPECT_EQ(instance->transform()->LocalPosition(), Vector3(12, 0, 23));
  EXPECT_EQ(instance->transform()->LocalScale(), Vector3(-2, 3, 4));
  // Unload has to undo the factors, or the next user of the instance would inherit the mirrored x.
  water->Unload();
  EXPECT_EQ(instance->transform()->LocalScale(), Vector3(2, 3, 4));

  LookAt(s, 35, 35);
  Step();
  EXPECT_EQ(s.items->ItemAt(Id(12, 23)), nullptr) << "hidden with its chunk";
}

TEST_F(GardenItemManagerTest, WithInstancingWaterGoesToTheDrawerAndComesBackFromItsPool) {
  GardenScene s = Stream(true);
  EXPECT_TRUE(s.items->UseInstancing());
  EXPECT_EQ(s.items->ItemAt(Id(12, 23)), nullptr) << "no object for an instanced tile";
  MapInstancingBase* drawer = s.items->GetInstancing(MapItemType::Water, false);
  ASSERT_NE(drawer, nullptr);
  ASSERT_TRUE(drawer->Chunks().contains(9));
  // Kept raw to compare identity later. It outlives the chunk's removal only because the drawer's
  // pool holds on to the data.
  const MapInstancingBase::ChunkData* data = drawer->Chunks().at(9).get();
  // Chunk 9 is column 1, row 2 of 4 a row, so its corner is (10, 20) in cells.
  EXPECT_EQ(data->x, 10);
  EXPECT_EQ(data->z, 20);
  EXPECT_EQ(s.items->GetInstancing(MapItemType::Mountain, true), nullptr);
  LookAt(s, 35, 35);
  Step();
  // Gone after the same two frames as an object: one for the move, one for the hide.
  EXPECT_FALSE(drawer->Chunks().contains(9)) << "removed at once: no fading";
  LookAt(s, 15, 25);
  ASSERT_TRUE(drawer->Chunks().contains(9));
  EXPECT_EQ(drawer->Chunks().at(9).get(), data) << "from the drawer's pool";
  // No template of the water key: logged once by the drawer's owner.
  EXPECT_NE(std::find(errors.begin(), errors.end(), "物件加载失败: scene/garden/scenery/water/pond.prefab"),
            errors.end());
  // The owner's fixed answers.
  EXPECT_FALSE(s.items->EnableFade());
  EXPECT_EQ(s.items->FadeSpeed(), 0.0f);
  // Visible even for a cell outside the map; the garden does not cull by cell.
  EXPECT_TRUE(s.items->IsGridVisible(-5, 99));
  EXPECT_EQ(static_cast<int>(s.items->GetTerrainType(3, 4)), 0);
}

TEST_F(GardenItemManagerTest, TheInstancingChoiceIsFixedAtInitAndASecondSetUpKeepsThePlacedObjects) {
  GardenScene s = Stream(false);
  GardenItemObject* rock = s.items->ItemAt(Id(13, 20));
  ASSERT_NE(rock, nullptr);
  // Changed after set-up, so it has no effect until ResetGardenData runs the set-up again.
  GameConfig::SupportInstancing = true;
  EXPECT_FALSE(s.items->UseInstancing());
  s.controller->ResetGardenData();
  Step();
  EXPECT_TRUE(s.items->UseInstancing());
  EXPECT_EQ(s.items->ItemAt(Id(13, 20)), rock) << "kept, and shared by the chunk shown again";
  // The set-up keeps the placed object with its old reference, and showing chunk 9 afresh adds
  // one: 1 + 1 = 2.
  EXPECT_EQ(rock->Reference, 2);
  // SupportInstancing is still true here, so the manager's own switch alone is enough to turn
  // instancing off.
  s.items->EnableInstancing = false;
  s.controller->ResetGardenData();
  EXPECT_FALSE(s.items->UseInstancing());

  // Unlike a repeated set-up, disposal drops the placed objects and the chunk reader too.
  s.controller->Dispose();
  EXPECT_TRUE(s.items->Items().empty());
  EXPECT_EQ(s.items->ChunkReader(), nullptr);
}

TEST_F(GardenItemManagerTest, ChunksAreFoundInTheMapOnlyAndLoadedOnFirstNeed) {
  GardenScene s = Stream(false);
  GardenItemChunk* chunk = nullptr;
  int32_t id = 0;
  EXPECT_FALSE(s.items->FindChunk(-1, 0, id, chunk));
  EXPECT_EQ(id, -1);
  // Columns run from 0 to 3. Without the column check, 4 + 0 * 4 would name chunk 4, which is the
  // first of the next row.
  EXPECT_FALSE(s.items->FindChunk(4, 0, id, chunk));
  EXPECT_FALSE(s.items->FindChunk(-3, chunk));
  // Cell (35, 5) is column 3, row 0, hence chunk 3.
  ASSERT_TRUE(s.items->FindChunkInPosition(35, 5, chunk));
  EXPECT_EQ(chunk->ID(), 3);
  EXPECT_NE(chunk->Config(), nullptr) << "loaded before it is returned";
}

}  // namespace
