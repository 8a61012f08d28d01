// Damaged map files: cut short in every section, negative and huge counts,
// duplicate keys and bad layer types. The reads end where the damage is,
// keep what came before, log one line, and never allocate by a count the
// file cannot back (the largest single allocation is watched).
#include <gtest/gtest.h>

#include "worldmap/AllocationWatch.h"
#include "worldmap/MapFixture.h"
#include "worldmap/core/MapConfigHelper.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapSetting.h"

namespace {

using namespace map_testing;

// Largest single allocation while fn runs.
template <typename Fn>
size_t LargestAllocation(Fn&& fn) {
  // The watch covers the call to fn alone, so the bytes a test prepares beforehand do not count
  // towards the result. fn has to return normally, because the watch is stopped after it.
  StartAllocationWatch();
  fn();
  return StopAllocationWatch();
}

// Stream buffers and the log line; nothing near a damaged count's claim.
constexpr size_t kAllocationBound = 64 * 1024;

// Copies the first length bytes; length must not exceed the size. Length 0 gives an empty file,
// which the loops below use as their first case.
std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, size_t length) {
  return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)};
}

class MapDamageTest : public MapFilesTest {
 protected:
  // Fills all six sections of the item file, so that a cut can fall inside any of them. The chunk
  // entries use layers 0, 1 and 3, one each, which is why a complete load counts 3 chunks.
  static mf::MapDescription FullMap() {
    auto m = SampleMap();
    m.prefabCodes = {1239, 44, 17, 21};
    m.treeRules = {{3, 0.25f, 1, 4, {1, 1, 3}}, {5, 0.5f, 0, 2, {}}};
    m.forests = {{7, {{1, 0.5f, -1.25f, 1.1f}, {1, 2.0f, 3.0f, 0.9f}}}, {2, {}}};
    m.attaches = {{2, {{1, 0.5f, 0.75f, 1.5f}}}, {3, {{1, 1, 1, 1}, {1, 2, 2, 2}}}};
    m.scales = {{4, 1.75f}, {1, 0.5f}};
    m.chunks = {{0, 5, {{1, 2, 3, -4, 5}}, {{2, 0, 0}}, {{0, 1, 1}}, {{0, 8, 8}}},
                {1, 0, {}, {{4, 9, 9}}, {}, {}},
                {3, 2, {}, {}, {}, {}}};
    return m;
  }

  // The config reads the setting it was built from, so the setting sits on the heap, where its
  // address survives a move of Loaded. It is declared first so that it is destroyed last.
  struct Loaded {
    std::unique_ptr<MapSetting> setting;
    std::unique_ptr<MapItemConfig> config;
  };
  Loaded Load() {
    Loaded l{std::make_unique<MapSetting>(MapType::World), nullptr};
    l.setting->Load();
    l.config = std::make_unique<MapItemConfig>(*l.setting);
    l.config->Load();
    return l;
  }
  static size_t ChunkCount(const MapItemConfig& c) {
    size_t n = 0;
    // Sums over layer types 0 to 3, the valid range; 4 and -1 are the bad types used further down.
    for (int layer = 0; layer < 4; ++layer) n += c.Chunks(static_cast<MapItemLayerType>(layer)).size();
    return n;
  }
};

TEST_F(MapDamageTest, ASettingCutAnywhereKeepsTheFieldsBeforeTheCut) {
  const auto full = mf::WriteSetting(SampleMap());
  // Stops one byte short of the whole file, since the complete file would log nothing and fail the
  // check for one error.
  for (size_t length = 0; length < full.size(); ++length) {
    errors.clear();
    Write("setting", Cut(full, length));
    MapSetting s(MapType::World);
    s.Load();
    SCOPED_TRACE(length);
    ASSERT_EQ(errors.size(), 1u);
    // A value counts once its last byte is there. The header takes 4 bytes and the width bytes 4
    // to 7, so 8 bytes are enough for it. Eleven floats follow: the second ends at 16, the
    // eleventh at 8 + 11 * 4 = 52.
    EXPECT_EQ(s.width, length >= 8 ? 64 : 0);
    EXPECT_EQ(s.CameraZoomMax, length >= 16 ? 40.9f : 0.0f);
    EXPECT_EQ(s.AppliqueHideEnd, length >= 52 ? 1.8f : 0.0f);
    // Two areas of 20 bytes from 56: all or none, once the count is read.
    EXPECT_EQ(s.TerrainAreas.size(), length >= 96 ? 2u : 0u);
    // After the areas come a count of 4 bytes and 84 bytes of item layers, so the four layers are
    // expected from 184 bytes on.
    if (length >= 96 + 4 + 84) {
      EXPECT_EQ(s.ItemLayers.size(), 4u);
    }
    EXPECT_TRUE(s.LodSizes.empty());
  }
}

