// The garden mask: the two cell tests, set-up, placing and felling through
// SetItem, highlight values and move marks, the nearest-cell spiral (order,
// stops, starts far off the map against a plain cell-by-cell walk), and the
// grid lines.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <set>

#include "engine/Mesh.h"
#include "garden/GardenFixture.h"
#include "garden/GardenGird.h"
#include "garden/GardenHelper.h"
#include "garden/GardenMaskItemType.h"

namespace {

using namespace garden_testing;
using engine::Vector2Int;
using Cells = std::vector<Vector2Int>;
// Kinds stored in the G byte of a mask texel. R holds the mask value and B the move mark, so
// Byte(x, z, 0), Byte(x, z, 1) and Byte(x, z, 2) read them in that order.
constexpr int32_t kNone = 0, kTree = 1, kItem = 2, kRoad = 3;

TEST(GardenHelperCellTest, WalkAndPutReadTheMaskValueAndTheItemKind) {
  struct Case {
    uint8_t r, g;
    bool move;
  };
  // Walking needs R to be 1 or 3 and the cell to be empty or a road. The pairs change one byte at
  // a time, so a failure names the byte that was misread.
  for (const Case& c : {Case{1, kNone, true}, Case{3, kRoad, true}, Case{3, kNone, true}, Case{1, kTree, false},
                        Case{3, kItem, false}, Case{2, kNone, false}, Case{2, kRoad, false}, Case{0, kNone, false}}) {
    EXPECT_EQ(GardenHelper::IsCanMove(engine::Color32(c.r, c.g, 0, 255)), c.move) << int(c.r) << "/" << int(c.g);
  }
  struct Put {
    uint8_t r, g;
    int32_t maskType;
    bool put;
  };
  // The wanted type is compared by its low eight bits: 258 is 256 + 2 and matches R = 2, but not R
  // = 3. R = 0 is refused even for types 0 and 256, whose low byte is also 0. A road blocks
  // placing although it allows walking.
  for (const Put& c : {Put{2, kNone, 2, true}, Put{2, kNone, 258, true}, Put{1, kNone, 2, false},
                       Put{3, kNone, 258, false}, Put{2, kTree, 2, false}, Put{2, kRoad, 2, false},
                       Put{0, kNone, 0, false}, Put{0, kNone, 256, false}, Put{1, kNone, 1, true}}) {
    EXPECT_EQ(GardenHelper::IsCanPut(c.r, c.g, c.maskType), c.put) << int(c.r) << "/" << int(c.g) << "/" << c.maskType;
  }
}

// Adds a shortcut for tests that need trees in the mask as well as in the layout. The layout alone
// is not enough, because the tests read trees back from G bytes, which FillFullTree writes.
class GardenMaskTest : public GardenTest {
 protected:
  // Trees on the given cells of a 20-wide garden, filled.
  GardenScene Trees(const Cells& trees, int32_t width = 20) {
    gf::GardenDescription g = EmptyGarden(width, 10);
    for (const Vector2Int& t : trees) g.AddTree(t.x, t.y, 0, 0, 1, 1);
    GardenScene s = Garden(g);
    s.controller->FillFullTree();
    return s;
  }
};

TEST_F(GardenMaskTest, SetUpClearsItemsAndMarksKeepsTheMaskValueAndUploadsOnceWithoutMipmaps) {
  GardenScene s = Garden(EmptyGarden(20, 10));
  EXPECT_EQ(s.texture->uploadCount(), 1);
  EXPECT_EQ(s.texture->mipmapUpdateCount(), 0);
  // The cells (i, 19 - i) run along a diagonal, so twenty reads touch each row and each column of
  // the map once.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(s.Byte(i, 19 - i, 0), 1);
    EXPECT_EQ(s.Byte(i, 19 - i, 1), 0);
    EXPECT_EQ(s.Byte(i, 19 - i, 2), 0);
  }
  EXPECT_EQ(s.renderer->propertyBlock().GetVector("_Mask"), engine::Vector4());
  // Cells off the map on either side must read as 0 or false rather than as a neighbouring row's
  // texel. Without a bounds check, (20, 0) would have the id of (0, 1).
  EXPECT_EQ(s.mask->GetMask(-1, 0), 0);
  EXPECT_EQ(s.mask->GetMask(20, 0), 0);
  EXPECT_FALSE(s.mask->HasTree(0, 20));
  EXPECT_FALSE(s.mask->IsLockTree(-1, -1));
}

