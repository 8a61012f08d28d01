// The map configuration files through their readers: what the writer wrote
// reads back exactly, headers are checked, the setting's queries, the mask's
// nibbles, the item file's sections and chunks, and the terrain blocks.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "worldmap/MapFixture.h"
#include "worldmap/core/MapConfigHelper.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapMaskCodeParser.h"
#include "worldmap/core/MapSetting.h"

namespace {

using namespace map_testing;

// Floats are compared with EXPECT_EQ and no tolerance, because a value must survive the file bit
// for bit. The float limits from CameraZoomMin to AppliqueHideEnd all differ, so two fields read
// in swapped order cannot pass unnoticed.
TEST_F(MapFilesTest, TheSettingReadsBackEveryField) {
  WriteAll(SampleMap());
  MapSetting s(MapType::World);
  s.Load();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(s.width, 64);
  EXPECT_EQ(s.CameraZoomMin, 5.5f);
  EXPECT_EQ(s.CameraZoomMax, 40.9f);
  EXPECT_EQ(s.ItemScaleMin, 0.5f);
  EXPECT_EQ(s.ItemScaleMax, 2.25f);
  EXPECT_EQ(s.TreeInitScaleMin, 0.8f);
  EXPECT_EQ(s.TreeInitScaleMax, 1.2f);
  EXPECT_EQ(s.TreeHideStart, 1.5f);
  EXPECT_EQ(s.TreeHideEnd, 2.0f);
  EXPECT_EQ(s.TreeScaleMax, 1.75f);
  EXPECT_EQ(s.AppliqueHideStart, 1.25f);
  EXPECT_EQ(s.AppliqueHideEnd, 1.8f);
  ASSERT_EQ(s.TerrainAreas.size(), 2u);
  EXPECT_EQ(s.TerrainAreas[1].terrainType, MapTerrainType::InnerRing);
  EXPECT_EQ(s.TerrainAreas[1].area.x, 16.0f);
  EXPECT_EQ(s.TerrainAreas[1].area.y, 16.0f);
  EXPECT_EQ(s.TerrainAreas[1].area.width, 32.0f);
  EXPECT_EQ(s.TerrainAreas[1].area.height, 32.0f);
  ASSERT_EQ(s.ItemLayers.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const MapItemLayerSetting* layer = s.GetItemLayerSetting(i);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->LayerType, static_cast<MapItemLayerType>(i));
    // Only layer 1 carries the flag, so a flag read into the wrong layer shows up here.
    EXPECT_EQ(layer->FocusMapOnly, i == 1);
    EXPECT_EQ(layer->ChunkWidth, 16);
    EXPECT_EQ(layer->ChunkCount, 4);
    EXPECT_EQ(layer->ShowRange.x, 0.1f * static_cast<float>(i));
    EXPECT_EQ(layer->ShowRange.y, 3.0f);
  }
  // An index outside the list gives null instead of reading past it, so a caller has to check the
  // pointer before use.
  EXPECT_EQ(s.GetItemLayerSetting(4), nullptr);
  EXPECT_EQ(s.GetItemLayerSetting(-1), nullptr);
  EXPECT_EQ(s.LodSizes, (std::vector<int32_t>{10, 20, 30}));
}

