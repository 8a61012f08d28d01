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

  static size_t TemporaryFiles() {
    std::error_code ec;
    if (!fs::is_directory(SecureBundleLoader::TemporaryFolder(), ec)) return 0;
    return static_cast<size_t>(std::distance(fs::directory_iterator(SecureBundleLoader::TemporaryFolder()), {}));
  }

  std::string loadPath, temporaryPath;
  uint64_t loadOffset = 77;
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

  const std::string a = SecureBundleLoader::CreateTemporaryPath(&mapping);
  const std::string b = SecureBundleLoader::CreateTemporaryPath(&slashes);
  EXPECT_EQ(fs::path(a).parent_path(), fs::path(SecureBundleLoader::TemporaryFolder()));
  EXPECT_EQ(fs::path(a).filename().string().size(), std::string("bundle_").size() + 32 + 7);
  EXPECT_TRUE(a.ends_with(".bundle"));  // the packaged-bundle extension when the record has none
  EXPECT_TRUE(b.ends_with(".Bundle"));
  EXPECT_NE(a, SecureBundleLoader::CreateTemporaryPath(&mapping));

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
  EXPECT_TRUE(SecureBundleLoader::TryPrepareForLoad(&record, path.string(), loadPath, loadOffset, temporaryPath));
  EXPECT_EQ(loadPath, path.string());
  EXPECT_EQ(loadOffset, AssetDataInfo::CalcOffsetFromString("ui_main"));
  EXPECT_TRUE(temporaryPath.empty());
}

TEST_F(SecureBundleLoaderTest, HeaderAtTheWrongPlaceOrTooShortFailsTheHeaderCheck) {
  AssetDataInfo record = Record("config", "config_ab_mapping");
  const size_t offset = record.BundleEncryptOffset();
  ASSERT_EQ(offset, 103u);
  std::vector<uint8_t> file(offset, 0);
  file.insert(file.end(), {'K', 'B', 'N', 'D'});  // offset + 4 bytes: no version byte
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, file, loadPath, loadOffset, temporaryPath));
  EXPECT_TRUE(m_log.Contains("受保护配置Bundle格式无效(缺少KBND-v1头):config/config_ab_mapping"));

  // A real protected bundle opened 4 bytes too late has no header there.
  const auto good = cobaltpack::EncipherBundle(SharedKey().key, "config/config_ab_mapping", PlainBundle(), offset);
  std::vector<uint8_t> shifted(4, 0);
  shifted.insert(shifted.end(), good.begin(), good.end());
  m_log.Clear();
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, shifted, loadPath, loadOffset, temporaryPath));
  EXPECT_TRUE(m_log.Contains("缺少KBND-v1头"));

  auto version2 = good;
  version2[offset + 4] = 2;
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, version2, loadPath, loadOffset, temporaryPath));
  EXPECT_EQ(TemporaryFiles(), 0u);
}

TEST_F(SecureBundleLoaderTest, FiveBytePayloadIsRefusedByTheBridgeBeforeTheLibrary) {
  ScriptedNative::Install();
  AssetDataInfo record = Record("config", "config_ab_mapping");
  std::vector<uint8_t> file(record.BundleEncryptOffset(), 0xAA);
  file.insert(file.end(), {'K', 'B', 'N', 'D', 1});
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, file, loadPath, loadOffset, temporaryPath));
  EXPECT_EQ(ScriptedNative::calls, 0);
  EXPECT_TRUE(m_log.Contains("配置Bundle认证解密失败:config/config_ab_mapping"));
  EXPECT_TRUE(temporaryPath.empty());

  // With a longer payload the library sees exactly the bytes from the magic on.
  file.insert(file.end(), 20, 0x55);
  ScriptedNative::result = 1;
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, file, loadPath, loadOffset, temporaryPath));
  ASSERT_EQ(ScriptedNative::calls, 1);
  EXPECT_EQ(ScriptedNative::lastPayload,
            std::vector<uint8_t>(file.begin() + record.BundleEncryptOffset(), file.end()));
  EXPECT_EQ(ScriptedNative::lastId, "config/config_ab_mapping");
}