TEST_F(GardenMaskTest, WithoutAMaskTextureNothingChangesAndTheFillSaysSo) {
  // The second argument is the width of the mask texture, and 0 stands for no texture at all.
  GardenScene s = Garden(EmptyGarden(20, 10), 0);
  EXPECT_EQ(s.mask->Texture(), nullptr);
  EXPECT_EQ(s.fog->MaskTexture(), nullptr);
  EXPECT_NE(s.fog->FogTexture(), nullptr) << "the fog was set up without one";
  s.controller->FillFullTree();
  EXPECT_EQ(errors, (std::vector<std::string>{"掩码贴图m_texture是空的！"}));
  errors.clear();
  // The null data is reported on its own, without the texture message from above, so the data
  // check comes before the texture check. The errors are emptied first to make that visible.
  s.mask->FillTrees(nullptr);
  EXPECT_EQ(errors, (std::vector<std::string>{"data 数据是空的"}));
  s.mask->SetItem(0, 0, 3, 3, kItem);
  EXPECT_FALSE(s.mask->IsCanPut(0, 0, 0, 0, 1)) << "false without a texture, even for no cells";
  EXPECT_EQ(s.mask->GetTreeCount(), 0);
}

// The map is 20 wide but the texture has 10 x 10 texels of three bytes, 300 bytes in all. Accesses
// have to be checked against the bytes and not just against the map width.
TEST_F(GardenMaskTest, ATextureSmallerThanTheMapReadsClearPastItsBytes) {
  // The 20-wide layout over a 10-wide texture.
  gf::GardenDescription g = EmptyGarden(20, 10);
  g.AddTree(2, 2, 0, 0, 1, 1);
  g.AddTree(15, 15, 0, 0, 1, 1);
  GardenScene small = Garden(g, 10);
  small.controller->FillFullTree();
  EXPECT_EQ(small.controller->GetTreeTotal(), 2);
  EXPECT_EQ(small.controller->GetTreeCount(), 1) << "(15, 15) is past the texture";
  EXPECT_EQ(small.mask->GetMask(15, 15), 0);
  // The rectangle covers cells 14 to 19 both ways, which are valid on the map but have no texel.
  // The size check that follows confirms that the buffer did not grow.
  small.mask->SetItem(14, 14, 6, 6, kItem);  // never written past the bytes
  EXPECT_EQ(small.texture->GetRawTextureData().size(), 300u);
  int32_t ox = 0, oz = 0;
  // The search starts on a cell without bytes and has to pass more of them before it reaches (2,
  // 2). They must read as clear and must not end the walk.
  EXPECT_TRUE(small.mask->GetClosestTree(19, 19, ox, oz));
  EXPECT_EQ(Vector2Int(ox, oz), Vector2Int(2, 2));
}