TEST_F(MapFilesTest, TheHeaderAcceptsFilesUpToThisReadersVersion) {
  struct Case {
    uint8_t version, minVersion;
    bool accepted;
  };
  // The second number alone decides. Version 9 with minVersion 2 is refused, while version 7 with
  // minVersion 1 is read, since a newer writer may still produce a file that this reader
  // understands. The limit lies between 1 and 2.
  for (const Case& c : std::vector<Case>{{1, 2, false}, {9, 2, false}, {0, 0, true}, {7, 1, true}, {0, 1, true}}) {
    // The error list belongs to the fixture and outlives a loop pass. Without clearing it, a
    // refused case would leave its message behind and break the next case's count.
    errors.clear();
    auto m = SampleMap();
    m.settingHeader = {c.version, c.minVersion};
    WriteAll(m);
    MapSetting s(MapType::World);
    s.Load();
    SCOPED_TRACE(testing::Message() << "version " << int{c.version} << ", minVersion " << int{c.minVersion});
    // A refused file must leave the setting as constructed, with width 0 and no layers, and not
    // half filled.
    EXPECT_EQ(s.width, c.accepted ? 64 : 0);
    EXPECT_EQ(s.ItemLayers.size(), c.accepted ? 4u : 0u);
    if (c.accepted) {
      EXPECT_TRUE(errors.empty());
    } else {
      // ASSERT rather than EXPECT, because the next lines index errors[0].
      ASSERT_EQ(errors.size(), 1u) << "rejected, and said so";
      EXPECT_NE(errors[0].find("文件版本不支持!!!"), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find("map_world_config_setting"), std::string::npos) << errors[0];
    }
  }
}

// Nothing is written before the load, so none of the Arsenal files exist. A missing file is not an
// error, unlike a refused header: the objects keep their empty state and the log stays silent.
TEST_F(MapFilesTest, MissingFilesReadNothingAndSayNothing) {
  MapSetting s(MapType::Arsenal);
  s.Load();
  MapItemConfig config(s);
  config.Load();
  EXPECT_EQ(s.width, 0);
  EXPECT_TRUE(config.Masks.empty());
  EXPECT_TRUE(config.PrefabCodes.empty());
  EXPECT_EQ(config.ChunkReader(), nullptr);
  EXPECT_EQ(MapConfigHelper::LoadTerrainConfig(MapType::Arsenal), nullptr);
  EXPECT_TRUE(errors.empty());
  // Every query of the width-0 map answers without dividing by zero or reading outside.
  EXPECT_EQ(config.GetGridMask(5, 7, true), 0);
  EXPECT_EQ(config.GetGridMask(5, 7, false), 0);
  EXPECT_EQ(config.GetGridIDByPos(-3, 9), 0);
  // Asking for a chunk creates it even here. With no layer setting the chunk covers the whole map,
  // which has width 0.
  const MapItemChunk& whole = config.GetItemChunk(MapItemLayerType::Item, 5);
  EXPECT_EQ(whole.Rect().width, 0);
}

