// The garden's "item" and "terrain" files: the body layout byte by byte, the
// chunk directory and its geometry, tree lookups, the path cache, chunk
// records read once, refused files, a missing "terrain" file and bodies cut
// short in every section.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/BinaryReader.h"
#include "garden/GardenFixture.h"
#include "garden/GardenHelper.h"

namespace {

using namespace garden_testing;
using cobaltpack::mapfile::ByteWriter;

// Low byte first, as the file stores its 16-bit cell ids: 9 is written as 09 00.
void U16(ByteWriter& w, uint16_t v) { w.U8(static_cast<uint8_t>(v & 0xff)).U8(static_cast<uint8_t>(v >> 8)); }

class GardenConfigTest : public GardenTest {};

TEST_F(GardenConfigTest, ABodyWithoutChunksReadsTheFogMaskRightAfterTheChunkCount) {
  // Written by hand: the writer must give the same bytes.
  ByteWriter w;
  // After the four header bytes come map width 8, chunk width 4 and tree fog size 2.
  w.Header(1, 1).I32(8).I32(4).I32(2);
  // Item count, then for each item its type, a name length and the name. Lengths below 128 take a
  // single byte.
  w.I32(2).I32(9).U8(6);
  for (char c : std::string("tree_a")) w.U8(static_cast<uint8_t>(c));
  w.I32(6).U8(4);
  for (char c : std::string("rock")) w.U8(static_cast<uint8_t>(c));
  w.I32(0);                            // no chunks
  // One bit per cell, lowest bit first, so 64 cells take 8 bytes. 0x81 in byte 0 sets cells 0 and
  // 7, and 0x80 in byte 7 sets 7 * 8 + 7 = 63.
  w.I32(8).U8(0x81).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0x80);  // fog: cells 0, 7, 63
  w.I32(8).U8(0x02).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);     // trees: cell 1
  // Each group is a key cell, a member count and the member cells.
  w.I32(2);                                                          // tree fog groups
  U16(w, 1);
  w.I32(2);
  U16(w, 2);
  U16(w, 3);
  U16(w, 1);  // the same key again replaces the group
  w.I32(1);
  U16(w, 9);
  w.I32(1);  // area groups
  U16(w, 0);
  w.I32(1);
  U16(w, 63);

  gf::GardenDescription g;
  g.mapWidth = 8;
  g.chunkWidth = 4;
  g.treeFogSize = 2;
  g.items = {{9, "tree_a"}, {6, "rock"}};
  g.fogCells = {0, 7, 63};
  g.treeCells = {1};
  // A list of pairs, so key 1 can be written twice just as in the bytes above.
  g.treeFogs = {{1, {2, 3}}, {1, {9}}};
  g.areaFogs = {{0, {63}}};
  EXPECT_EQ(gf::WriteGarden(g).item, w.bytes);

  Write("item", w.bytes, MapType::Garden);
  GardenConfig config;
  config.Load();
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(config.MapWidth, 8);
  EXPECT_EQ(config.ChunkWidth, 4);
  EXPECT_EQ(config.TreeFogSize, 2);
  EXPECT_EQ(config.LineCount(), 2);
  ASSERT_EQ(config.ItemDatas.size(), 2u);
  EXPECT_EQ(config.ItemDatas[1].itemType, MapItemType::Decorate);
  EXPECT_EQ(config.ItemDatas[1].model, "rock");
  EXPECT_TRUE(config.Chunks.empty());
  EXPECT_TRUE(config.IsLayoutFog(0, 0));
  EXPECT_TRUE(config.IsLayoutFog(7, 0));
  EXPECT_TRUE(config.IsLayoutFog(7, 7));
  EXPECT_FALSE(config.IsLayoutFog(1, 0));
  EXPECT_TRUE(config.IsLayoutTree(1, 0));
  EXPECT_FALSE(config.IsLayoutTree(0, 0));
  EXPECT_FALSE(config.IsLayoutTree(-1, 0)) << "outside the map reads as clear";
  // Without a check on x, 9 + 0 * 8 would read cell 9, which is (1, 1) on the next row.
  EXPECT_FALSE(config.IsLayoutTree(9, 0));
  ASSERT_NE(config.GetFogData(1, 0), nullptr);
  EXPECT_EQ(*config.GetFogData(1, 0), (std::vector<uint16_t>{9}));
  // Cell 2 was only a member of the replaced group, never a key.
  EXPECT_EQ(config.GetFogData(2, 0), nullptr);
  ASSERT_NE(config.GetAreasFogData(0), nullptr);
  EXPECT_EQ(*config.GetAreasFogData(0), (std::vector<uint16_t>{63}));
  EXPECT_EQ(config.GetAreasFogData(1), nullptr);
  GardenItemChunk* chunk = nullptr;
  EXPECT_FALSE(config.FindChunk(0, chunk));
  EXPECT_EQ(chunk, nullptr);
}

