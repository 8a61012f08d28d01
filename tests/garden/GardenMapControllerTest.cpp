// The garden controller: set-up order and repeat, the column-major tree
// words and the server's pairs, the reachable-tree list, the forwards to the
// mask, fog and item manager, the view refresh, calls before the set-up and
// destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "garden/GardenFixture.h"
#include "garden/GardenMaskItemType.h"
#include "worldmap/core/MapDefine.h"

namespace {

using namespace garden_testing;
using engine::Vector2Int;
using Cells = std::vector<Vector2Int>;

class GardenMapControllerTest : public GardenTest {};

// The scene is built without a frame first, to separate what creation does (only Instance) from
// what the first frame does. Then the set-up is run a second time to see which state it renews and
// which it keeps.
TEST_F(GardenMapControllerTest, SetUpRunsOnTheFirstFrameInOrderAndARepeatKeepsTheListAndCount) {
  gf::GardenDescription g = EmptyGarden(20, 10);
  g.AddTree(3, 3, 0, 0, 1, 1);
  g.AddTree(4, 3, 0, 0, 1, 1);
  WriteGarden(g);
  GardenScene s = MakeGardenScene(20);
  EXPECT_EQ(GardenMapController::Instance, s.controller) << "set when created";
  EXPECT_FALSE(s.controller->IsReady());
  Step();
  ASSERT_TRUE(s.controller->IsReady());
  ASSERT_NE(s.controller->ItemConfig(), nullptr);
  EXPECT_EQ(s.controller->ItemConfig()->MapWidth, 20);
  ASSERT_NE(s.items->ChunkCache(), nullptr) << "the item manager's set-up ran";
  // The fog is given the mask's texture, so the mask has to be set up before it.
  EXPECT_EQ(s.fog->MaskTexture(), s.texture) << "after the mask, with its texture";
  ASSERT_NE(s.fog->FogTexture(), nullptr);
  EXPECT_EQ(s.mask->Texture(), s.texture);
  // The scene's texture starts with 7 in this byte, so a 0 shows that the mask really wrote it.
  EXPECT_EQ(s.Byte(5, 5, 1), 0) << "the mask's set-up cleared G";

  s.controller->FillFullTree();
  EXPECT_EQ(s.controller->GetTreeTotal(), 2);
  EXPECT_EQ(s.controller->GetUnSurroundTrees(), (Cells{{3, 3}, {4, 3}}));
  GardenConfig* first = s.controller->ItemConfig();
  const auto* firstCache = s.items->ChunkCache();
  s.controller->ResetGardenData();
  EXPECT_NE(s.controller->ItemConfig(), nullptr);
  // The total and the list of reachable trees belong to the last fill, while the count comes from
  // the mask. Between a set-up and the next fill the two therefore disagree: total 2, count 0.
  EXPECT_EQ(s.controller->GetTreeTotal(), 2) << "kept until the next fill";
  EXPECT_EQ(s.controller->GetUnSurroundTrees().size(), 2u);
  EXPECT_EQ(s.controller->GetTreeCount(), 0) << "the mask starts empty again";
  EXPECT_NE(s.items->ChunkCache(), firstCache) << "the item manager set up again";
  (void)first;
}

// The layout is packed into 32-bit words by column: word x * 5 + z / 32, bit z % 32. The server
// sends pairs of word index and bits, and these switch layout trees off.
TEST_F(GardenMapControllerTest, TreeWordsAreColumnMajorAndServerPairsToggleLayoutTrees) {
  gf::GardenDescription g = EmptyGarden(150, 10);
  g.AddTree(3, 70, 0, 0, 1, 1);
  g.AddTree(10, 10, 0, 0, 1, 1);
  g.AddTree(149, 149, 0, 0, 1, 1);
  GardenScene s = Garden(g);
  const std::vector<uint32_t> words = s.controller->BuildLayoutWords();
  // A column of 150 cells needs 5 words, the last one partly used, and 150 * 5 is 750.
  ASSERT_EQ(words.size(), 750u) << "5 words a column";
  EXPECT_EQ(words[17], 0x40u) << "(3, 70): bit 6 of word 3 * 5 + 2";
  EXPECT_EQ(words[10 * 5], 1u << 10);
  // 149 / 32 is 4 with 21 left over, so the last tree sits in the last word, 749.
  EXPECT_EQ(words[149 * 5 + 4], 1u << 21);

  // An empty server list means that nothing was felled, so the whole layout is planted.
  s.controller->FillFullTree(std::vector<uint32_t>{});
  EXPECT_TRUE(s.items->IsWaitingForFog(10 + 10 * 150)) << "the tree in view waits: the fog is laid after it";
  // The trees are placed before the fog is filled, so a tree in view cannot know yet whether it is
  // hidden. This call places the waiting ones whose fog is clear.
  s.controller->RefreshNoneFogTreeLoad();
  EXPECT_NE(s.items->ItemAt(10 + 10 * 150), nullptr) << "placed once its fog is known to be clear";
  EXPECT_EQ(s.controller->GetTreeTotal(), 3);
  EXPECT_EQ(s.controller->GetTreeCount(), 3);
  EXPECT_TRUE(s.controller->IsTree(3, 70));

  // Felled on the server: the pair toggles the layout tree off.
  s.controller->SetAllClear();
  EXPECT_EQ(s.controller->GetTreeCount(), 0);
  s.controller->FillFullTree(std::vector<uint32_t>{17, 0x40});
  EXPECT_FALSE(s.controller->IsTree(3, 70));
  EXPECT_EQ(s.controller->GetTreeCount(), 2);
  // The total counts the layout's trees, felled or not; only the count follows the server.
  EXPECT_EQ(s.controller->GetTreeTotal(), 3);

  // Against a word without layout trees the pair changes nothing; an index
  // past the words is logged and skipped, the rest still apply; a lone
  // trailing value is ignored.
  s.controller->SetAllClear();
  // The list is compared whole below, so it must hold this fill's messages only.
  errors.clear();
  // Four cases in one list: word 18 without layout trees, word 750 one past the end, word 50 with
  // the tree at (10, 10), and a 17 without a partner.
  s.controller->FillFullTree(std::vector<uint32_t>{18, 0x40, 750, 1, 50, 1u << 10, 17});
  EXPECT_EQ(errors, (std::vector<std::string>{"树的数据客户端数组长度与服务器数组长度不匹配"}));
  // Word 18 is 3 * 5 + 3, so bit 6 is z 102. A bare toggle would plant a tree there that the
  // layout does not have.
  EXPECT_FALSE(s.mask->HasTree(3, 102)) << "word 18 held no layout tree and stays 0";
  EXPECT_FALSE(s.controller->IsTree(10, 10)) << "the pair after the bad one applied";
  EXPECT_TRUE(s.controller->IsTree(3, 70)) << "the trailing 17 is no pair";
  EXPECT_EQ(s.controller->GetTreeCount(), 2);
  // A fill adds trees and never removes one.
  const int32_t applied = s.fog->ApplyCount();
  // Zero words name no tree at all, yet the two standing trees remain; the call still refreshes
  // the placed trees and fills the fog again.
  s.controller->FillTrees(std::vector<uint32_t>(750, 0u));
  EXPECT_EQ(s.controller->GetTreeCount(), 2);
  EXPECT_EQ(s.items->ItemAt(10 + 10 * 150), nullptr) << "the tree refresh follows the mask";
  EXPECT_EQ(s.fog->ApplyCount(), applied + 1) << "the fog's fill applies at once";
}

// A tree is reachable when it has no fog and at least one of its four sides is open. The fill
// lists the trees by that rule, and SetTreeFall then adds neighbours to the list without scanning
// the map again.
TEST_F(GardenMapControllerTest, FellingATreeListsItsFreedNeighboursAndUnenclosedDiagonals) {
  // A diamond of radius 2 around (5, 5), with (4, 6) enclosed by two more.
  gf::GardenDescription g = EmptyGarden(20, 10);
  for (int z = 3; z <= 7; ++z) {
    for (int x = 3; x <= 7; ++x) {
      // Thirteen trees. The two added below close the west and north sides of (4, 6), whose other
      // two neighbours are in the diamond.
      if (std::abs(x - 5) + std::abs(z - 5) <= 2) g.AddTree(x, z, 0, 0, 1, 1);
    }
  }
  g.AddTree(3, 6, 0, 0, 1, 1);
  g.AddTree(4, 7, 0, 0, 1, 1);
  // Three diagonals under fog (their whole fog squares): the fill does not list them.
  for (auto [cx, cz] : {std::pair{6, 6}, {4, 4}, {6, 4}}) {
    // HasFog needs the whole 3 by 3 square fogged, so fogging the tree's own cell would not be
    // enough. The squares overlap, and some cells are listed more than once.
    for (int z = cz - 1; z <= cz + 1; ++z) {
      for (int x = cx - 1; x <= cx + 1; ++x) g.fogCells.push_back(x + z * 20);
    }
  }
  GardenScene s = Garden(g);
  s.controller->FillFullTree();
  for (auto [x, z] : {std::pair{6, 6}, {4, 4}, {6, 4}}) EXPECT_TRUE(s.fog->HasFog(x, z)) << x << "," << z;
  const Cells initial = s.controller->GetUnSurroundTrees();
  for (const Vector2Int& c : initial) {
    EXPECT_FALSE(s.controller->CellSurroundTree(c.x, c.y)) << c.x << "," << c.y;
    EXPECT_FALSE(s.fog->HasFog(c.x, c.y));
  }
  // The order is by column, then by z. (5, 3) lies among the fogged cells but is still listed,
  // since its square reaches the clear row z 2.
  EXPECT_EQ(initial, (Cells{{3, 5}, {3, 6}, {4, 7}, {5, 3}, {5, 7}, {7, 5}}));
  EXPECT_TRUE(s.controller->CellSurroundTree(5, 5));
  EXPECT_TRUE(s.controller->CellSurroundTree(4, 6));

  // The flag is only ever raised by the controller here, so it is lowered by hand before each step
  // that should raise it.
  s.controller->m_changeUnSurroundTrees = false;
  s.controller->SetTreeFall(5, 5);
  EXPECT_TRUE(s.controller->m_changeUnSurroundTrees);
  EXPECT_FALSE(s.controller->HasTree(5, 5));
  ASSERT_NE(s.items->TreeStatus(5 + 5 * 20), nullptr);
  EXPECT_EQ(s.items->TreeStatus(5 + 5 * 20)->TreeAnimatorStatus,
            GardenTreeAnimatorClipStatus::GardenTreeAnimatorClipStatus_Fall);
  EXPECT_EQ(s.fog->CellTexel(5, 5)[3], 0) << "the fog square cleared";
  // The felled tree's square covers cells 4 to 6 both ways and so puts a clear texel into the
  // square of (6, 6).
  EXPECT_FALSE(s.fog->HasFog(6, 6));
  Cells expected = initial;
  // New entries go to the end, the four side neighbours first and the diagonals after them, so the
  // order matters in the comparison.
  for (const Vector2Int& c : Cells{{4, 5}, {6, 5}, {5, 6}, {5, 4}, {6, 6}, {4, 4}, {6, 4}}) expected.push_back(c);
  EXPECT_EQ(s.controller->GetUnSurroundTrees(), expected) << "(4, 6) stays enclosed";

  // Felling a listed tree takes it out; a listed neighbour is not listed twice.
  s.controller->SetTreeFall(4, 5);
  // The remaining entries keep their order when one is taken out.
  expected.erase(std::find(expected.begin(), expected.end(), Vector2Int(4, 5)));
  expected.emplace_back(4, 6);  // a side neighbour is listed without the enclosure test
  // Of the other neighbours, (5, 5) is already felled, and the rest of the trees around (4, 5) are
  // in the list, so (4, 6) is the only addition.
  EXPECT_EQ(s.controller->GetUnSurroundTrees(), expected) << "(3, 5) and (4, 4) were listed already";

  // Locks set the changed flag; only locking reaches the item manager.
  s.controller->m_changeUnSurroundTrees = false;
  s.controller->LockTree(3, 5, true);
  EXPECT_TRUE(s.controller->IsLockTree(3, 5));
  EXPECT_TRUE(s.controller->m_changeUnSurroundTrees);
  ASSERT_NE(s.items->TreeStatus(3 + 5 * 20), nullptr);
  EXPECT_TRUE(s.items->TreeStatus(3 + 5 * 20)->UseModel) << "the locked tree takes its model form";
  s.controller->LockTree(3, 5, false);
  EXPECT_FALSE(s.controller->IsLockTree(3, 5));
  EXPECT_TRUE(s.items->TreeStatus(3 + 5 * 20)->UseModel) << "unlocking keeps the form";
  EXPECT_TRUE(s.controller->IsSceneHaveTree());
}

TEST_F(GardenMapControllerTest, ForwardsReachTheFogAndTheItemManager) {
  gf::GardenDescription g = EmptyGarden(20, 10);
  // The offsets are hundredths of a cell: 12 - 0.50 = 11.5 and 4 + 0.25 = 4.25. The last value
  // comes back as the tree's level.
  g.AddTree(12, 4, -50, 25, 3, 4);
  g.areaFogs = {{0, {1 + 1 * 20}}, {2, {2 + 1 * 20}}, {65535, {3 + 1 * 20}}};
  GardenScene s = Garden(g);
  auto* unlock = engine::GameObject::Create("Unlocked");
  s.fog->InSideUnlock = unlock;
  // Switched off first, so that finding it active later proves SetAllClear did it.
  unlock->SetActive(false);
  s.controller->ClearAreaFog(1);
  EXPECT_EQ(s.fog->CellTexel(1, 1)[3], 0) << "Lua's area 1 is the fog's key 0";
  // The key is the area minus one in 16 bits, so 0 wraps round to 65535.
  s.controller->ClearAreaFog(0);
  EXPECT_EQ(s.fog->CellTexel(3, 1)[3], 0) << "Lua's area 0 is the fog's key 65535";
  s.controller->ShowOrHideAreaFag(3, false);
  EXPECT_EQ(s.fog->CellTexel(2, 1)[3], 0) << "key 2 previewed";
  s.controller->ShowOrHideAreaFag(3, true);
  EXPECT_EQ(s.fog->CellTexel(2, 1)[3], 255) << "and restored";
  // No area holds (4, 1), so it shows that the clears and the preview touched only their own
  // cells.
  EXPECT_EQ(s.fog->CellTexel(4, 1)[3], 255);
  s.controller->SetAllClear();
  EXPECT_TRUE(unlock->activeSelf()) << "the all-clear hides the fog plane";
  // Cell (1, 2) has no tree, but a status record is kept for it all the same. The stage and the
  // shake end up in that one record, and the null callback is accepted.
  s.controller->SetTreeState(1, 2, 3);
  s.controller->SetTreeShake(1, 2, true, nullptr);
  s.controller->RefreshNoneFogTreeLoad();
  const auto* record = s.items->TreeStatus(1 + 2 * 20);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->StageData, 3);
  EXPECT_EQ(record->TreeAnimatorStatus, GardenTreeAnimatorClipStatus::GardenTreeAnimatorClipStatus_Shake);
  EXPECT_EQ(s.controller->GetTreeLevel(12, 4), 4);
  float x = 0, z = 0;
  EXPECT_TRUE(s.controller->GetTreePosition(12, 4, x, z));
  EXPECT_FLOAT_EQ(x, 11.5f);
  EXPECT_FLOAT_EQ(z, 4.25f);
  EXPECT_TRUE(s.controller->GetTreeRandomOffsetPosition(12, 4, x, z));
  // Here only the offset comes back, without the cell: -50 / 100.
  EXPECT_FLOAT_EQ(x, -0.5f);
  EXPECT_FALSE(s.controller->GetTreePosition(13, 4, x, z));
  // A cell outside the map has level 0, the same answer as a cell without a tree.
  EXPECT_EQ(s.controller->GetTreeLevel(-1, 40), 0);
  EXPECT_EQ(s.controller->GetMaskTexture(), s.texture);
}