TEST_F(MapFilesTest, SettingQueries) {
  auto m = SampleMap(0);
  // Overlapping areas: the first listed wins.
  m.areas = {{2, 0, 10, 0, 10}, {0, 5, 20, 5, 20}};
  WriteAll(m);
  MapSetting s(MapType::World);
  s.Load();
  for (int layer = -1; layer <= 4; ++layer) EXPECT_EQ(s.GetItemLayerSetting(layer), nullptr) << layer;
  // Point (7, 7) lies in both areas, and the first one, of type 2, answers. Point (10, 3) is past
  // the first area's range 0 to 10 and below the second's start at 5, so it falls back to
  // OuterRing, the answer for a point in no area.
  EXPECT_EQ(s.GetTerrainType(7, 7), MapTerrainType::MiddleRing);
  EXPECT_EQ(s.GetTerrainType(10, 3), MapTerrainType::OuterRing) << "the xMax edge is outside";
  EXPECT_EQ(s.GetTerrainType(10, 7), MapTerrainType::Center) << "but inside the second";
  EXPECT_EQ(s.GetTerrainType(0, 0), MapTerrainType::MiddleRing) << "the minimum edges are inside";
  EXPECT_EQ(s.GetTerrainType(20, 20), MapTerrainType::OuterRing);

  struct Lod {
    int lodMin, lodMax, zoomMin, zoomMax;
  };
  // The sizes 10, 20 and 30 are borders between levels, and the camera zooms 5.5 and 40.9, cut to
  // 5 and 40, close the two ends. Level 0 is 5 to 10, level 1 is 10 to 20, level 2 is 20 to 30 and
  // level 3 is 30 to 40. Range 1..2 therefore gives 10 to 30, and 2..5 gives 20 to 40, because a
  // level past the list ends at the camera's maximum.
  for (const Lod& c : std::vector<Lod>{{0, 0, 5, 10}, {1, 2, 10, 30}, {2, 5, 20, 40}, {0, 3, 5, 40}}) {
    // Starting at -1, which no case expects, shows an output that was never set.
    int zoomMin = -1, zoomMax = -1;
    s.GetZoomRangeFromLodRange(c.lodMin, c.lodMax, zoomMin, zoomMax);
    EXPECT_EQ(zoomMin, c.zoomMin) << c.lodMin << ".." << c.lodMax;
    EXPECT_EQ(zoomMax, c.zoomMax) << c.lodMin << ".." << c.lodMax;
    float scaleMin = 0, scaleMax = 0;
    s.GetScaleRangeFromLodRange(c.lodMin, c.lodMax, scaleMin, scaleMax);
    EXPECT_EQ(scaleMin, s.GetScaleFromCameraZoom(static_cast<float>(c.zoomMin)));
    EXPECT_EQ(scaleMax, s.GetScaleFromCameraZoom(static_cast<float>(c.zoomMax)));
  }
  // Scale is held at the minimum below the lowest zoom but is not held at the top. Twice the zoom
  // span above the minimum gives twice the scale span: with scales 0.5 and 2.25 that is 0.5 + 2 *
  // 1.75 = 4, well over ItemScaleMax.
  EXPECT_EQ(s.GetScaleFromCameraZoom(1.0f), s.ItemScaleMin);
  EXPECT_EQ(s.GetScaleFromCameraZoom(-100.0f), s.ItemScaleMin);
  EXPECT_FLOAT_EQ(s.GetScaleFromCameraZoom(s.CameraZoomMax), s.ItemScaleMax);
  const float beyond = s.CameraZoomMin + 2 * (s.CameraZoomMax - s.CameraZoomMin);
  EXPECT_FLOAT_EQ(s.GetScaleFromCameraZoom(beyond), s.ItemScaleMin + 2 * (s.ItemScaleMax - s.ItemScaleMin));

  // This setting is never loaded, so it has no level sizes, and a range of levels then spans the
  // camera's whole zoom.
  MapSetting noLevels(MapType::World);
  noLevels.CameraZoomMin = 5.5f;
  noLevels.CameraZoomMax = 40.9f;
  int zoomMin = 0, zoomMax = 0;
  noLevels.GetZoomRangeFromLodRange(1, 2, zoomMin, zoomMax);
  EXPECT_EQ(zoomMin, 5);
  EXPECT_EQ(zoomMax, 40);
  // A damaged file's zooms: clamped to whole numbers an int holds, not a number reads 0.
  noLevels.CameraZoomMin = std::numeric_limits<float>::quiet_NaN();
  // Casting a float that an int cannot hold is undefined in C++, and so is casting a NaN, so the
  // query has to test the value before it converts.
  noLevels.CameraZoomMax = 2.25e23f;
  noLevels.GetZoomRangeFromLodRange(1, 2, zoomMin, zoomMax);
  EXPECT_EQ(zoomMin, 0);
  EXPECT_EQ(zoomMax, std::numeric_limits<int32_t>::max());
}

// A cell's id is z * width + x, and two cells share byte id / 2. On this map of width 10, cells 6
// and 7 both land in byte 3: 5 in the low half and 9 in the high half make 0x95.
TEST_F(MapFilesTest, MaskCellsAreNibblesTheEvenIdLow) {
  auto m = SampleMap();
  m.width = 10;
  m.SetCell(6, 0, 5);
  m.SetCell(7, 0, 9);
  m.SetCell(9, 0, 8);
  m.SetCell(9, 9, 6);
  WriteAll(m);
  MapSetting s(MapType::World);
  s.Load();
  MapItemConfig config(s);
  config.Load();
  ASSERT_EQ(config.Masks.size(), 50u);
  EXPECT_EQ(config.Masks[3], 0x95) << "cell 7 high, cell 6 low";
  EXPECT_EQ(config.GetGridMask(6, 0, false), 5);
  EXPECT_EQ(config.GetGridMask(7, 0, false), 9);
  // With the last argument true, a coordinate wraps round the map rather than stopping at its
  // edge: -1 and 19 both become 9 at width 10. Stopping at the edge would turn -1 into 0.
  // GetGridIDByPos wraps in the same way.
  EXPECT_EQ(config.GetGridMask(-1, 0, true), 8) << "cell 9, the high nibble of byte 4";
  EXPECT_EQ(config.GetGridMask(-1, -1, true), 6);
  EXPECT_EQ(config.GetGridMask(19, 19, true), 6);
  EXPECT_EQ(config.GetGridMask(-1, 0, false), 0) << "off the map unclamped: None";
  EXPECT_EQ(config.GetGridMask(0, 10, false), 0);
  EXPECT_EQ(config.GetGridIDByPos(-1, 0), 9);
  EXPECT_TRUE(errors.empty());
}