TEST_F(GardenConfigTest, ChunkGeometryTreeRecordsAndPathsOfA150WideGarden) {
  gf::GardenDescription g = EmptyGarden(150, 10);
  // Local (3, 4) of chunk 18 is map cell (33, 14); the later record on (4, 4) wins.
  g.chunks[18].trees = {{1, 3, 4, -50, 25, 2}, {1, 4, 4, 10, 10, 1}, {3, 4, 4, -1, -2, 5}};
  WriteGarden(g);
  GardenConfig config;
  config.Load();
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(config.LineCount(), 15);
  // 150 / 10 gives 15 chunks a line, so cell (37, 12) lies in chunk 3 + 1 * 15 = 18.
  EXPECT_EQ(config.GetChunkID(37 / 10, 12 / 10), 18);
  EXPECT_EQ(config.GetChunkID(-1, 0), -1);
  // Column 15 must be refused by itself: 15 + 0 * 15 would otherwise name the first chunk of the
  // next line.
  EXPECT_EQ(config.GetChunkID(15, 0), -1);
  EXPECT_EQ(config.GetChunkID(0, 15), -1);
  GardenItemChunk* chunk = nullptr;
  ASSERT_TRUE(config.FindChunk(18, chunk));
  EXPECT_EQ(config.ChunkOfCell(37, 12), chunk);
  EXPECT_EQ(chunk->ID(), 18);
  EXPECT_EQ(chunk->Area().x, 30);
  EXPECT_EQ(chunk->Area().y, 10);
  EXPECT_EQ(chunk->Area().width, 10);
  // 15 * 15 chunks have ids 0 to 224. The failed lookup was handed the same pointer, so the chunk
  // is fetched again afterwards.
  EXPECT_FALSE(config.FindChunk(225, chunk));
  ASSERT_TRUE(config.FindChunk(18, chunk));

  EXPECT_EQ(chunk->GetTreeLevel(33, 14), 0) << "records not loaded: nothing";
  engine::BinaryReader* reader = config.ChunkReader();
  ASSERT_NE(reader, nullptr);
  chunk->Load(reader);
  GardenChunkConfig* records = chunk->Config();
  ASSERT_NE(records, nullptr);
  // Both records on (4, 4) stay in the list; only the lookup by cell prefers the later one.
  EXPECT_EQ(records->Trees.size(), 3u);
  float x = 0, z = 0;
  ASSERT_TRUE(chunk->GetTreePosition(33, 14, x, z));
  // Offsets are hundredths of a cell: 33 - 50 / 100 = 32.5 and 14 + 25 / 100 = 14.25. The random
  // offset below is the same without the cell.
  EXPECT_FLOAT_EQ(x, 32.5f);
  EXPECT_FLOAT_EQ(z, 14.25f);
  ASSERT_TRUE(chunk->GetTreeRandomOffsetPosition(33, 14, x, z));
  EXPECT_FLOAT_EQ(x, -0.5f);
  EXPECT_FLOAT_EQ(z, 0.25f);
  EXPECT_EQ(chunk->GetTreeLevel(33, 14), 2);
  EXPECT_EQ(chunk->GetTreeLevel(34, 14), 5) << "the later record";
  EXPECT_FALSE(chunk->GetTreePosition(35, 14, x, z));
  // x and z still held the last offset, so the zeros show that a miss clears both outputs.
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(z, 0.0f);
  EXPECT_EQ(chunk->GetTreeLevel(35, 14), 0);

  // Read once: a second load neither reads nor replaces the records.
  reader->Seek(0);
  chunk->Load(reader);
  EXPECT_EQ(reader->Position(), 0);
  EXPECT_EQ(chunk->Config(), records);

  // Keys 1 and 3 name one model: one cached path.
  const std::string path = config.GetPath(1);
  // Keys count from 1, so key 1 is the first item. The item type picks the folder: 9 gives tree, 6
  // gives building.
  EXPECT_EQ(path, "scene/garden/scenery/tree/tree_a.prefab");
  EXPECT_EQ(config.GetPath(3), path);
  EXPECT_EQ(config.PathCacheSize(), 1u);
  EXPECT_EQ(config.GetPath(2), "scene/garden/scenery/building/rock.prefab");
  EXPECT_EQ(config.PathCacheSize(), 2u);
  config.Dispose();
  EXPECT_TRUE(config.Chunks.empty());
  EXPECT_EQ(config.PathCacheSize(), 0u);
}