TEST_F(GardenMaskTest, PlacingNoneOverTreesFellsThemInOrderAfterOneUpload) {
  GardenScene s = Trees({{5, 5}, {6, 5}, {5, 6}, {6, 6}, {4, 5}, {7, 5}});
  s.controller->RefreshNoneFogTreeLoad();
  // Item objects are keyed by x + z * 20, so (5, 5) is 105. These asserts matter because the later
  // null checks would prove nothing if the objects had not existed.
  ASSERT_NE(s.items->ItemAt(5 + 5 * 20), nullptr);
  ASSERT_NE(s.items->ItemAt(6 + 5 * 20), nullptr);
  ASSERT_NE(s.items->ItemAt(5 + 6 * 20), nullptr);
  // Fog back on a texel of each tree's fog square only.
  const_cast<uint8_t*>(s.fog->CellTexel(4, 4))[3] = 255;
  // A tree's fog square is the 3 x 3 block around it. (4, 4) lies in the block of (5, 5) and (7,
  // 6) in that of (6, 5), so each texel shows one felling. Byte 3 is the fog's alpha, and 255 puts
  // fog back.
  const_cast<uint8_t*>(s.fog->CellTexel(7, 6))[3] = 255;
  const int uploads = s.texture->uploadCount();
  // Copied before the felling, because the controller's own list changes when trees fall.
  const Cells before = s.controller->GetUnSurroundTrees();
  s.mask->SetItem(5, 5, 2, 1, kNone);
  EXPECT_EQ(s.items->ItemAt(5 + 5 * 20), nullptr) << "the felled trees' objects go";
  EXPECT_EQ(s.items->ItemAt(6 + 5 * 20), nullptr);
  EXPECT_NE(s.items->ItemAt(5 + 6 * 20), nullptr);
  EXPECT_EQ(s.fog->CellTexel(4, 4)[3], 0) << "both fog squares cleared";
  EXPECT_EQ(s.fog->CellTexel(7, 6)[3], 0);
  // Two trees fell, yet the texture went up once: the upload belongs to the whole rectangle and
  // not to single cells.
  EXPECT_EQ(s.texture->uploadCount(), uploads + 1);
  EXPECT_EQ(s.texture->mipmapUpdateCount(), 0);
  EXPECT_FALSE(s.mask->HasTree(5, 5));
  EXPECT_FALSE(s.mask->HasTree(6, 5));
  EXPECT_EQ(s.Byte(5, 5, 0), 1) << "R kept";
  // (5, 5) first: its neighbours, then (6, 5)'s.
  Cells expected;
  // Expected is the old list without the two felled trees, with the order of the rest unchanged. A
  // neighbour that is already listed must not be added twice.
  for (const Vector2Int& c : before) {
    if (c != Vector2Int(5, 5) && c != Vector2Int(6, 5)) expected.push_back(c);
  }
  EXPECT_EQ(s.controller->GetUnSurroundTrees(), expected) << "every neighbour was listed already";

  // A tree placed by hand makes no object.
  const size_t placed = s.items->Items().size();
  // Kind 1 written through SetItem changes the mask and nothing else. Tree objects come from the
  // layout through the tree refresh, so the number of items stays the same.
  s.mask->SetItem(9, 9, 1, 1, kTree);
  EXPECT_TRUE(s.mask->HasTree(9, 9));
  EXPECT_EQ(s.items->Items().size(), placed);
  // An item over a tree replaces it without felling; cells off the map are skipped.
  s.mask->SetItem(18, 18, 4, 4, kItem);
  // The rectangle starts at 18 and is 4 wide, so it would reach 21. Cells 18 and 19 are written
  // and the rest skipped, whereas IsCanPut below refuses a rectangle that leaves the map.
  EXPECT_EQ(s.mask->GetItemType(19, 19), kItem);
  EXPECT_FALSE(s.controller->IsCanPut(18, 18, 1, 1, 1));
  EXPECT_TRUE(s.controller->IsCanPut(10, 10, 3, 3, 1));
  EXPECT_FALSE(s.controller->IsCanPut(18, 10, 3, 1, 1)) << "a cell outside the map fails";
  EXPECT_TRUE(s.controller->IsCanPut(18, 10, 0, 0, 1)) << "an empty rectangle";
  s.controller->SetItem(19, 19, 1, 1, kNone);
  EXPECT_EQ(s.controller->GetItemType(19, 19), kNone);
  // RemoveItem compares the kind in the cell with the one passed in. Asking for an item leaves the
  // tree standing, and the call with the tree kind then clears it.
  s.mask->RemoveItem(9, 9, kItem);
  EXPECT_TRUE(s.mask->HasTree(9, 9)) << "only the named kind is removed";
  s.mask->RemoveItem(9, 9, kTree);
  EXPECT_FALSE(s.mask->HasTree(9, 9));
}

TEST_F(GardenMaskTest, FellingTreesFirstCellFirstListsNeighboursInThatOrder) {
  // Two enclosed trees side by side in a block: their neighbours are not listed until they fall.
  Cells block;
  // The block is 6 x 5 trees. Its inner 4 x 3 cells, x 4 to 7 and z 4 to 6, are enclosed and
  // include both trees that will fall.
  for (int z = 3; z <= 7; ++z) {
    for (int x = 3; x <= 8; ++x) block.emplace_back(x, z);
  }
  GardenScene s = Trees(block);
  s.mask->SetItem(5, 5, 2, 1, kNone);
  const Cells& list = s.controller->GetUnSurroundTrees();
  ASSERT_GE(list.size(), 6u);
  // New entries go to the end of the list, so the last six are the ones the two fellings added.
  const Cells added(list.end() - 6, list.end());
  // Both cells are cleared before neighbours are collected. So (5, 5) no longer finds a tree at
  // (6, 5), and the gap there opens the diagonals (6, 6) and (6, 4), which are listed ahead of (7,
  // 5). The diagonal (4, 6) stays out, as both cells beside it, (4, 5) and (5, 6), are still
  // trees.
  EXPECT_EQ(added, (Cells{{4, 5}, {5, 6}, {5, 4}, {6, 6}, {6, 4}, {7, 5}}))
      << "(5, 5)'s sides and open diagonals, then (6, 5)'s";
}

