#include "engine/AssetBundle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/TempDir.h"

namespace {

using engine::AssetBundle;
using engine::AssetBundleBuilder;
using engine::AssetBundleIndex;
using engine::AssetType;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Sample(size_t prefix) {
  AssetBundleBuilder b;
  EXPECT_TRUE(b.Add("launchbg", AssetType::Texture, Bytes("PNGDATA")));
  EXPECT_TRUE(b.Add("launchbg", AssetType::Template, Bytes("{\"root\":1}")));
  EXPECT_TRUE(b.Add("empty", AssetType::Bytes, {}));
  EXPECT_TRUE(b.Add("main", AssetType::Text, Bytes("return 1")));
  return b.Build(prefix);
}

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

TEST(AssetBundleTest, OpensAtItsOffsetListsAndReadsEntries) {
  testing_support::TempDir dir;
  const auto path = dir / "ui_main.bundle";
  Write(path, Sample(98));

  std::string error;
  auto bundle = AssetBundle::LoadFromFile(path.string(), 98, &error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->Name(), "ui_main.bundle");
  // Sorted by name and type, whatever the order of adding.
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"empty", "launchbg", "launchbg", "main"}));
  EXPECT_EQ(bundle->LoadAsset("main"), Bytes("return 1"));
  EXPECT_EQ(bundle->LoadAsset("launchbg", AssetType::Template), Bytes("{\"root\":1}"));
  EXPECT_EQ(bundle->LoadAsset("launchbg"), Bytes("PNGDATA"));  // first of the name: the texture
  EXPECT_EQ(bundle->LoadAsset("empty"), std::vector<uint8_t>{});
  EXPECT_FALSE(bundle->LoadAsset("missing"));
  EXPECT_FALSE(bundle->LoadAsset("main", AssetType::Scene));

  const auto all = bundle->LoadAllAssets();
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 4u);
  EXPECT_EQ((*all)[3].first.name, "main");
  EXPECT_EQ((*all)[3].second, Bytes("return 1"));

  // The wrong offset finds no header.
  EXPECT_FALSE(AssetBundle::LoadFromFile(path.string(), 97, &error));
  EXPECT_FALSE(AssetBundle::LoadFromFile(path.string(), 0, &error));
}

TEST(AssetBundleTest, StaysReadableAfterItsFileIsDeletedAndNotAfterUnload) {
  testing_support::TempDir dir;
  const auto path = dir / "temp.bundle";
  Write(path, Sample(0));
  auto bundle = AssetBundle::LoadFromFile(path.string());
  ASSERT_TRUE(bundle);
  std::filesystem::remove(path);
  EXPECT_EQ(bundle->LoadAsset("main"), Bytes("return 1"));
  bundle->Unload(true);
  EXPECT_FALSE(bundle->IsLoaded());
  EXPECT_FALSE(bundle->LoadAsset("main"));
  EXPECT_FALSE(bundle->LoadAllAssets());
}

TEST(AssetBundleTest, MemoryAndFileReadersAgree) {
  auto bytes = Sample(64);
  auto bundle = AssetBundle::LoadFromMemory(bytes, 64);
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->Entries().size(), 4u);
  EXPECT_EQ(bundle->LoadAsset("launchbg", AssetType::Texture), Bytes("PNGDATA"));
  EXPECT_TRUE(bundle->Name().empty());
}

// Header fields, little-endian: magic 0..3, version 4, flags 6, count 8, index size 12, data size 16.
struct Damage {
  const char* what;
  size_t at;
  std::vector<uint8_t> bytes;
  const char* reason;
};

TEST(AssetBundleTest, RefusesDamagedFilesWithAReason) {
  const std::vector<uint8_t> good = Sample(0);
  const size_t index = AssetBundleIndex::kHeaderSize;  // first record: name length, type, reserved, offset, size
  const Damage cases[] = {
      {"magic", 0, {'X'}, "bad magic"},
      {"version", 4, {2, 0}, "version 2"},
      {"flags", 6, {1, 0}, "flags"},
      {"count larger than the index holds", 8, {0xff, 0xff, 0, 0}, "too small"},
      {"index past the end", 12, {0xff, 0xff, 0, 0}, "truncated"},
      {"data past the end", 16, {0xff, 0xff, 0, 0}, "truncated"},
      {"upper-case name", index + 20, {'E'}, "invalid name"},
      {"unknown type", index + 2, {9}, "unknown type"},
      {"entry past the data", index + 12, {0xff, 0xff}, "outside the data"},
  };
  for (const Damage& d : cases) {
    std::vector<uint8_t> bytes = good;
    std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(d.at));
    std::string error;
    EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes, 0, &error)) << d.what;
    EXPECT_NE(error.find(d.reason), std::string::npos) << d.what << ": " << error;
  }
  for (size_t cut : {size_t{0}, size_t{10}, AssetBundleIndex::kHeaderSize + 5, good.size() - 1}) {
    std::string error;
    EXPECT_FALSE(AssetBundle::LoadFromMemory(std::vector<uint8_t>(good.begin(), good.begin() + cut), 0, &error))
        << "cut at " << cut;
  }
  std::string error;
  EXPECT_FALSE(AssetBundle::LoadFromFile("/nonexistent/x.bundle", 0, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(AssetBundleTest, BuilderRefusesBadAndRepeatedNames) {
  AssetBundleBuilder b;
  std::string error;
  EXPECT_FALSE(b.Add("Main", AssetType::Text, {}, &error));
  EXPECT_FALSE(b.Add("ui/main", AssetType::Text, {}, &error));
  EXPECT_FALSE(b.Add("", AssetType::Text, {}, &error));
  EXPECT_FALSE(b.Add(std::string("a\0b", 3), AssetType::Text, {}, &error));
  EXPECT_TRUE(b.Add("main", AssetType::Text, {}));
  EXPECT_FALSE(b.Add("main", AssetType::Text, {}, &error));
  EXPECT_NE(error.find("twice"), std::string::npos);
  EXPECT_EQ(b.Count(), 1u);
}

TEST(AssetBundleTest, RepeatedEntryInAFileIsRefused) {
  AssetBundleBuilder b;
  ASSERT_TRUE(b.Add("aa", AssetType::Text, Bytes("1")));
  ASSERT_TRUE(b.Add("ab", AssetType::Text, Bytes("2")));
  std::vector<uint8_t> bytes = b.Build();
  // Rename the second record ("ab") to "aa".
  const size_t second = AssetBundleIndex::kHeaderSize + 20 + 2;
  ASSERT_EQ(bytes[second + 20 + 1], 'b');
  bytes[second + 20 + 1] = 'a';
  std::string error;
  EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes, 0, &error));
  EXPECT_NE(error.find("twice"), std::string::npos) << error;
}

}  // namespace