TEST_F(GardenConfigTest, KeysOutsideTheTableGiveAnEmptyPathLoggedOncePerKey) {
  WriteGarden(EmptyGarden(20, 10));
  GardenConfig config;
  config.Load();
  // The table has three items, so keys 1 to 3 are valid. Six lookups use four different bad keys
  // (0, 4, -1, 256), hence four error lines, and the empty results are not cached.
  for (int32_t key : {0, 4, 0, -1, 4, 256}) EXPECT_EQ(config.GetPath(key), "") << key;
  EXPECT_EQ(errors.size(), 4u);
  EXPECT_EQ(config.PathCacheSize(), 0u);
}

TEST_F(GardenConfigTest, RefusedFilesLeaveTheGardenEmptyWithOneErrorLine) {
  struct Case {
    const char* what;
    uint8_t minVersion;
    int32_t mapWidth, chunkWidth;
  };
  for (const Case& c : {Case{"minVersion 2", 2, 20, 10}, Case{"width 257", 1, 257, 10}, Case{"width -1", 1, -1, 10},
                        Case{"chunk -10", 1, 20, -10}}) {
    gf::GardenDescription g = EmptyGarden(20, 10);
    // Gives the file a tree bit, so an empty mask below means the load was refused and not that
    // there was nothing to read.
    g.treeCells = {3};
    g.itemHeader.minVersion = c.minVersion;
    std::vector<uint8_t> item = gf::WriteGarden(g).item;
    ByteWriter sizes;
    sizes.I32(c.mapWidth).I32(c.chunkWidth);
    // The sizes are patched into finished bytes, right after the four header bytes, so the writer
    // never has to handle a bad width.
    std::copy(sizes.bytes.begin(), sizes.bytes.end(), item.begin() + 4);
    Write("item", item, MapType::Garden);
    errors.clear();
    GardenConfig config;
    config.Load();
    EXPECT_EQ(errors.size(), 1u) << c.what;
    EXPECT_EQ(config.MapWidth, 0) << c.what;
    EXPECT_EQ(config.ChunkWidth, 0) << c.what;
    EXPECT_TRUE(config.ItemDatas.empty()) << c.what;
    EXPECT_TRUE(config.Chunks.empty()) << c.what;
    EXPECT_TRUE(config.GridTreeMask.empty()) << c.what;
  }
  // A width of 256 is the largest whose cell ids fit 16 bits.
  WriteGarden(EmptyGarden(256, 16));
  errors.clear();
  GardenConfig config;
  config.Load();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(config.MapWidth, 256);
}

TEST_F(GardenConfigTest, AMissingTerrainFileGivesEmptyChunksLoggedOnce) {
  const gf::GardenFiles files = gf::WriteGarden(EmptyGarden(20, 10));
  Write("item", files.item, MapType::Garden);
  GardenConfig config;
  config.Load();
  // Load reads only the "item" file; the missing "terrain" file is reported later, when the first
  // chunk asks for its reader.
  EXPECT_TRUE(errors.empty());
  for (int32_t id = 0; id < 4; ++id) {
    GardenItemChunk* chunk = nullptr;
    ASSERT_TRUE(config.FindChunk(id, chunk));
    chunk->Load(config.ChunkReader());
    // A chunk without data still gets a record object, only an empty one, so callers need no null
    // check after Load.
    ASSERT_NE(chunk->Config(), nullptr);
    EXPECT_TRUE(chunk->Config()->Trees.empty());
    EXPECT_EQ(chunk->GetTreeLevel(1, 1), 0);
  }
  EXPECT_EQ(errors.size(), 1u);
  // No "item" file at all: the defaults, silently.
  fs::remove(FolderFile("item", MapType::Garden));
  errors.clear();
  GardenConfig none;
  none.Load();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(none.MapWidth, 0);
}