TEST_F(MapDamageTest, AnItemFileCutAnywhereKeepsTheSectionsBeforeTheCut) {
  const auto full = FullMap();
  WriteAll(full);
  const auto complete = Load();
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(ChunkCount(*complete.config), 3u);

  // Where each section ends: the file with the later sections empty, less their counts.
  std::vector<size_t> ends;
  // Step k keeps the first k sections. An emptied section still writes its 4-byte count, so 6 - k
  // counts are taken off: for k = 1 five sections are empty and 20 bytes go. For k = 6 nothing is
  // taken off, and the end must equal the file size, as asserted below.
  for (int k = 1; k <= 6; ++k) {
    auto m = full;
    if (k < 2) m.treeRules.clear();
    if (k < 3) m.forests.clear();
    if (k < 4) m.attaches.clear();
    if (k < 5) m.scales.clear();
    if (k < 6) m.chunks.clear();
    std::vector<int32_t> positions;
    mf::WriteTerrain(m, positions);
    ends.push_back(mf::WriteItem(m, positions).size() - 4 * static_cast<size_t>(6 - k));
  }
  const auto files = mf::WriteMap(full);
  ASSERT_EQ(ends.back(), files.item.size());

  for (size_t length = 0; length < files.item.size(); ++length) {
    errors.clear();
    // The other files stay as WriteAll left them, so the one logged line has to name the item
    // file.
    Write("item", Cut(files.item, length));
    const auto l = Load();
    const MapItemConfig& c = *l.config;
    SCOPED_TRACE(length);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("map_world_config_item"), std::string::npos);
    // From here a section is compared with the complete load once the cut lies at or past its end.
    // What a partly read section holds is left open, except for the scales.
    if (length >= ends[0]) {
      EXPECT_EQ(c.PrefabCodes, complete.config->PrefabCodes);
    }
    if (length >= ends[1]) {
      ASSERT_EQ(c.Trees.size(), 2u);
      EXPECT_EQ(c.Trees[0].trees, complete.config->Trees[0].trees);
    }
    if (length >= ends[2]) {
      ASSERT_EQ(c.Forests.size(), 2u);
      EXPECT_EQ(c.Forests[0].trees.size(), 2u);
    }
    if (length >= ends[3]) {
      EXPECT_EQ(c.ItemAttaches.size(), 2u);
    }
    if (length >= ends[4]) {
      EXPECT_EQ(c.ItemScales, complete.config->ItemScales);
    }
    // A section of scales that is cut short leaves no entry at all, unlike a repeated key, which
    // keeps the entries before it (see the last test).
    if (length < ends[4]) {
      EXPECT_TRUE(c.ItemScales.empty());
    }
    // A cut inside the chunk section may keep some of the chunks, so only the upper limit is
    // fixed.
    EXPECT_LE(ChunkCount(c), 3u);
    if (length < ends[4]) {
      EXPECT_EQ(ChunkCount(c), 0u);
    }
  }
}