TEST_F(SecureBundleLoaderTest, ValidBundleDecryptsOpensAndItsCopyIsGoneAfterTheOpen) {
  AssetDataInfo record = Record("config", "config_ab_mapping");
  const auto file = cobaltpack::EncipherBundle(SharedKey().key, SecureBundleLoader::GetResourceId(&record),
                                               PlainBundle(), record.BundleEncryptOffset());
  const auto path = WriteFile("config/config_ab_mapping_c0de", file);

  ASSERT_TRUE(SecureBundleLoader::TryPrepareForLoad(&record, path.string(), loadPath, loadOffset, temporaryPath));
  EXPECT_EQ(loadOffset, 0u);
  EXPECT_EQ(loadPath, temporaryPath);
  EXPECT_EQ(fs::path(temporaryPath).parent_path(), fs::path(SecureBundleLoader::TemporaryFolder()));
  ASSERT_TRUE(fs::exists(temporaryPath));

  // The loader's part: open, then delete the copy whether or not the open worked.
  std::string error;
  auto bundle = engine::AssetBundle::LoadFromFile(loadPath, loadOffset, &error);
  SecureBundleLoader::DeleteTemporaryFile(temporaryPath);
  ASSERT_TRUE(bundle) << error;
  EXPECT_FALSE(fs::exists(temporaryPath));
  EXPECT_EQ(TemporaryFiles(), 0u);
  EXPECT_EQ(bundle->LoadAsset("ab_mapping"), Bytes("{\"strings\":[]}"));
}

TEST_F(SecureBundleLoaderTest, FailuresLeaveNoTemporaryFile) {
  AssetDataInfo record = Record("config", "config_ab_mapping");
  auto file = cobaltpack::EncipherBundle(SharedKey().key, SecureBundleLoader::GetResourceId(&record), PlainBundle(),
                                         record.BundleEncryptOffset());
  file.back() ^= 0x80;  // the tag no longer matches
  const auto tampered = WriteFile("config/tampered", file);
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, tampered.string(), loadPath, loadOffset, temporaryPath));
  EXPECT_TRUE(m_log.Contains("配置Bundle认证解密失败:config/config_ab_mapping"));
  EXPECT_TRUE(temporaryPath.empty());
  EXPECT_EQ(TemporaryFiles(), 0u);

  // An id the payload was not made for.
  AssetDataInfo other = Record("other", "config_ab_mapping");
  file.back() ^= 0x80;
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&other, file, loadPath, loadOffset, temporaryPath));

  // The copy cannot be written: the temporary folder's place is taken by a file.
  fs::create_directories(fs::path(SecureBundleLoader::TemporaryFolder()).parent_path());
  std::ofstream(SecureBundleLoader::TemporaryFolder()) << "in the way";
  m_log.Clear();
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, file, loadPath, loadOffset, temporaryPath));
  EXPECT_TRUE(m_log.Contains("写入配置Bundle临时文件失败:config/config_ab_mapping"));
  EXPECT_TRUE(temporaryPath.empty());
  fs::remove(SecureBundleLoader::TemporaryFolder());

  m_log.Clear();
  EXPECT_FALSE(SecureBundleLoader::TryPrepareForLoad(&record, "/nonexistent/config_ab_mapping", loadPath, loadOffset,
                                                     temporaryPath));
  EXPECT_TRUE(m_log.Contains("读取受保护配置Bundle失败:/nonexistent/config_ab_mapping"));
}

TEST_F(SecureBundleLoaderTest, LeftOverCopiesAreSwept) {
  const fs::path folder = SecureBundleLoader::TemporaryFolder();
  fs::create_directories(folder);
  std::ofstream(folder / "bundle_0123456789abcdef0123456789abcdef.bundle") << "plaintext of a crashed run";
  std::ofstream(folder / "bundle_fedcba9876543210fedcba9876543210") << "another";
  SecureBundleLoader::SweepTemporaryFiles();
  EXPECT_EQ(TemporaryFiles(), 0u);
  SecureBundleLoader::SweepTemporaryFiles();  // nothing there: fine
}

}  // namespace