TEST_F(GardenConfigTest, MalformedCountsFailLikeAShortFile) {
  gf::GardenDescription g = EmptyGarden(20, 10);
  g.treeCells = {0, 5};
  const std::vector<uint8_t> good = gf::WriteGarden(g).item;
  // The item count sits right after the three sizes.
  for (int32_t count : {-1, 1000000, INT32_MAX}) {
    std::vector<uint8_t> item = good;
    ByteWriter n;
    n.I32(count);
    // Offset 16 = 4 header bytes + 3 sizes of 4 bytes.
    std::copy(n.bytes.begin(), n.bytes.end(), item.begin() + 16);
    Write("item", item, MapType::Garden);
    errors.clear();
    GardenConfig config;
    config.Load();
    EXPECT_EQ(errors.size(), 1u) << count;
    EXPECT_EQ(config.MapWidth, 20) << "what came before stays";
    EXPECT_TRUE(config.ItemDatas.empty());
    // The masks come after the items in the file, so the failed count keeps them from being read
    // although two tree cells were written.
    EXPECT_TRUE(config.GridTreeMask.empty());
  }
}

// Every query of a configuration and its chunks, which must stay safe
// however little was read.
void Exercise(GardenConfig& config) {
  // Covers keys on both sides of the valid 1 to 3. The cell loops likewise run past each edge of a
  // map 20 wide.
  for (int32_t key = -1; key < 5; ++key) config.GetPath(key);
  for (int32_t z = -2; z < 24; ++z) {
    for (int32_t x = -2; x < 24; ++x) {
      config.IsLayoutTree(x, z);
      config.IsLayoutFog(x, z);
      config.GetFogData(x, z);
      if (GardenItemChunk* chunk = config.ChunkOfCell(x, z)) {
        // Runs for each cell, but only a chunk's first load reads; later ones keep the records.
        chunk->Load(config.ChunkReader());
        float a = 0, b = 0;
        chunk->GetTreeLevel(x, z);
        chunk->GetTreePosition(x, z, a, b);
        chunk->GetTreeRandomOffsetPosition(x, z, a, b);
      }
    }
  }
  // A 20 wide garden has chunks 0 to 3, so -1, 4 and 5 are misses.
  for (int32_t id = -1; id < 6; ++id) {
    GardenItemChunk* chunk = nullptr;
    config.FindChunk(id, chunk);
    config.GetChunkID(id, id);
  }
  config.GetAreasFogData(0);
}

// Puts something into each section, so that cuts fall inside real records. Cells are x + z * 20:
// the tree at (3, 3) is cell 63, which is also the key of the first tree fog group.
gf::GardenDescription FullGarden() {
  gf::GardenDescription g = EmptyGarden(20, 10);
  g.AddTree(3, 3, 10, -10, 1, 1);
  g.AddTree(12, 4, 0, 0, 3, 2);
  g.AddTree(15, 15, -5, 5, 1, 3);
  g.chunks[0].items = {{2, 6, 2, 0, 0, 0}};
  g.chunks[1].waters = {{1, 2, 2, 1, 1, 0}};
  g.fogCells = {300, 301, 320};
  g.treeFogs = {{63, {64, 83}}, {252, {253}}};
  g.areaFogs = {{0, {300, 301}}, {1, {320}}};
  return g;
}

TEST_F(GardenConfigTest, AnItemBodyCutAnywhereLeavesAPartlyReadSafeConfiguration) {
  const gf::GardenFiles files = gf::WriteGarden(FullGarden());
  Write("terrain", files.terrain, MapType::Garden);
  // Starts behind the header and stops one byte short of the whole file, so each round lacks
  // something and must log exactly one line.
  for (size_t cut = 4; cut < files.item.size(); ++cut) {
    Write("item", std::vector<uint8_t>(files.item.begin(), files.item.begin() + static_cast<std::ptrdiff_t>(cut)),
          MapType::Garden);
    errors.clear();
    GardenConfig config;
    config.Load();
    ASSERT_EQ(errors.size(), 1u) << "cut at " << cut;
    Exercise(config);
    config.Dispose();
  }
}