TEST_F(MapFilesTest, RawMaskBytesAndShortOrOddMasks) {
  auto m = SampleMap();
  m.width = 4;
  WriteAll(m);
  // This must follow WriteAll, which writes a full mask of its own. The bytes 0x21 and 0x43, low
  // half first, give cells 0 to 3 the values 1, 2, 3, 4.
  Write("mask", mf::ByteWriter().Header(1, 1).U8(0x21).U8(0x43).bytes);  // 8 bytes are due, 2 are there
  MapSetting s(MapType::World);
  s.Load();
  MapItemConfig config(s);
  config.Load();
  ASSERT_EQ(config.Masks.size(), 8u) << "a short file leaves zeros";
  for (int cell = 0; cell < 4; ++cell) EXPECT_EQ(config.GetGridMask(cell, 0, false), cell + 1) << cell;
  EXPECT_EQ(config.GetGridMask(0, 1, false), 0);
  EXPECT_EQ(config.Masks[7], 0);

  // An odd width: the last cell has no nibble and reads None.
  m.width = 3;
  // Nine cells halve to four bytes, which hold ids 0 to 7. Cell (2, 2) has id 8 and no storage, so
  // the 7 set here is lost for it, while (1, 2), id 7, keeps its value. Position (-1, -1) wraps to
  // that same last cell.
  for (int id = 0; id < 9; ++id) m.SetCell(id % 3, id / 3, 7);
  WriteAll(m);
  MapSetting odd(MapType::World);
  odd.Load();
  MapItemConfig oddConfig(odd);
  oddConfig.Load();
  ASSERT_EQ(oddConfig.Masks.size(), 4u);
  EXPECT_EQ(oddConfig.GetGridMask(1, 2, false), 7);
  EXPECT_EQ(oddConfig.GetGridMask(2, 2, false), 0);
  EXPECT_EQ(oddConfig.GetGridMask(-1, -1, true), 0);
}

// Keys count from 1, and key 0 stands for no template. With ten codes, key 10 is the last valid
// one; a key beyond it gives 0 and does not read past the list. The item type follows from the
// code's last digit, so key 1, code 1239, is a tree.
TEST_F(MapFilesTest, TemplateCodesByKey) {
  auto m = SampleMap();
  m.prefabCodes = {1239, 44, 40, 123454, 7, 11, 12, 13, 14, 99};
  WriteAll(m);
  MapSetting s(MapType::World);
  s.Load();
  MapItemConfig config(s);
  config.Load();
  EXPECT_EQ(config.GetPrefabCode(0), 0);
  EXPECT_EQ(config.GetPrefabCode(1), 1239);
  EXPECT_EQ(config.GetPrefabCode(10), 99) << "key 10 names the last code";
  EXPECT_EQ(config.GetPrefabCode(11), 0);
  EXPECT_EQ(config.GetPrefabCode(255), 0);
  EXPECT_EQ(config.GetItemType(1), MapItemType::Tree);
  EXPECT_EQ(config.GetItemType(5), MapItemType::Building);
  EXPECT_EQ(config.GetItemType(0), MapItemType::None);
}