// The offset is ceil(size * 1.4142135) + 3, recomputed only when the size differs from the last
// one taken over by more than 0.01. The chunk area, in contrast, is refreshed on every late frame.
TEST_F(GardenMapControllerTest, TheViewOffsetFollowsSizeChangesAboveOneHundredth) {
  GardenScene s = Garden(EmptyGarden(20, 10));
  s.cameraRoot->SetLocalPosition({4, 0, 6});
  s.camera->SetOrthographicSize(4.95f);
  Step();
  // 4.95 * 1.4142135 is just above 7, so it rounds up to 8.
  EXPECT_EQ(MapDefine::CameraViewOffset, 11) << "ceil(4.95 * 1.4142135) + 3";
  // The view of (4, 6) with 11 cells around, in chunks of 10.
  EXPECT_EQ(s.items->Area().Left, -1);
  EXPECT_EQ(s.items->Area().Right, 1);
  EXPECT_EQ(s.items->Area().Bottom, 1);
  s.camera->SetOrthographicSize(4.94f);
  Step();
  // 4.94 would give 7 + 3 = 10, so the 11 shows that the size was not taken over.
  EXPECT_EQ(MapDefine::CameraViewOffset, 11) << "0.01 is no change";
  EXPECT_FLOAT_EQ(s.controller->Size(), 4.95f);
  s.camera->SetOrthographicSize(4.93f);
  Step();
  // Only 0.01 from the last frame's size, but 0.02 from the stored 4.95. Small steps therefore add
  // up and cannot creep past unnoticed.
  EXPECT_EQ(MapDefine::CameraViewOffset, 10);
  s.cameraRoot->SetLocalPosition({40, 0, 6});
  Step();
  // The size has not changed in this frame; 40 - 10 = 30 puts the left edge in chunk column 3.
  EXPECT_EQ(s.items->Area().Left, 3) << "every late frame refreshes the view";
}