TEST_F(GardenMaskTest, HighlightValuesTakeTheLowestFourBits) {
  GardenScene s = Garden(EmptyGarden(20, 10));
  // Bit i gives the value (i + 1) / 256, packed from the first component on. 0b1010 has bits 1 and
  // 3 set, hence 2 / 256 and 4 / 256, with the unused components left at 0.
  s.controller->SetVisibleMask(0b1010);
  EXPECT_EQ(s.renderer->propertyBlock().GetVector("_Mask"), engine::Vector4(2 / 256.0f, 4 / 256.0f, 0, 0));
  EXPECT_TRUE(s.renderer->enabled());
  // Bits 0, 1, 2, 4 and 31 are set. The first four fill the vector as 1, 2, 3 and 5, and bit 31
  // finds no room. The cast makes the argument negative, so the bit test has to cope with a set
  // sign bit.
  s.mask->FillVisibleMask(static_cast<int32_t>(0x80000000u | 0b10111));
  EXPECT_EQ(s.mask->VisibleMask(), engine::Vector4(1 / 256.0f, 2 / 256.0f, 3 / 256.0f, 5 / 256.0f));
  s.controller->SetVisibleMask(0);
  EXPECT_FALSE(s.renderer->enabled());
  // The property block still holds the values of the first call. FillVisibleMask computed new ones
  // without passing them to the renderer, and a mask of 0 switches the renderer off without
  // touching the block.
  EXPECT_EQ(s.renderer->propertyBlock().GetVector(GardenMask::ID_MASK), engine::Vector4(2 / 256.0f, 4 / 256.0f, 0, 0));
}

TEST_F(GardenMaskTest, MoveMarksReplaceTheLastOnesAndOddLengthsOnlyClear) {
  GardenScene s = Garden(EmptyGarden(20, 10));
  // The list is read in fours as x, z, width, height. The last group starts at x = 18 with width
  // 4, so it leaves the map and marks just 18 and 19. The final 2 has bit 1 set, which shows below
  // as 2 / 256.
  s.controller->MoveItemSetGirdShow({1, 1, 2, 2, 5, 5, 0, 3, 18, 18, 4, 1}, true, 2);
  EXPECT_EQ(s.Byte(1, 1, 2), 1);
  EXPECT_EQ(s.Byte(2, 2, 2), 1);
  EXPECT_EQ(s.Byte(5, 5, 2), 0) << "a width of 0 marks nothing";
  EXPECT_EQ(s.Byte(19, 18, 2), 1);
  // Ids are x + z * 20 in the order of marking, with z running fastest: (1, 1) = 21, (1, 2) = 41,
  // then (2, 1) = 22 and (2, 2) = 42. The last group gives 18 + 360 = 378 and 379.
  EXPECT_EQ(s.mask->IgnoreGird(), (std::vector<int32_t>{21, 41, 22, 42, 378, 379}));
  EXPECT_TRUE(s.renderer->enabled());
  EXPECT_EQ(s.mask->VisibleMask(), engine::Vector4(2 / 256.0f, 0, 0, 0));
  const int uploads = s.texture->uploadCount();
  // Six numbers are not a multiple of four, so even the complete first group is dropped. The old
  // marks still go, with one upload.
  s.controller->MoveItemSetGirdShow({1, 1, 1, 1, 2, 2}, true, 2);
  EXPECT_EQ(s.texture->uploadCount(), uploads + 1);
  for (auto [x, z] : {std::pair{1, 1}, {2, 2}, {19, 18}}) EXPECT_EQ(s.Byte(x, z, 2), 0) << x << "," << z;
  EXPECT_TRUE(s.mask->IgnoreGird().empty());
  s.controller->MoveItemSetGirdShow({3, 3, 1, 1}, false, 2);
  EXPECT_EQ(s.Byte(3, 3, 2), 0);
  EXPECT_FALSE(s.renderer->enabled());
  // A null list must be accepted and leave the ignore list empty.
  s.mask->SetGirdFillVisibleMask(nullptr, true);
  EXPECT_TRUE(s.mask->IgnoreGird().empty());
}

