// The garden files as content-manifest assets: in asset-bundle mode, once the
// entry component exists, they are read from their persistent copies; and
// the demo's packed garden and its mask image read back.
#include <gtest/gtest.h>

#include "assets/LoadingFixture.h"
#include "core/ConfigData.h"
#include "core/MD5Helper.h"
#include "core/CoreFixture.h"
#include "engine/Texture2D.h"
#include "garden/GardenConfig.h"
#include "tools/CobaltPack.h"
#include "tools/GardenPack.h"
#include "worldmap/core/MapConfigHelper.h"
#include "worldmap/core/MapHelper.h"

namespace {

using namespace loading_testing;
using namespace Lumora::GameFramework;
namespace gf = cobaltpack::gardenfile;

// Passes the bytes on unchanged, so the JSON reaches the parser exactly as it is on disk.
std::string ReadText(const fs::path& file) {
  const std::vector<uint8_t> bytes = cobaltpack::ReadFile(file);
  return {bytes.begin(), bytes.end()};
}

// A map of 150 cells in chunks of 10 has 15 x 15 = 225 chunks, numbered row by row. The one tree
// has offsets in hundredths of a cell: -50 and 25 put it at x = 32.5 and z = 14.25.
gf::GardenDescription Sample() {
  gf::GardenDescription g;
  g.mapWidth = 150;
  g.chunkWidth = 10;
  g.items = {{9, "tree_a"}};
  for (int32_t id = 0; id < 225; ++id) g.chunks.push_back({id, {}, {}, {}});
  g.AddTree(33, 14, -50, 25, 1, 2);
  return g;
}

class GardenPersistentTest : public LoadingTest {};

// The same two files are loaded twice, before and after the entry component is reported present.
// Bundle mode is on both times, so the hook alone makes the difference.
TEST_F(GardenPersistentTest, TheEntryComponentSwitchesToThePersistentCopies) {
  Publish();
  const gf::GardenFiles files = gf::WriteGarden(Sample());
  nlohmann::json items = nlohmann::json::array();
  for (auto [name, body] : {std::pair{"item", &files.item}, {"terrain", &files.terrain}}) {
    const std::string full = MapHelper::GetConfigFullFileName(MapType::Garden, name);
    const std::string code = MD5Helper::GetMd5(*body);
    // The MD5 of the body is part of the file name and is also written to the manifest entry. Both
    // must come from the same bytes, or the entry would point to a file that does not exist.
    cobaltpack::WriteFile(Packaged() / "maps" / (full + "_" + code + ".bytes"), *body);
    items.push_back(Item(full, ".bytes", code, static_cast<uint32_t>(body->size()), 0));
  }
  const fs::path table = Packaged() / "Resources" / "version.json";
  nlohmann::json version = nlohmann::json::parse(ReadText(table));
  version["datas"].push_back({{"name", "maps"}, {"items", items}});
  // The table is written back before Init runs, so the garden entries are already in it when the
  // assets start up.
  WriteText(table, version.dump());
  assets->Init();
  ConfigData::Instance().AssetBundleMode = true;

  GardenConfig folder;
  folder.Load();
  // Without the entry component the loader looks in the plain config folder, where this test has
  // put nothing. The width staying at 0 shows that the persistent copies were not used by
  // accident.
  EXPECT_EQ(folder.MapWidth, 0) << "no folder file, and no entry component yet";

  MapConfigHelper::entryComponentExists = [] { return true; };
  GardenConfig config;
  config.Load();
  EXPECT_EQ(config.MapWidth, 150);
  EXPECT_EQ(config.LineCount(), 15);
  // Cell (37, 12) is in chunk column 3 and row 1, so its id is 1 * 15 + 3 = 18. The tree at (33,
  // 14) falls into the same chunk.
  GardenItemChunk* chunk = config.ChunkOfCell(37, 12);
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(chunk->ID(), 18);
  // A chunk's contents are read on demand through the config's reader, so the tree position can be
  // asked for only after this.
  chunk->Load(config.ChunkReader());
  float x = 0, z = 0;
  ASSERT_TRUE(chunk->GetTreePosition(33, 14, x, z));
  EXPECT_FLOAT_EQ(x, 32.5f);
  EXPECT_FLOAT_EQ(z, 14.25f);
  EXPECT_TRUE(config.IsLayoutTree(33, 14));
  config.Dispose();
}

class DemoGardenTest : public testing_support::CoreTest {};

TEST_F(DemoGardenTest, ThePackedGardenAndItsMaskReadBack) {
  const fs::path packagedRoot = COBALT_DEMO_PACKAGED;
  const auto version = nlohmann::json::parse(ReadText(packagedRoot / "Resources" / "version.json"));
  testing_support::TempDir dir;
  size_t listed = 0;
  for (const auto& group : version["datas"]) {
    // Other groups of the manifest are passed over, and within the maps group just the names with
    // the garden prefix count.
    if (group["name"] != "maps") continue;
    for (const auto& item : group["items"]) {
      const std::string name = item["name"];
      const std::string prefix = "map_garden_config_";
      if (!name.starts_with(prefix)) continue;
      const fs::path file = packagedRoot / "maps" / (name + "_" + item["code"].get<std::string>() + ".bytes");
      ASSERT_TRUE(fs::exists(file)) << file;
      // The prefix is cut off because GetConfigPath takes the bare part name and builds the path
      // itself. The copy also loses the hash from its name, as the folder loader expects a plain
      // one.
      const fs::path target = dir.Path() / MapHelper::GetConfigPath(MapType::Garden, name.substr(prefix.size()), ".bytes");
      fs::create_directories(target.parent_path());
      fs::copy_file(file, target);
      ++listed;
    }
  }
  ASSERT_EQ(listed, 2u) << "item and terrain";
  const fs::path cwd = fs::current_path();
  // The config path is relative, so the working directory decides which files are read. It is put
  // back after the block. The asserts that can leave the test early all come before this switch.
  fs::current_path(dir.Path());
  {
    // The inner scope ends the config's life while the temporary folder is still the working
    // directory.
    GardenConfig config;
    config.Load();
    EXPECT_EQ(config.MapWidth, 20);
    // A width of 20 with four chunks means two chunks of 10 cells along each side.
    EXPECT_EQ(config.Chunks.size(), 4u);
    int trees = 0;
    for (int32_t z = 0; z < 20; ++z) {
      for (int32_t x = 0; x < 20; ++x) trees += config.IsLayoutTree(x, z) ? 1 : 0;
    }
    EXPECT_EQ(trees, 12);
    EXPECT_EQ(config.AreasFogs.size(), 1u);
    config.Dispose();
  }
  fs::current_path(cwd);

  // The mask image in the demo bundle holds the description's mask values
  // (remade by: cobalt-pack garden-mask samples/maps/garden.json <the png>).
  const std::vector<uint8_t> text = cobaltpack::ReadFile(fs::path(COBALT_SOURCE_DIR) / "samples" / "maps" / "garden.json");
  // The view points into the byte vector above, which therefore has to outlive the parse.
  const gf::GardenDescription g =
      gf::ParseGardenDescription(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  // The 1 x 1 size and the RGBA32 format are placeholders. LoadImage replaces both, which is why
  // the format is expected to be RGB24 afterwards.
  auto* committed = engine::Texture2D::Create(1, 1, engine::TextureFormat::RGBA32, "committed");
  ASSERT_TRUE(committed->LoadImage(cobaltpack::ReadFile(fs::path(COBALT_SOURCE_DIR) / "samples" / "bundles" / "bundles" /
                                                        "demo_main" / "demo" / "garden" / "garden_mask.png"),
                                   true));
  auto* made = engine::Texture2D::Create(1, 1, engine::TextureFormat::RGBA32, "made");
  ASSERT_TRUE(made->LoadImage(gf::WriteMaskPng(g), true));
  EXPECT_EQ(committed->format(), engine::TextureFormat::RGB24);
  // Decoded texels are compared and not the PNG files, so a different compression of the same
  // image still passes.
  EXPECT_EQ(committed->GetRawTextureData(), made->GetRawTextureData());
  // GetPixel returns channels from 0 to 1, so the red value is multiplied by 255 to get back the
  // stored mask value 3.
  EXPECT_EQ(committed->GetPixel(8, 5).r * 255.0f, 3.0f) << "the road column";
  EXPECT_EQ(committed->GetPixel(0, 5).r, 0.0f);
}

}  // namespace
