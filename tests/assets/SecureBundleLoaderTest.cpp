#include "assets/SecureBundleLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/AssetBundleHelper.h"
#include "assets/SecurityTestSupport.h"
#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/AssetBundle.h"

namespace {

using namespace Lumora::GameFramework;
using Security::KyrSecure;
using security_testing::ScriptedNative;
using security_testing::SharedKey;
namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

AssetDataInfo Record(std::string subPath, std::string filename, std::string ext = "") {
  AssetDataInfo r;
  r.subPath = std::move(subPath);
  r.filename = std::move(filename);
  r.ext = std::move(ext);
  r.code = "c0de";
  return r;
}

class SecureBundleLoaderTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    KyrSecure::SetKeyFile(SharedKey().path.string());
    KyrSecure::Reset();
  }

  static std::vector<uint8_t> PlainBundle() {
    engine::AssetBundleBuilder b;
    EXPECT_TRUE(b.Add("ab_mapping", engine::AssetType::DataAsset, Bytes("{\"strings\":[]}")));
    return b.Build();
  }

  fs::path WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path path = fs::path(engine::Application::PersistentDataPath()) / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::string loadPath;
  uint64_t loadOffset = 77;
  std::vector<uint8_t> plainBytes{1, 2, 3};  // what an earlier preparation left
};

TEST_F(SecureBundleLoaderTest, NamesIdsAndHelperNames) {
  const AssetDataInfo configMain = Record("config", "Config_Main");
  const AssetDataInfo configs = Record("config", "configs_main");
  const AssetDataInfo empty = Record("config", "");
  EXPECT_TRUE(SecureBundleLoader::RequiresSecureLoading(&configMain));
  EXPECT_FALSE(SecureBundleLoader::RequiresSecureLoading(&configs));
  EXPECT_FALSE(SecureBundleLoader::RequiresSecureLoading(&empty));
  EXPECT_FALSE(SecureBundleLoader::RequiresSecureLoading(nullptr));

  const AssetDataInfo mapping = Record("Config", "config_ab_mapping");
  EXPECT_EQ(SecureBundleLoader::GetResourceId(&mapping), "config/config_ab_mapping");
  const AssetDataInfo slashes = Record("Config\\Sub", "config_x", ".Bundle");
  const AssetDataInfo forward = Record("Config/Sub", "config_x", ".Bundle");
  EXPECT_EQ(SecureBundleLoader::GetResourceId(&slashes), "config/sub/config_x.bundle");
  EXPECT_EQ(SecureBundleLoader::GetResourceId(&slashes), SecureBundleLoader::GetResourceId(&forward));
  EXPECT_EQ(SecureBundleLoader::GetResourceId(nullptr), "");

  EXPECT_EQ(AssetBundleHelper::ToRealPath("UI/Main/Panel"), "ui_main_panel");
  EXPECT_EQ(AssetBundleHelper::GetAssetBundleNameWithExtension("ui_main", false), "ui_main");
  EXPECT_EQ(AssetBundleHelper::GetAssetBundleNameWithExtension("ui_main", true), "ui_main.bundle");
  EXPECT_EQ(AssetBundleHelper::GetAssetBundleNameWithExtension("ui_main.bundle", true), "ui_main.bundle");
  EXPECT_EQ(AssetBundleHelper::GetAssetBundleNameWithoutExtension("a.bundle_b.bundle", true), "a_b");
  EXPECT_EQ(AssetBundleHelper::GetAssetBundleNameWithoutExtension("a.bundle", false), "a.bundle");
}

TEST_F(SecureBundleLoaderTest, OrdinaryBundleOpensInPlaceAtItsOffset) {
  AssetDataInfo record = Record("ui", "ui_main");
  const auto path = WriteFile("ui/ui_main", PlainBundle());
  EXPECT_TRUE(SecureBundleLoader::TryPrepareForLoad(&record, path.string(), loadPath, loadOffset, plainBytes));
  EXPECT_EQ(loadPath, path.string());
  EXPECT_EQ(loadOffset, AssetDataInfo::CalcOffsetFromString("ui_main"));
  EXPECT_TRUE(plainBytes.empty());
}