TEST_F(GardenMaskTest, TheSpiralVisitsItsFirstCellsInOrderAndEveryCellOnce) {
  GardenScene s = Garden(EmptyGarden(20, 10));
  Cells visits;
  int32_t ox = 0, oz = 0;
  // The callback refuses each cell, so nothing stops the walk early and it runs until all 20 x 20
  // cells have been offered. With nothing found, both outputs become -1.
  EXPECT_FALSE(s.mask->FindNearest(10, 10, [&](int32_t x, int32_t z) { visits.emplace_back(x, z); return false; }, ox, oz));
  EXPECT_EQ(Vector2Int(ox, oz), Vector2Int(-1, -1));
  ASSERT_EQ(visits.size(), 400u);
  // The legs go 1 right, 1 down in z, 2 left, 2 up, 3 right, 3 down. This order decides which of
  // several equally near cells wins, so changing a direction changes results elsewhere.
  EXPECT_EQ(Cells(visits.begin(), visits.begin() + 13),
            (Cells{{10, 10}, {11, 10}, {11, 9}, {10, 9}, {9, 9}, {9, 10}, {9, 11}, {10, 11}, {11, 11}, {12, 11},
                   {12, 10}, {12, 9}, {12, 8}}));
  std::set<int32_t> seen;
  for (const Vector2Int& c : visits) EXPECT_TRUE(seen.insert(c.x + c.y * 20).second);
  // From a corner too: every cell once, and none outside.
  visits.clear();
  // From a corner, much of the spiral lies outside the map. Those cells are not offered to the
  // callback, and the count is still 400.
  s.mask->FindNearest(0, 19, [&](int32_t x, int32_t z) { visits.emplace_back(x, z); return false; }, ox, oz);
  EXPECT_EQ(visits.size(), 400u);
}

TEST_F(GardenMaskTest, TheClosestTreeSkipsLockedTreesAndStopsOnTheStartsRowOrColumn) {
  GardenScene s = Trees({{5, 5}, {8, 5}, {5, 12}, {15, 15}});
  int32_t ox = 0, oz = 0;
  ASSERT_TRUE(s.controller->GetClosestTree(5, 5, ox, oz));
  EXPECT_EQ(Vector2Int(ox, oz), Vector2Int(5, 5)) << "an unlocked tree at the start";
  s.controller->LockTree(5, 5, true);
  // With the start locked, (8, 5) is nearest at squared distance 9, against 49 for (5, 12) and 200
  // for (15, 15).
  ASSERT_TRUE(s.controller->GetClosestTree(5, 5, ox, oz));
  EXPECT_EQ(Vector2Int(ox, oz), Vector2Int(8, 5));
  EXPECT_TRUE(s.controller->IsSceneHaveTreeByLock(false));
  for (const Vector2Int& c : Cells{{8, 5}, {5, 12}, {15, 15}}) s.controller->LockTree(c.x, c.y, true);
  EXPECT_FALSE(s.controller->IsSceneHaveTreeByLock(false));
  EXPECT_TRUE(s.controller->IsSceneHaveTreeByLock(true));
  EXPECT_FALSE(s.controller->GetClosestTree(5, 5, ox, oz));
  EXPECT_EQ(Vector2Int(ox, oz), Vector2Int(-1, -1));
}

TEST_F(GardenMaskTest, TheFreeSpotNeedsTheWholeFootprintAndANonEmptyOne) {
  GardenScene s = Garden(EmptyGarden(20, 10));
  s.mask->SetItem(0, 0, 20, 9, kItem);  // rows 0 to 8 taken
  int32_t ox = 0, oz = 0;
  s.controller->GetFilterGird(5, 5, 2, 2, ox, oz);
  // Rows 9 and 10 are the first two free ones, and (5, 9) lies straight above the start at squared
  // distance 16.
  EXPECT_EQ(Vector2Int(ox, oz), Vector2Int(5, 9));
  s.controller->GetFilterGird(5, 5, 2, 0, ox, oz);
  EXPECT_EQ(Vector2Int(ox, oz), Vector2Int(-1, -1)) << "a height of 0 finds nothing";
  // A footprint at (4, 9) would also cover (5, 9), so one bad cell rules out both starts. The next
  // nearest is (6, 9) at 1 + 16 = 17.
  s.SetR(5, 9, 2);  // not an R = 1 cell
  s.controller->GetFilterGird(5, 5, 2, 2, ox, oz);
  EXPECT_EQ(Vector2Int(ox, oz), Vector2Int(6, 9));
  // Past the last row counts as free; past the right edge wraps onto the next row.
  EXPECT_FALSE(s.mask->IsCellOccupied(0, 20, 20));
  // IsCellOccupied works on the id alone: 20 + 7 * 20 = 160 is cell (0, 8), which is taken, and 20
  // + 9 * 20 = 200 is cell (0, 10), which is free.
  EXPECT_TRUE(s.mask->IsCellOccupied(20, 7, 20)) << "cell (0, 8)'s id";
  EXPECT_FALSE(s.mask->IsCellOccupied(20, 9, 20));
}