TEST_F(MapFilesTest, CodesDecodeToTypeVariantAndName) {
  struct Case {
    int code;
    MapItemType type;
    int variant;
    const char* name;
  };
  // The last digit is the type and the next four digits are the variant; higher digits are
  // dropped. For 123454 the type digit is 4, and the remaining 12345 keeps only 2345. A code of
  // one digit has variant 0.
  for (const Case& c : std::vector<Case>{{1239, MapItemType::Tree, 123, "tree123"},
                                         {44, MapItemType::Mountain, 4, "mountain4"},
                                         {123454, MapItemType::Mountain, 2345, "mountain2345"},
                                         {7, MapItemType::Building, 0, "building0"},
                                         {99992, MapItemType::Water, 9999, "water9999"},
                                         {18, MapItemType::MapObject, 1, "unknown1"}}) {
    EXPECT_EQ(MapMaskCodeParserHelper::GetItemType(c.code), c.type) << c.code;
    MapMaskCodeParser* parser = MapMaskCodeParserHelper::GetMaskCodeParser(c.code);
    ASSERT_NE(parser, nullptr) << c.code;
    // The parser is shared by all codes of its type and holds the code it was last asked for, so
    // the variant has to be read before another code of that type is parsed.
    EXPECT_EQ(parser->PrefabVariant(), c.variant) << c.code;
    EXPECT_EQ(MapMaskCodeParserHelper::GetPrefabName(c.code), c.name);
  }
  EXPECT_EQ(MapMaskCodeParserHelper::GetMaskCodeParser(1239), MapMaskCodeParserHelper::GetMaskCodeParser(9))
      << "one shared parser per type";
  EXPECT_TRUE(errors.empty());
}

// Two paths are compared. The helper has no cache in front of it and logs when called, while the
// config remembers the name of a code, even an empty one, so a bad code that is asked for
// repeatedly does not flood the log.
TEST_F(MapFilesTest, ACodeWithoutItemTypeNamesNothingAndIsLoggedOncePerCode) {
  MapSetting s(MapType::World);
  MapItemConfig config(s);
  EXPECT_EQ(MapMaskCodeParserHelper::GetMaskCodeParser(40), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "ItemType Error: None");
  errors.clear();
  EXPECT_EQ(config.GetPrefabNameByCode(40), "");
  EXPECT_EQ(config.GetPrefabNameByCode(40), "");
  EXPECT_EQ(config.GetPrefabNameByCode(0), "");
  // Code 40 logs on its first call only, and code 0 logs once, which makes two messages from three
  // calls.
  EXPECT_EQ(errors.size(), 2u) << "computed and logged once per code, then cached";
  EXPECT_EQ(config.GetPrefabNameByCode(1239), "tree123");
  // Equal addresses show that the name is returned by reference from the cache and not built
  // again.
  EXPECT_EQ(&config.GetPrefabNameByCode(1239), &config.GetPrefabNameByCode(1239));
  // Negative codes have no type either.
  EXPECT_EQ(config.GetPrefabNameByCode(-3), "");
  ASSERT_EQ(errors.size(), 3u);
  // The remainder of a negative number stays negative in C++, so -3 gives type -3. That type has
  // no name, and the message prints the number.
  EXPECT_EQ(errors[2], "ItemType Error: -3");
}