TEST_F(MapDamageTest, ATerrainBlockCutShortThrowsToTheCaller) {
  auto m = FullMap();
  std::vector<int32_t> positions;
  const auto terrain = mf::WriteTerrain(m, positions);
  // Blocks lie one after another, so the start of the second is the end of the first. Any shorter
  // prefix cuts the first block.
  const size_t firstEnd = static_cast<size_t>(positions[1]);
  for (size_t length = 0; length < firstEnd; ++length) {
    const auto cut = Cut(terrain, length);
    auto reader = engine::BinaryReader::FromBytes(cut.data(), cut.size());
    MapItemChunkConfig block;
    EXPECT_ANY_THROW(MapConfigHelper::ReadTerrainChunk(block, reader, 0)) << length;
  }
  auto reader = engine::BinaryReader::FromBytes(terrain.data(), terrain.size());
  MapItemChunkConfig block;
  // Positions before the start and past the end are refused by a throw. The same reader and block
  // then still read the second block, whose single simple entry shows that the failed calls added
  // nothing.
  EXPECT_ANY_THROW(MapConfigHelper::ReadTerrainChunk(block, reader, -1));
  EXPECT_ANY_THROW(MapConfigHelper::ReadTerrainChunk(block, reader, static_cast<int32_t>(terrain.size()) + 1));
  EXPECT_NO_THROW(MapConfigHelper::ReadTerrainChunk(block, reader, positions[1]));
  EXPECT_EQ(block.Simples.size(), 1u);
}

// A count each section can hold, and counts it cannot.
const std::vector<int32_t> kBadCounts{-1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                                      1 << 28, 1000};

TEST_F(MapDamageTest, BadCountsInTheSettingEndTheReadWithoutAllocating) {
  // Section 0 damages the count of terrain areas, 1 that of item layers and 2 that of the LOD
  // sizes. The sections before the damaged one are valid: one area of 20 bytes, then no item
  // layers.
  for (int section = 0; section < 3; ++section) {
    for (int32_t count : kBadCounts) {
      errors.clear();
      mf::ByteWriter w;
      w.Header(1, 1).I32(64);
      // Writes 1 to 11, so the last float, AppliqueHideEnd, must read 11 whatever count follows.
      for (int i = 0; i < 11; ++i) w.F32(1.0f + static_cast<float>(i));
      if (section == 0) {
        w.I32(count);
      } else {
        w.I32(1).I32(2).F32(0).F32(10).F32(0).F32(10);
        if (section == 1) {
          w.I32(count);
        } else {
          w.I32(0).I32(count);
        }
      }
      // The 160 bytes matter for the count of 1000: even at one byte an element it does not fit,
      // though it is small enough to look plausible.
      for (int i = 0; i < 40; ++i) w.I32(7);  // bytes enough for a few elements, never for the claim
      Write("setting", w.bytes);
      MapSetting s(MapType::World);
      const size_t largest = LargestAllocation([&] { s.Load(); });
      SCOPED_TRACE(testing::Message() << "section " << section << ", count " << count);
      EXPECT_LT(largest, kAllocationBound);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("malformed count"), std::string::npos) << errors[0];
      EXPECT_EQ(s.width, 64);
      EXPECT_EQ(s.AppliqueHideEnd, 11.0f);
      EXPECT_EQ(s.TerrainAreas.size(), section > 0 ? 1u : 0u);
      EXPECT_TRUE(s.LodSizes.empty());
    }
  }
}