// The walk as written: every cell one by one, outside ones included.
bool PlainSpiral(int32_t x, int32_t z, int32_t width, const std::function<bool(int32_t, int32_t)>& qualifies,
                 int32_t& ox, int32_t& oz) {
  ox = oz = -1;
  // Counts cells inside the map only. When it reaches the total, no cell is left to ask about, and
  // that ends a search without a match.
  int64_t visited = 0, total = static_cast<int64_t>(width) * width;
  float best = FLT_MAX;
  bool found = false;
  int64_t cx = x, cz = z;
  // Each round makes one leg along x and one along z, both len steps long. Then len grows by one
  // and the direction flips, which closes the ring around the start.
  for (int64_t len = 1, d = 1;; ++len, d = -d) {
    for (int leg = 0; leg < 2; ++leg) {
      for (int64_t k = 0; k < len; ++k) {
        if (visited >= total) return found;
        // The squares are formed in 64 bits and converted afterwards. The comparison uses float,
        // so very large distances are rounded.
        const float dist = static_cast<float>((cx - x) * (cx - x) + (cz - z) * (cz - z));
        if (cx >= 0 && cz >= 0 && cx < width && cz < width) {
          ++visited;
          // The strict comparison lets the first of several equally distant cells win. It also
          // spares the callback for cells that could not improve the result.
          if (dist < best && qualifies(static_cast<int32_t>(cx), static_cast<int32_t>(cz))) {
            best = dist;
            found = true;
            ox = static_cast<int32_t>(cx);
            oz = static_cast<int32_t>(cz);
          }
        }
        // On the start's row or column the walk is at the closest point of its ring. If that is no
        // nearer than the best match, later rings cannot be either. A match on the axis itself
        // stops at once, while one on a corner needs further rings. Outside cells take part in
        // this test too.
        if (found && dist >= best && (cx == x || cz == z)) return true;
        if (leg == 0) {
          cx += d;
        } else {
          cz -= d;
        }
      }
    }
  }
}

TEST_F(GardenMaskTest, AStartFarOffTheMapGivesThePlainWalksAnswer) {
  GardenScene s = Trees({{3, 4}, {17, 2}, {10, 18}, {0, 0}, {19, 19}});
  s.mask->SetItem(0, 0, 20, 6, kItem);  // (3, 4), (17, 2) and (0, 0) become items
  // The starts lie beyond single edges, beyond corners, on the map and just outside it. From
  // (-2000, 10) the spiral needs ring 2019 to reach x = 19, about 16 million steps if done one by
  // one.
  const std::vector<Vector2Int> starts = {{-2000, 10}, {2000, 10}, {10, -2000}, {10, 2019}, {-2000, -2000},
                                          {2019, 2019}, {-1500, 30},  {5, 5},      {-3, 22},     {25, -1}};
  auto tree = [&](int32_t x, int32_t z) { return s.mask->HasTree(x, z) && !s.mask->IsLockTree(x, z); };
  // Checks a footprint 2 wide and 3 high through IsCellOccupied, so it wraps past the right edge
  // just as the free-spot search does.
  auto free2 = [&](int32_t x, int32_t z) {
    for (int32_t i = 0; i < 2; ++i) {
      for (int32_t j = 0; j < 3; ++j) {
        if (s.mask->IsCellOccupied(x + i, z + j, 20)) return false;
      }
    }
    return true;
  };
  for (const Vector2Int& start : starts) {
    int32_t ex = 0, ez = 0, ox = 0, oz = 0;
    const bool expected = PlainSpiral(start.x, start.y, 20, tree, ex, ez);
    EXPECT_EQ(s.mask->GetClosestTree(start.x, start.y, ox, oz), expected) << start.x << "," << start.y;
    EXPECT_EQ(Vector2Int(ox, oz), Vector2Int(ex, ez)) << start.x << "," << start.y;
    // The return value can be ignored here: GetFilterGird reports failure through -1 in both
    // outputs, and PlainSpiral leaves the same.
    PlainSpiral(start.x, start.y, 20, free2, ex, ez);
    s.mask->GetFilterGird(start.x, start.y, 2, 3, ox, oz);
    EXPECT_EQ(Vector2Int(ox, oz), Vector2Int(ex, ez)) << "free spot from " << start.x << "," << start.y;
  }
  // Every tree locked: nothing, from anywhere.
  for (const Vector2Int& c : Cells{{10, 18}, {19, 19}}) s.controller->LockTree(c.x, c.y, true);
  int32_t ox = 0, oz = 0;
  EXPECT_FALSE(s.mask->GetClosestTree(-2000, 10, ox, oz));
  EXPECT_EQ(Vector2Int(ox, oz), Vector2Int(-1, -1));
}