TEST_F(MapFilesTest, TheItemFileReadsBackEverySection) {
  auto m = SampleMap();
  m.prefabCodes = {1239, 44, 17, 21};
  m.treeRules = {{3, 0.25f, 1, 4, {1, 1, 3}}, {5, 0.5f, 0, 2, {}}};
  m.forests = {{7, {{1, 0.5f, -1.25f, 1.1f}, {1, 2.0f, 3.0f, 0.9f}}}};
  m.attaches = {{2, {{1, 0.5f, 0.75f, 1.5f}}}, {3, {}}};
  m.scales = {{4, 1.75f}, {1, 0.5f}};
  // Each entry is the layer, the chunk id, then its items, simples, trees and forests. The three
  // chunks sit in different layers, so the lookups below can tell a wrong layer from a missing
  // chunk.
  m.chunks = {{0, 5, {{1, 2, 3, -4, 5}}, {{2, 0, 0}}, {{0, 1, 1}}, {{0, 8, 8}}},
              {1, 0, {}, {{4, 9, 9}}, {}, {}},
              {2, 15, {}, {}, {}, {}}};
  WriteAll(m);
  MapSetting s(MapType::World);
  s.Load();
  MapItemConfig config(s);
  config.Load();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(config.PrefabCodes, (std::vector<int32_t>{1239, 44, 17, 21}));
  ASSERT_EQ(config.Trees.size(), 2u);
  EXPECT_EQ(config.Trees[0].breedWidth, 3);
  EXPECT_EQ(config.Trees[0].randomOffset, 0.25f);
  EXPECT_EQ(config.Trees[0].breedCountMin, 1);
  EXPECT_EQ(config.Trees[0].breedCountMax, 4);
  EXPECT_EQ(config.Trees[0].trees, (std::vector<uint8_t>{1, 1, 3}));
  MapTreeInfo tree;
  // Trees and forests are found by position in the list, counted from 0. The forest with key 7 is
  // therefore found at index 0, whereas attachments and scales are found by their own key.
  EXPECT_TRUE(config.FindTreeInfo(1, tree));
  EXPECT_EQ(tree.breedWidth, 5);
  EXPECT_FALSE(config.FindTreeInfo(2, tree));
  // A failed lookup overwrites the output, which still held the record with breedWidth 5 from the
  // call before.
  EXPECT_EQ(tree.breedWidth, 0) << "an all-zero record";
  EXPECT_FALSE(config.FindTreeInfo(-1, tree));
  MapForestInfo forest;
  ASSERT_TRUE(config.FindForestInfo(0, forest));
  EXPECT_EQ(forest.key, 7);
  ASSERT_EQ(forest.trees.size(), 2u);
  EXPECT_EQ(forest.trees[0].dz, -1.25f);
  EXPECT_EQ(forest.trees[1].scale, 0.9f);
  EXPECT_FALSE(config.FindForestInfo(1, forest));
  const std::vector<MapAttachesItemInfo>* attaches = nullptr;
  ASSERT_TRUE(config.FindAttachesInfo(2, attaches));
  ASSERT_EQ(attaches->size(), 1u);
  EXPECT_EQ(ToString((*attaches)[0]), "1 0.5,0.75 1.5");
  // A key listed with no attachments is found and gives an empty list; key 1, which is not listed,
  // is reported as not found.
  ASSERT_TRUE(config.FindAttachesInfo(3, attaches));
  EXPECT_TRUE(attaches->empty());
  EXPECT_FALSE(config.FindAttachesInfo(1, attaches));
  EXPECT_EQ(config.GetItemScale(4), 1.75f);
  EXPECT_EQ(config.GetItemScale(1), 0.5f);
  // A key without a scale of its own reads as the largest float, not as 1 or 0, so a caller cannot
  // multiply by the result unchecked.
  EXPECT_EQ(config.GetItemScale(2), 3.4028235e38f);
  EXPECT_EQ(config.GetItemScale(2), std::numeric_limits<float>::max());

  // The chunk index made the chunks with their rectangles and positions.
  EXPECT_EQ(config.Chunks(MapItemLayerType::Item).size(), 1u);
  EXPECT_EQ(config.Chunks(MapItemLayerType::Surface).size(), 1u);
  EXPECT_EQ(config.Chunks(MapItemLayerType::Item2).size(), 1u);
  EXPECT_TRUE(config.Chunks(MapItemLayerType::Item3).empty());
  MapItemChunk* chunk = nullptr;
  ASSERT_TRUE(config.FindItemChunk(MapItemLayerType::Item, 5, chunk));
  EXPECT_EQ(chunk->Id(), 5);
  // Ids run along the rows of a 4 by 4 grid. Id 5 is column 5 % 4 = 1 and row 5 / 4 = 1, which at
  // chunk width 16 starts at (16, 16); id 15 is column 3, row 3, at (48, 48).
  EXPECT_EQ(chunk->Rect(), engine::RectInt(16, 16, 16, 16));
  EXPECT_FALSE(config.FindItemChunk(MapItemLayerType::Surface, 5, chunk));
  ASSERT_TRUE(config.FindItemChunk(MapItemLayerType::Item2, 15, chunk));
  EXPECT_EQ(chunk->Rect(), engine::RectInt(48, 48, 16, 16));

  // The terrain blocks at their positions.
  engine::BinaryReader* reader = config.ChunkReader();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(config.ChunkReader(), reader) << "opened once";
  ASSERT_TRUE(config.FindItemChunk(MapItemLayerType::Surface, 0, chunk));
  MapItemChunkConfig block;
  MapConfigHelper::ReadTerrainChunk(block, *reader, chunk->Position);
  EXPECT_TRUE(block.Items.empty());
  ASSERT_EQ(block.Simples.size(), 1u);
  EXPECT_EQ(ToString(block.Simples[0]), "4 9,9");
  ASSERT_TRUE(config.FindItemChunk(MapItemLayerType::Item, 5, chunk));
  // The same block object is filled again, and the second read has to replace the lists of the
  // first: Simples[0] becomes "2 0,0", not the earlier "4 9,9". This block also lies before the
  // previous one in the file, so the position is sought and not read onward.
  MapConfigHelper::ReadTerrainChunk(block, *reader, chunk->Position);
  ASSERT_EQ(block.Items.size(), 1u);
  EXPECT_EQ(ToString(block.Items[0]), "1 2,3 -4,5");
  EXPECT_EQ(ToString(block.Simples[0]), "2 0,0");
  EXPECT_EQ(ToString(block.Trees[0]), "0 1,1");
  EXPECT_EQ(ToString(block.Forests[0]), "0 8,8");

  config.Dispose();
  EXPECT_TRUE(config.PrefabCodes.empty());
  EXPECT_TRUE(config.Trees.empty());
  EXPECT_TRUE(config.ItemAttaches.empty());
  EXPECT_TRUE(config.Chunks(MapItemLayerType::Item).empty());
}