TEST_F(GardenConfigTest, ATerrainFileCutAnywhereKeepsTheListsReadWhole) {
  const gf::GardenFiles files = gf::WriteGarden(FullGarden());
  Write("item", files.item, MapType::Garden);
  // Starts at 0, so an empty file is tried as well.
  for (size_t cut = 0; cut < files.terrain.size(); ++cut) {
    Write("terrain",
          std::vector<uint8_t>(files.terrain.begin(), files.terrain.begin() + static_cast<std::ptrdiff_t>(cut)),
          MapType::Garden);
    errors.clear();
    GardenConfig config;
    config.Load();
    Exercise(config);
    const auto chunkLines = std::count_if(errors.begin(), errors.end(),
                                          [](const std::string& e) { return e.find("terrain") != std::string::npos; });
    // The garden has four chunks, and a chunk that failed must not be read and logged again by the
    // repeated loads in Exercise.
    EXPECT_LE(chunkLines, 4) << "at most one line a chunk, cut at " << cut;
    config.Dispose();
  }
  // A count past the bytes left fails at once.
  std::vector<uint8_t> terrain = files.terrain;
  // The two low bytes of the first count: 1 becomes 65535, far more records than the file holds.
  terrain[0] = 0xff;
  terrain[1] = 0xff;
  Write("terrain", terrain, MapType::Garden);
  errors.clear();
  GardenConfig config;
  config.Load();
  GardenItemChunk* chunk = nullptr;
  ASSERT_TRUE(config.FindChunk(0, chunk));
  chunk->Load(config.ChunkReader());
  EXPECT_EQ(errors.size(), 1u);
  ASSERT_NE(chunk->Config(), nullptr);
  EXPECT_TRUE(chunk->Config()->Items.empty());
}

TEST(GardenHelperTest, WaterRecordsAreFiveBytesWithoutScales) {
  ByteWriter w;
  // Each record is key, x and z unsigned, then dx and dz signed. The count's 4 bytes plus 2 * 5
  // make 14, all used up at the end.
  w.I32(2).U8(1).U8(2).U8(3).S8(-4).S8(5).U8(9).U8(8).U8(7).S8(6).S8(-5);
  engine::BinaryReader reader = engine::BinaryReader::FromBytes(w.bytes.data(), w.bytes.size());
  const std::vector<MapItemData> waters = GardenHelper::LoadItems(reader);
  ASSERT_EQ(waters.size(), 2u);
  EXPECT_EQ(waters[0].key, 1);
  EXPECT_EQ(waters[0].dx, -4);
  EXPECT_EQ(waters[1].dz, -5);
  EXPECT_EQ(waters[1].scale, 0.0f);
  EXPECT_EQ(waters[1].hideScale, 0.0f);
  EXPECT_EQ(reader.Remaining(), 0);
}

TEST(GardenHelperTest, SevenBitLengthsRunLowGroupsFirst) {
  const std::string text(300, 'a');
  ByteWriter w;
  gf::WriteString(w, text);
  // Reads back correctly only if the first read stops exactly after its 300 bytes. The length
  // counts UTF-8 bytes, 6 for these two characters.
  gf::WriteString(w, "松树");
  // 300 = 2 * 128 + 44: the low group 44 with the continue bit 0x80 is 0xAC, then 2 follows.
  ASSERT_EQ(w.bytes[0], 0xAC);  // 300 = 0b10'0101100
  ASSERT_EQ(w.bytes[1], 0x02);
  engine::BinaryReader reader = engine::BinaryReader::FromBytes(w.bytes.data(), w.bytes.size());
  EXPECT_EQ(reader.ReadString(), text);
  EXPECT_EQ(reader.ReadString(), "松树");
  // Six length bytes, or a length past the end, fail.
  const uint8_t tooLong[] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x01};
  engine::BinaryReader r1 = engine::BinaryReader::FromBytes(tooLong, sizeof tooLong);
  EXPECT_THROW(r1.ReadString(), std::runtime_error);
  // Promises 5 bytes where only 2 follow.
  const uint8_t past[] = {0x05, 'a', 'b'};
  engine::BinaryReader r2 = engine::BinaryReader::FromBytes(past, sizeof past);
  EXPECT_THROW(r2.ReadString(), engine::EndOfStreamError);
}

}  // namespace