TEST_F(GardenMaskTest, TheGridOutlinesFreeCellsWithThirtyTwoBitLines) {
  GardenScene s = Garden(EmptyGarden(150, 10));
  s.mask->SetItem(1, 0, 1, 1, kItem);
  s.SetR(2, 0, 3);
  auto* go = engine::GameObject::Create("Grid");
  // The object is inactive while the component is added, so the grid is not built until
  // SetActive(true) below. The mask has to be prepared before that point, because the mesh is made
  // from it.
  go->SetActive(false);
  auto* grid = go->AddComponent<GardenGird>();
  EXPECT_EQ(grid->girdWidth, 150);
  go->SetActive(true);
  auto* filter = go->GetComponent<engine::MeshFilter>();
  ASSERT_NE(filter, nullptr);
  auto* renderer = go->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->shadowCastingMode(), engine::ShadowCastingMode::Off);
  EXPECT_FALSE(renderer->receiveShadows());
  engine::Mesh* mesh = filter->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  // 150 x 150 = 22500 cells with four corners each give 90000 vertices. Four edges of two indices
  // each give 180000 indices. Vertex numbers above 65535 are the reason for the 32-bit format.
  EXPECT_EQ(mesh->vertexCount(), 90000);
  EXPECT_EQ(mesh->indexFormat(), engine::IndexFormat::UInt32);
  EXPECT_EQ(mesh->GetTopology(0), engine::MeshTopology::Lines);
  const std::vector<int>& indices = mesh->GetIndices(0);
  ASSERT_EQ(indices.size(), 180000u);
  // Cell (0, 1): id 150.
  EXPECT_EQ(mesh->vertices()[600], engine::Vector3(0, 0, 1));
  EXPECT_EQ(mesh->vertices()[602], engine::Vector3(1, 0, 2));
  // The indices of cell 150 start at 8 * 150 = 1200 and its vertices at 4 * 150 = 600. The four
  // pairs go round the corners and come back to 600.
  EXPECT_EQ(std::vector<int>(indices.begin() + 1200, indices.begin() + 1208),
            (std::vector<int>{600, 601, 601, 602, 602, 603, 603, 600}));
  // An item and a mask value other than 1 are not drawn.
  for (int cell : {1, 2}) {
    // Skipped cells keep their slots in both arrays, filled with zeros, so their lines have no
    // length. Later cells can therefore still be found at 4 * id and 8 * id.
    EXPECT_EQ(mesh->vertices()[static_cast<size_t>(4 * cell + 1)], engine::Vector3()) << cell;
    EXPECT_EQ(indices[static_cast<size_t>(8 * cell + 1)], 0) << cell;
  }
  EXPECT_EQ(indices.back(), 4 * 22499) << "the last edge ends at the first corner";
  // 16-bit indices cannot reach these vertices.
  mesh->SetIndexFormat(engine::IndexFormat::UInt16);
  errors.clear();
  // The indices reach 4 * 22499 + 3 = 89999, beyond what 16 bits hold. The call must refuse them
  // with one error rather than cut them short.
  EXPECT_FALSE(mesh->SetIndices(std::vector<int>(indices), engine::MeshTopology::Lines, 0));
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