TEST_F(MapFilesTest, ItemChunksByLayerSetting) {
  auto m = SampleMap(3);  // no setting for Item3
  WriteAll(m);
  MapSetting s(MapType::World);
  s.Load();
  MapItemConfig config(s);
  // The config is never loaded here. GetItemChunk makes the chunk on first request from the layer
  // setting alone, and a later request for the same layer and id returns that object.
  MapItemChunk& chunk = config.GetItemChunk(MapItemLayerType::Item, 5);
  EXPECT_EQ(chunk.Rect(), engine::RectInt(16, 16, 16, 16));
  EXPECT_EQ(&config.GetItemChunk(MapItemLayerType::Item, 5), &chunk) << "the same object";
  EXPECT_NE(&config.GetItemChunk(MapItemLayerType::Surface, 5), &chunk) << "per layer";
  // Without a setting for the layer, one chunk as wide as the map takes the place of the grid.
  EXPECT_EQ(config.GetItemChunkWidth(MapItemLayerType::Item3), 64);
  EXPECT_EQ(config.GetItemChunkCount(MapItemLayerType::Item3), 1);
  EXPECT_EQ(config.GetItemChunk(MapItemLayerType::Item3, 0).Rect(), engine::RectInt(0, 0, 64, 64))
      << "one chunk over the whole map";
}

TEST_F(MapFilesTest, AChunkListedTwiceKeepsTheLaterPosition) {
  auto m = SampleMap();
  // The first block holds an item and the second holds none, so they start at different places and
  // the position tells which entry was kept.
  m.chunks = {{0, 3, {{1, 0, 0, 0, 0}}, {}, {}, {}}, {0, 3, {}, {}, {}, {}}};
  const mf::MapFiles files = mf::WriteMap(m);
  WriteAll(m);
  MapSetting s(MapType::World);
  s.Load();
  MapItemConfig config(s);
  config.Load();
  ASSERT_EQ(config.Chunks(MapItemLayerType::Item).size(), 1u);
  MapItemChunk* chunk = nullptr;
  ASSERT_TRUE(config.FindItemChunk(MapItemLayerType::Item, 3, chunk));
  EXPECT_EQ(chunk->Position, 4 + 5 + 12) << "the second block";
}