// No frame is run after the scene is built, so the controller exists but is not ready. Callers may
// reach it in that state, and each call has to return before it touches the mask, fog or items.
TEST_F(GardenMapControllerTest, CallsBeforeTheSetUpAnswerAsAnEmptyMapAndChangeNothing) {
  gf::GardenDescription g = EmptyGarden(20, 10);
  g.AddTree(3, 3, 0, 0, 1, 1);
  WriteGarden(g);
  GardenScene s = MakeGardenScene(20);
  GardenMapController& c = *s.controller;
  c.FillFullTree();
  c.FillFullTree(std::vector<uint32_t>{0, 1});
  // One word for each of the 20 columns with every bit set, so a fill that got through would plant
  // the whole map.
  c.FillTrees(std::vector<uint32_t>(20, ~0u));
  c.SetItem(1, 1, 2, 2, 2);
  c.LockTree(3, 3, true);
  c.SetTreeFall(3, 3);
  c.ResetTreeSurround(3, 3);
  c.InitTreeSurround();
  c.ClearAreaFog(1);
  c.SetVisibleMask(3);
  c.MoveItemSetGirdShow({1, 1, 1, 1}, true, 1);
  // Starting at 0 makes the -1 below proof that the failed search wrote its outputs.
  int32_t ox = 0, oz = 0;
  EXPECT_FALSE(c.GetClosestTree(0, 0, ox, oz));
  EXPECT_EQ(ox, -1);
  c.GetFilterGird(0, 0, 1, 1, ox, oz);
  EXPECT_EQ(ox, -1);
  EXPECT_EQ(oz, -1);
  EXPECT_EQ(c.GetTreeTotal(), 0);
  EXPECT_EQ(c.GetTreeCount(), 0);
  EXPECT_FALSE(c.IsSceneHaveTree());
  EXPECT_FALSE(c.IsCanPut(1, 1, 1, 1, 1));
  EXPECT_EQ(c.GetMask(1, 1), 0);
  EXPECT_EQ(c.GetMaskTexture(), nullptr);
  EXPECT_TRUE(c.GetUnSurroundTrees().empty());
  // Felling, locking and the list calls above must not raise the flag either, or a reader would
  // fetch a list that never changed.
  EXPECT_FALSE(c.m_changeUnSurroundTrees);
  EXPECT_EQ(s.items->ChunkCache(), nullptr);
  EXPECT_EQ(s.fog->FogTexture(), nullptr);
  // Neither an upload nor a changed pixel is allowed: the 7 checked next is the value the texture
  // started with.
  EXPECT_EQ(s.texture->uploadCount(), 0);
  EXPECT_EQ(s.Byte(1, 1, 1), 7) << "the texture is untouched";
  EXPECT_TRUE(errors.empty());
}

TEST_F(GardenMapControllerTest, DestructionClearsTheInstanceThenDisposesTheItemManager) {
  GardenScene s = Garden(EmptyGarden(20, 10));
  GardenItemManager* items = s.items;
  bool instanceCleared = false;
  // Destruction runs this a second time further down, so Dispose has to bear being repeated.
  s.controller->Dispose();  // what destruction runs, watched here before the objects go
  EXPECT_EQ(items->ChunkCache(), nullptr) << "the item manager was disposed";
  EXPECT_EQ(s.controller->ItemConfig(), nullptr);
  EXPECT_FALSE(s.controller->IsReady());
  EXPECT_EQ(s.controller->GetTreeCount(), 0);
  // From here on the scene's pointers must not be used; only the static Instance may still be
  // read.
  engine::Object::DestroyImmediate(s.root);
  instanceCleared = GardenMapController::Instance == nullptr;
  EXPECT_TRUE(instanceCleared);
}

}  // namespace
