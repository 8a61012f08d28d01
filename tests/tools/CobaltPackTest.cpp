#include "tools/CobaltPack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "assets/AssetDataInfo.h"
#include "common/TempDir.h"
#include "engine/AssetBundle.h"

namespace {

namespace fs = std::filesystem;

class CobaltPackTest : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"cobalt-pack"};
    argv.insert(argv.end(), args.begin(), args.end());
    out.str("");
    err.str("");
    return cobaltpack::Main(argv, out, err);
  }
  void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
  }
  testing_support::TempDir dir;
  std::ostringstream out, err;
};

TEST_F(CobaltPackTest, BundleFromAFolderOpensAtTheNameDerivedOffset) {
  Write(dir / "in/ui/Main.prefab", "{\"root\":{}}");
  Write(dir / "in/ui/main.png", "PNG");
  Write(dir / "in/notes.txt", "text");
  ASSERT_EQ(Run({"bundle", (dir / "in").string(), (dir / "out/ui_main.bundle").string()}), 0) << err.str();
  const size_t offset = Lumora::GameFramework::AssetDataInfo::CalcOffsetFromString("ui_main");
  std::string error;
  auto bundle = engine::AssetBundle::LoadFromFile((dir / "out/ui_main.bundle").string(), offset, &error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"main", "main", "notes"}));
  EXPECT_TRUE(bundle->Find("main", engine::AssetType::Template));
  EXPECT_TRUE(bundle->Find("main", engine::AssetType::Texture));
  EXPECT_EQ(bundle->Find("notes")->type, engine::AssetType::Text);

  ASSERT_EQ(Run({"bundle", (dir / "in").string(), (dir / "flat").string(), "--offset", "0"}), 0);
  EXPECT_TRUE(engine::AssetBundle::LoadFromFile((dir / "flat").string(), 0));

  // The same base name and type twice cannot be told apart inside a bundle.
  Write(dir / "in/other/main.png", "PNG2");
  EXPECT_EQ(Run({"bundle", (dir / "in").string(), (dir / "x.bundle").string()}), 1);
  EXPECT_NE(err.str().find("twice"), std::string::npos);
}

TEST_F(CobaltPackTest, KeysSignaturesAndManifest) {
  ASSERT_EQ(Run({"keygen", (dir / "cipher.key").string()}), 0);
  const std::string key = Read(dir / "cipher.key");
  EXPECT_EQ(key.size(), 65u);
  EXPECT_EQ((fs::status(dir / "cipher.key").permissions() & fs::perms::group_all), fs::perms::none);

  Write(dir / "chunk.lua", "print(1)");
  ASSERT_EQ(Run({"encrypt-lua", "--key", (dir / "cipher.key").string(), "--id", "main", (dir / "chunk.lua").string(),
                 (dir / "chunk.klua").string()}),
            0)
      << err.str();
  EXPECT_EQ(Read(dir / "chunk.klua").substr(0, 5), std::string("KLUA\x01", 5));
  EXPECT_EQ(Read(dir / "chunk.klua").size(), 8u + 45u);

  ASSERT_EQ(Run({"keygen-sign", (dir / "sign.key").string(), (dir / "public.txt").string()}), 0);
  EXPECT_EQ(Read(dir / "public.txt").rfind("enabled = true\npublicKey = ", 0), 0u);
  Write(dir / "patch_1.0_1_2", "{}");
  ASSERT_EQ(Run({"sign", "--key", (dir / "sign.key").string(), (dir / "patch_1.0_1_2").string()}), 0);
  EXPECT_EQ(fs::file_size(dir / "patch_1.0_1_2.sig"), 64u);

  Write(dir / "content/ui/ui_main.bundle", "abc");
  Write(dir / "content/config/sub/config_x", "");
  ASSERT_EQ(Run({"manifest", (dir / "content").string(), (dir / "split.json").string(), "--split"}), 0) << err.str();
  const auto doc = nlohmann::json::parse(Read(dir / "split.json"));
  const auto& entry = doc["assets"]["ui"]["ui_main"];
  EXPECT_EQ(entry["ext"], ".bundle");
  EXPECT_EQ(entry["code"], "900150983cd24fb0d6963f7d28e17f72");  // MD5 of "abc"
  EXPECT_EQ(entry["size"], 3);
  EXPECT_EQ(entry["mark"], 0);
  EXPECT_EQ(doc["assets"]["config/sub"]["config_x"]["ext"], "");
  EXPECT_TRUE(doc["depends"].is_object());

  Write(dir / "content/stray.txt", "at the root");
  EXPECT_EQ(Run({"manifest", (dir / "content").string(), (dir / "m.json").string()}), 1);
  EXPECT_NE(err.str().find("sub-folder"), std::string::npos);
}

TEST_F(CobaltPackTest, BadCommandLines) {
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({"frobnicate"}), 2);
  EXPECT_EQ(Run({"encrypt-lua", "a", "b"}), 1);  // no --key
  EXPECT_NE(err.str().find("--key is required"), std::string::npos);
  EXPECT_EQ(Run({"bundle", (dir / "in").string(), (dir / "o").string(), "--offset", "300"}), 1);
  Write(dir / "short.key", "abcd");
  EXPECT_EQ(Run({"encrypt-lua", "--key", (dir / "short.key").string(), "--id", "x", "a", "b"}), 1);
  EXPECT_NE(err.str().find("64 hexadecimal digits"), std::string::npos);
}

}  // namespace
