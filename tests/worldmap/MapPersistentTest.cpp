// The map files as content-manifest assets: in asset-bundle mode, once the
// entry component exists, they are found through the manifests, copied out
// of the package once and read from the copies; and the demo's packed world
// map reads back through the readers.
#include <gtest/gtest.h>

#include "assets/LoadingFixture.h"
#include "core/ConfigData.h"
#include "core/Helper.h"
#include "core/MD5Helper.h"
#include "worldmap/MapFixture.h"
#include "worldmap/core/MapConfigHelper.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapSetting.h"

namespace {

using namespace loading_testing;
namespace mf = cobaltpack::mapfile;

std::string ReadText(const fs::path& file) {
  const std::vector<uint8_t> bytes = cobaltpack::ReadFile(file);
  return {bytes.begin(), bytes.end()};
}

// Fixture that adds the map group to the published package and keeps the four packaged bodies, so
// a test can compare each copy byte for byte with its source.
class MapPersistentTest : public LoadingTest {
 protected:
  // The four files packaged as "maps/<name>_<md5>.bytes" and listed built in.
  void PublishMap(const mf::MapDescription& map) {
    // Publish comes first because the version table is read back below and extended, not written
    // from nothing.
    Publish();
    const mf::MapFiles files = mf::WriteMap(map);
    // The order setting, mask, item, terrain has to match mf::kMapFileNames: the loop pairs names
    // and bodies by index, and the tests index packaged the same way.
    const std::vector<uint8_t>* bodies[] = {&files.setting, &files.mask, &files.item, &files.terrain};
    nlohmann::json items = nlohmann::json::array();
    for (size_t i = 0; i < 4; ++i) {
      const std::string name = MapHelper::GetConfigFullFileName(MapType::World, mf::kMapFileNames[i]);
      // One hash goes into both the file name and the manifest item, so the name built from the
      // manifest entry is the name on disk.
      const std::string code = MD5Helper::GetMd5(*bodies[i]);
      cobaltpack::WriteFile(Packaged() / "maps" / (name + "_" + code + ".bytes"), *bodies[i]);
      items.push_back(Item(name, ".bytes", code, static_cast<uint32_t>(bodies[i]->size()), 0));
      packaged.push_back(*bodies[i]);
    }
    const fs::path table = Packaged() / "Resources" / "version.json";
    nlohmann::json version = nlohmann::json::parse(ReadText(table));
    version["datas"].push_back({{"name", "maps"}, {"items", items}});
    WriteText(table, version.dump());
    // Init runs after the table is rewritten, so the manifests it loads already list the maps
    // group.
    assets->Init();
  }
  std::vector<std::vector<uint8_t>> packaged;
};

TEST_F(MapPersistentTest, TheEntryComponentSwitchesToPersistentCopiesMadeOnce) {
  PublishMap(map_testing::SampleMap());
  ConfigData::Instance().AssetBundleMode = true;
  EXPECT_FALSE(MapConfigHelper::entryComponentExists()) << "no entry component in this test";
  EXPECT_EQ(MapConfigHelper::LoadFileStream(MapType::World, "setting"), nullptr) << "the folder file, not there";

  // The predicate is a replaceable function. From here on asset-bundle mode and an existing entry
  // component hold together, which is the condition for using the persistent copies.
  MapConfigHelper::entryComponentExists = [] { return true; };
  MapConfigHelper::CopyConfigToPersistent(MapType::World);
  std::vector<std::string> copies;
  for (size_t i = 0; i < 4; ++i) {
    // The copies were made by the call above, so this call is used for the path it returns. The
    // prefix check then shows that the path lies under the persistent folder, and the byte check
    // that the content survived.
    copies.push_back(MapConfigHelper::CopyToPersistent(MapType::World, mf::kMapFileNames[i]));
    ASSERT_FALSE(copies.back().empty());
    EXPECT_TRUE(copies.back().starts_with(Persistent().string())) << copies.back();
    EXPECT_EQ(cobaltpack::ReadFile(copies.back()), packaged[i]) << mf::kMapFileNames[i];
  }
  // PublishMap lists only world files, so a garden name has no manifest entry and the result is an
  // empty path.
  EXPECT_EQ(MapConfigHelper::CopyToPersistent(MapType::Garden, "setting"), "") << "unknown to the manifests";

  // Once there, a copy is not made again.
  cobaltpack::WriteFile(copies[0], mf::WriteSetting([] {
                          auto m = map_testing::SampleMap();
                          m.width = 32;
                          return m;
                        }()));
  // The edited width of 32 marks the copy. A second copying would put the packaged setting back
  // over it, and the width read below would show that.
  MapConfigHelper::CopyConfigToPersistent(MapType::World);
  MapSetting setting(MapType::World);
  setting.Load();
  EXPECT_EQ(setting.width, 32) << "read from the persistent copy";
  MapItemConfig config(setting);
  config.Load();
  // The expected count follows the edited width: 32 * 32 = 1024 cells at two cells an entry make
  // 512 entries.
  EXPECT_EQ(config.Masks.size(), 32u * 32u / 2u);
  EXPECT_NE(config.ChunkReader(), nullptr);
  config.Dispose();
}

TEST_F(MapPersistentTest, NothingIsCopiedOutsideAssetBundleMode) {
  PublishMap(map_testing::SampleMap());
  ConfigData::Instance().AssetBundleMode = false;
  // The manifests and the entry component are the same as in the persistent case. Only the mode
  // differs, so the absent maps folder shows that the mode alone is enough to prevent copying.
  MapConfigHelper::entryComponentExists = [] { return true; };
  MapConfigHelper::CopyConfigToPersistent(MapType::World);
  EXPECT_FALSE(fs::exists(Persistent() / "maps"));
  MapSetting setting(MapType::World);
  setting.Load();
  EXPECT_EQ(setting.width, 0) << "the folder file is read, and there is none";
}

TEST(DemoMapTest, ThePackedWorldMapReadsBack) {
  // This is a plain TEST without a fixture, so it resets the process-wide client state itself,
  // here and again at its end.
  testing_support::ResetClientProcess();
  const fs::path packagedRoot = COBALT_DEMO_PACKAGED;
  const auto version = nlohmann::json::parse(ReadText(packagedRoot / "Resources" / "version.json"));
  testing_support::TempDir dir;
  size_t listed = 0;
  for (const auto& group : version["datas"]) {
    if (group["name"] != "maps") continue;
    for (const auto& item : group["items"]) {
      const std::string name = item["name"];
      const std::string prefix = "map_world_config_";
      // The garden skip has to stand before the prefix assertion, which would otherwise stop the
      // test at the first garden file.
      if (name.starts_with("map_garden_config_")) continue;  // the demo garden's, read in its own tests
      ASSERT_TRUE(name.starts_with(prefix)) << name;
      EXPECT_EQ(item["status"], 0) << "built in";
      const fs::path file = packagedRoot / "maps" / (name + "_" + item["code"].get<std::string>() + ".bytes");
      ASSERT_TRUE(fs::exists(file)) << file;
      // Cutting the prefix leaves the short file name, for example "setting" from
      // "map_world_config_setting". GetConfigPath turns that into the relative path where the
      // folder readers look.
      const fs::path target = dir.Path() / MapHelper::GetConfigPath(MapType::World, name.substr(prefix.size()), ".bytes");
      fs::create_directories(target.parent_path());
      fs::copy_file(file, target);
      ++listed;
    }
  }
  // Without this count a manifest with no maps group would pass the loop above without a single
  // file checked.
  ASSERT_EQ(listed, 4u);

  const fs::path cwd = fs::current_path();
  // The readers open relative paths, so the working directory has to be the folder that holds the
  // copies while they load.
  fs::current_path(dir.Path());
  std::vector<std::string> errors;
  // The listener is added before the first load so that errors from both loads are collected. It
  // captures the local vector by reference and therefore has to be removed before the test
  // returns.
  const int listener = engine::Logger::AddListener([&](const engine::LogEntry& e) {
    if (e.type >= engine::LogType::Error) errors.push_back(e.message);
  });
  MapSetting setting(MapType::World);
  setting.Load();
  MapItemConfig config(setting);
  config.Load();
  EXPECT_EQ(setting.width, 64);
  EXPECT_EQ(setting.ItemLayers.size(), 4u);
  EXPECT_EQ(setting.GetTerrainType(32, 32), MapTerrainType::Center);
  EXPECT_EQ(config.GetGridMask(9, 9, true), 2) << "water";
  EXPECT_EQ(config.GetItemType(1), MapItemType::Tree);
  EXPECT_EQ(config.Forests.size(), 1u);
  EXPECT_EQ(config.Trees.size(), 1u);
  size_t chunks = 0;
  for (int layer = 0; layer < 4; ++layer) {
    for (const auto& [id, chunk] : config.Chunks(static_cast<MapItemLayerType>(layer))) {
      MapItemChunkConfig block;
      ASSERT_NE(config.ChunkReader(), nullptr);
      // All chunks are read through one shared reader; the stored Position tells where in the
      // terrain data each block begins.
      MapConfigHelper::ReadTerrainChunk(block, *config.ChunkReader(), chunk->Position);
      // A chunk may fill either list, but a listed chunk with both empty would mean the position
      // led to the wrong data.
      EXPECT_FALSE(block.Items.empty() && block.Simples.empty()) << "layer " << layer << " chunk " << id;
      ++chunks;
    }
  }
  EXPECT_EQ(chunks, 6u);
  config.Dispose();
  engine::Logger::RemoveListener(listener);
  fs::current_path(cwd);
  EXPECT_TRUE(errors.empty());
  testing_support::ResetClientProcess();
}

}  // namespace