TEST_F(SecureBundleLoaderTest, HeaderAtTheWrongPlaceOrTooShortFailsTheHeaderCheck) {
  AssetDataInfo record = Record("config", "config_ab_mapping");
  const size_t offset = record.BundleEncryptOffset();
  ASSERT_EQ(offset, 103u);
  std::vector<uint8_t> file(offset, 0);
  file.insert(file.end(), {'K', 'B', 'N', 'D'});  // offset + 4 bytes: no version byte
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, file, loadPath, loadOffset, plainBytes));
  EXPECT_TRUE(m_log.Contains("受保护配置Bundle格式无效(缺少KBND-v1头):config/config_ab_mapping"));

  // A real protected bundle opened 4 bytes too late has no header there.
  const auto good = cobaltpack::EncipherBundle(SharedKey().key, "config/config_ab_mapping", PlainBundle(), offset);
  std::vector<uint8_t> shifted(4, 0);
  shifted.insert(shifted.end(), good.begin(), good.end());
  m_log.Clear();
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, shifted, loadPath, loadOffset, plainBytes));
  EXPECT_TRUE(m_log.Contains("缺少KBND-v1头"));

  auto version2 = good;
  version2[offset + 4] = 2;
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, version2, loadPath, loadOffset, plainBytes));
  EXPECT_TRUE(plainBytes.empty());
}

TEST_F(SecureBundleLoaderTest, FiveBytePayloadIsRefusedByTheBridgeBeforeTheLibrary) {
  ScriptedNative::Install();
  AssetDataInfo record = Record("config", "config_ab_mapping");
  std::vector<uint8_t> file(record.BundleEncryptOffset(), 0xAA);
  file.insert(file.end(), {'K', 'B', 'N', 'D', 1});
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, file, loadPath, loadOffset, plainBytes));
  EXPECT_EQ(ScriptedNative::calls, 0);
  EXPECT_TRUE(m_log.Contains("配置Bundle认证解密失败:config/config_ab_mapping"));
  EXPECT_TRUE(plainBytes.empty());

  // With a longer payload the library sees exactly the bytes from the magic on.
  file.insert(file.end(), 20, 0x55);
  ScriptedNative::result = 1;
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, file, loadPath, loadOffset, plainBytes));
  ASSERT_EQ(ScriptedNative::calls, 1);
  EXPECT_EQ(ScriptedNative::lastPayload,
            std::vector<uint8_t>(file.begin() + record.BundleEncryptOffset(), file.end()));
  EXPECT_EQ(ScriptedNative::lastId, "config/config_ab_mapping");
}

TEST_F(SecureBundleLoaderTest, ValidBundleDecryptsIntoMemoryAndOpensFromThere) {
  AssetDataInfo record = Record("config", "config_ab_mapping");
  const auto file = cobaltpack::EncipherBundle(SharedKey().key, SecureBundleLoader::GetResourceId(&record),
                                               PlainBundle(), record.BundleEncryptOffset());
  const auto path = WriteFile("config/config_ab_mapping_c0de", file);
  const auto filesBefore = std::distance(fs::recursive_directory_iterator(m_dir.Path()), {});

  ASSERT_TRUE(SecureBundleLoader::TryPrepareForLoad(&record, path.string(), loadPath, loadOffset, plainBytes));
  EXPECT_EQ(loadOffset, 0u);
  EXPECT_TRUE(loadPath.empty());
  EXPECT_EQ(plainBytes, PlainBundle());
  EXPECT_EQ(std::distance(fs::recursive_directory_iterator(m_dir.Path()), {}), filesBefore) << "nothing written";

  // The loader's part: the engine's memory bundle takes the bytes.
  std::string error;
  auto bundle = engine::AssetBundle::LoadFromMemory(std::move(plainBytes), loadOffset, &error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->LoadAsset("ab_mapping"), Bytes("{\"strings\":[]}"));
  bundle->Unload(false);
  EXPECT_FALSE(bundle->LoadAsset("ab_mapping"));
}

TEST_F(SecureBundleLoaderTest, FailuresHandOutNoBytes) {
  AssetDataInfo record = Record("config", "config_ab_mapping");
  auto file = cobaltpack::EncipherBundle(SharedKey().key, SecureBundleLoader::GetResourceId(&record), PlainBundle(),
                                         record.BundleEncryptOffset());
  file.back() ^= 0x80;  // the tag no longer matches
  const auto tampered = WriteFile("config/tampered", file);
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, tampered.string(), loadPath, loadOffset, plainBytes));
  EXPECT_TRUE(m_log.Contains("配置Bundle认证解密失败:config/config_ab_mapping"));
  EXPECT_TRUE(plainBytes.empty());

  // An id the payload was not made for.
  AssetDataInfo other = Record("other", "config_ab_mapping");
  file.back() ^= 0x80;
  plainBytes = {1};
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&other, file, loadPath, loadOffset, plainBytes));
  EXPECT_TRUE(plainBytes.empty());

  m_log.Clear();
  plainBytes = {1};
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, "/nonexistent/config_ab_mapping", loadPath, loadOffset,
                                                     plainBytes));
  EXPECT_TRUE(m_log.Contains("读取受保护配置Bundle失败:/nonexistent/config_ab_mapping"));
  EXPECT_TRUE(plainBytes.empty());
}

}  // namespace