TEST_F(MapFilesTest, TheCommandLineMakesTheFourFilesFromJson) {
  const std::string json = R"({"name": "arsenal", "width": 8, "CameraZoomMin": 2, "CameraZoomMax": 9,
    "itemLayers": [{"chunkWidth": 4, "chunkCount": 2, "showRange": [0, 1]}],
    "mask": [{"x": 2, "z": 1, "w": 3, "type": 2}], "prefabCodes": [39],
    "chunks": [{"layer": 0, "id": 3, "items": [[1, 1, 2, -1, 1]]}]})";
  cobaltpack::WriteFile("arsenal.json", std::vector<uint8_t>(json.begin(), json.end()));
  std::ostringstream out, err;
  ASSERT_EQ(cobaltpack::Main({"cobalt-pack", "map", "arsenal.json", "out"}, out, err), 0) << err.str();
  // The tool's bytes are stored unchanged where the loader looks for Arsenal files, so the checks
  // below run the tool's output through the real readers.
  for (const char* name : mf::kMapFileNames) {
    const fs::path made = fs::path("out") / ("map_arsenal_config_" + std::string(name) + ".bytes");
    ASSERT_TRUE(fs::exists(made)) << made;
    Write(name, cobaltpack::ReadFile(made), MapType::Arsenal);
  }
  MapSetting s(MapType::Arsenal);
  s.Load();
  MapItemConfig config(s);
  config.Load();
  EXPECT_EQ(s.width, 8);
  EXPECT_EQ(s.CameraZoomMax, 9.0f);
  // The rectangle starts at x 2 with width 3 and so covers x 2, 3 and 4; cell 5 is the first one
  // past it.
  EXPECT_EQ(config.GetGridMask(4, 1, false), 2);
  EXPECT_EQ(config.GetGridMask(5, 1, false), 0);
  MapItemChunk* chunk = nullptr;
  ASSERT_TRUE(config.FindItemChunk(MapItemLayerType::Item, 3, chunk));
  // Two chunks per side put id 3 at column 1, row 1, which at width 4 starts at (4, 4).
  EXPECT_EQ(chunk->Rect(), engine::RectInt(4, 4, 4, 4));
  MapItemChunkConfig block;
  MapConfigHelper::ReadTerrainChunk(block, *config.ChunkReader(), chunk->Position);
  ASSERT_EQ(block.Items.size(), 1u);
  EXPECT_EQ(ToString(block.Items[0]), "1 1,2 -1,1");

  // Starting at x 6 with width 3, the rectangle reaches cell 8, while a map of width 8 ends at
  // cell 7. The tool has to return 1 and say why, not cut the rectangle short.
  const std::string bad = R"({"width": 8, "mask": [{"x": 6, "z": 0, "w": 3, "type": 2}]})";
  cobaltpack::WriteFile("bad.json", std::vector<uint8_t>(bad.begin(), bad.end()));
  std::ostringstream out2, err2;
  EXPECT_EQ(cobaltpack::Main({"cobalt-pack", "map", "bad.json", "out"}, out2, err2), 1);
  EXPECT_NE(err2.str().find("outside the map"), std::string::npos) << err2.str();
}

// The tests above compare records through these texts, so a change of format breaks them too.
// Floats print without trailing zeros: 2.0 becomes "2".
TEST_F(MapFilesTest, RecordTextForms) {
  EXPECT_EQ(ToString(MapItemInfo{7, 1, 2, -1, 100}), "7 1,2 -1,100");
  EXPECT_EQ(ToString(MapSimpleItemInfo{3, 15, 0}), "3 15,0");
  EXPECT_EQ(ToString(MapAttachesItemInfo{9, -0.5f, 2.0f, 1.25f}), "9 -0.5,2 1.25");
}

}  // namespace