TEST_F(MapDamageTest, BadCountsInTheItemFileEndTheReadWithoutAllocating) {
  // Section by section: the valid sections before, then the bad count, then some bytes.
  for (int section = 1; section <= 7; ++section) {
    for (int32_t count : kBadCounts) {
      errors.clear();
      mf::ByteWriter w;
      w.Header(1, 1);
      // Writes the bad count for the section under test and a valid one for those before it. The
      // conditions below end the structured part at the bad count, so only filler follows.
      auto countOr = [&](int s, int32_t valid) { w.I32(section == s ? count : valid); };
      countOr(1, 2);
      if (section > 1) {
        w.I32(1239).I32(44);
        countOr(2, 0);
      }
      if (section > 2) countOr(3, 0);
      if (section > 3) countOr(4, 1);
      if (section > 4) {
        w.U8(2);
        countOr(5, 0);  // the attachments of key 2
      }
      if (section > 5) countOr(6, 0);
      if (section > 6) {
        w.I32(1).I32(0);  // one layer entry: Item
        w.I32(count);     // its chunk entries
      }
      for (int i = 0; i < 40; ++i) w.I32(3);
      Write("item", w.bytes);
      // The setting is not loaded here, so the single error expected below comes from the item
      // config's own load.
      MapSetting s(MapType::World);
      MapItemConfig config(s);
      const size_t largest = LargestAllocation([&] { config.Load(); });
      SCOPED_TRACE(testing::Message() << "section " << section << ", count " << count);
      EXPECT_LT(largest, kAllocationBound);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("malformed count"), std::string::npos) << errors[0];
      EXPECT_EQ(config.PrefabCodes.size(), section > 1 ? 2u : 0u);
      if (section > 5) {
        EXPECT_EQ(config.ItemAttaches.size(), 1u) << "entered before it was filled";
      }
      EXPECT_EQ(ChunkCount(config), 0u);
    }
  }
}

TEST_F(MapDamageTest, AHugeWidthMakesNoMask) {
  Write("mask", mf::ByteWriter().Header(1, 1).U8(0x21).bytes);
  MapSetting s(MapType::World);
  // Set on the object instead of through a file, so the limit is tested where the mask is made:
  // one above it is refused with one logged line, and a lookup without a mask gives 0.
  s.width = MapConfigHelper::kMaxWidth + 1;
  MapItemConfig config(s);
  const size_t largest = LargestAllocation([&] { config.Load(); });
  EXPECT_LT(largest, kAllocationBound);
  EXPECT_TRUE(config.Masks.empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(config.GetGridMask(1, 0, true), 0);
  errors.clear();
  // The same config sees the new width on its next load, since it reads the setting again.
  s.width = -6;
  config.Load();
  EXPECT_TRUE(config.Masks.empty());
  EXPECT_TRUE(errors.empty()) << "no cells, nothing to read";
}

TEST_F(MapDamageTest, DuplicateKeysAndBadLayerTypesEndTheReadThere) {
  struct Case {
    const char* what;
    std::vector<mf::AttachEntry> attaches;
    std::vector<std::pair<uint8_t, float>> scales;
    int32_t badLayer;
    // How many entries survive. Sections are read as attachments, scales, chunks, so a fault in
    // one leaves the later ones empty: a repeated attachment key keeps 1 attachment, 0 scales and
    // 0 chunks.
    size_t attachesKept, scalesKept, chunksKept;
  };
  const std::vector<Case> cases{
      {"attachment key twice", {{2, {{1, 0, 0, 1}}}, {2, {}}}, {{1, 0.5f}}, 0, 1, 0, 0},
      {"hide-scale key twice", {{2, {}}}, {{1, 0.5f}, {3, 1}, {1, 0.25f}}, 0, 1, 2, 0},
      {"layer type 4", {}, {}, 4, 0, 0, 1},
      {"layer type -1", {}, {}, -1, 0, 0, 0},  // listed first
  };
  for (const Case& c : cases) {
    errors.clear();
    auto m = SampleMap();
    m.prefabCodes = {1239};
    m.attaches = c.attaches;
    m.scales = c.scales;
    m.chunks = {{0, 1, {}, {}, {}, {}}, {c.badLayer, 2, {}, {}, {}, {}}};
    WriteAll(m);
    const auto l = Load();
    SCOPED_TRACE(c.what);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(l.config->PrefabCodes.size(), 1u);
    EXPECT_EQ(l.config->ItemAttaches.size(), c.attachesKept);
    EXPECT_EQ(l.config->ItemScales.size(), c.scalesKept);
    EXPECT_EQ(ChunkCount(*l.config), c.chunksKept);
    // Picks out the hide-scale case: keys 1 and 3 are kept, and the second entry for key 1 must
    // not replace 0.5 with 0.25.
    if (c.scalesKept == 2) {
      EXPECT_EQ(l.config->GetItemScale(1), 0.5f) << "the first of a repeated key";
    }
  }
}

}  // namespace
