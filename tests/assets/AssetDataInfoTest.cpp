#include "assets/AssetDataInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/AssetVersion.h"
#include "common/EngineFixture.h"
#include "engine/Application.h"

namespace {

using namespace Lumora::GameFramework;

TEST(AssetDataInfoOffsetTest, MeanOfTheLastUnitsClamped) {
  const struct {
    std::string name;
    int offset;
  } cases[] = {
      {"abc", 98},
      {"0", 64},  // mean 48, raised
      {"A", 65},
      {"shader", 105},
      {"config_ab_mapping", 103},
      {std::string(40, 'a'), 97},  // only the last 32 count
      {std::string(8, 'b').append(32, 'a'), 97},
      {"\xC4\x80", 255},  // U+0100: mean 256, lowered
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AssetDataInfo::CalcOffsetFromString(c.name), c.offset) << c.name;
}

TEST(AssetDataInfoOffsetTest, CachedPerRecordFromTheLogicalNameOnly) {
  AssetDataInfo record;
  record.filename = "config_ab_mapping";
  record.code = "c1";
  EXPECT_EQ(record.BundleEncryptOffset(), 103);
  record.code = "c2";
  record.ext = ".bundle";
  EXPECT_EQ(record.BundleEncryptOffset(), 103);
  AssetDataInfo empty;
  EXPECT_EQ(empty.BundleEncryptOffset(), 0);
  empty.filename = "abc";  // 0 is never cached
  EXPECT_EQ(empty.BundleEncryptOffset(), 98);
}

class AssetDataInfoPathTest : public testing_support::EngineTest {
 protected:
  AssetDataInfo Record() {
    AssetDataInfo r;
    r.subPath = "ui";
    r.filename = "ui_main";
    r.code = "C";
    r.ext = ".bundle";
    return r;
  }
};

TEST_F(AssetDataInfoPathTest, NamesAndPaths) {
  AssetDataInfo r = Record();
  EXPECT_EQ(r.GetFileName(), "ui_main_C.bundle");
  EXPECT_EQ(r.GetFileNameWithSubPath(), "ui/ui_main_C.bundle");
  EXPECT_EQ(r.GetUrl("http://cdn/B/", "split"), "http://cdn/B/split/ui/ui_main_C.bundle");
  EXPECT_EQ(r.GetPath(""), "ui/ui_main_C.bundle");
  EXPECT_EQ(r.GetPersistentDataPath(), engine::Application::PersistentDataPath() + "/ui/ui_main_C.bundle");
  EXPECT_EQ(r.GetFullPath(), engine::Application::StreamingAssetsPath() + "/ui/ui_main_C.bundle");
  r.status = AssetStatus::REMOTE;
  EXPECT_EQ(r.GetFullPath(), r.GetPersistentDataPath());
  r.subPath.clear();
  EXPECT_EQ(r.GetPath("/root"), "/root//ui_main_C.bundle");  // an empty sub-path still gives its "/"
}

// The address encodes what the manifest named; the paths on disk keep it raw.
TEST_F(AssetDataInfoPathTest, TheAddressEncodesTheNameAndThePathsDoNot) {
  AssetDataInfo r = Record();
  r.subPath = "odd dir";
  r.filename = "a#b?c%41 caf\xC3\xA9";
  EXPECT_EQ(r.GetUrl("http://cdn/B/", "split"), "http://cdn/B/split/odd%20dir/a%23b%3Fc%2541%20caf%C3%A9_C.bundle");
  EXPECT_EQ(r.GetFileNameWithSubPath(), "odd dir/a#b?c%41 caf\xC3\xA9_C.bundle");
  EXPECT_EQ(r.GetPersistentDataPath(),
            engine::Application::PersistentDataPath() + "/odd dir/a#b?c%41 caf\xC3\xA9_C.bundle");
}

TEST_F(AssetDataInfoPathTest, RemoteBecomesDownloadedOnceTheFileIsThere) {
  AssetDataInfo r = Record();
  r.status = AssetStatus::REMOTE;
  EXPECT_FALSE(r.IsFileExist());
  EXPECT_EQ(r.status, AssetStatus::REMOTE);
  std::filesystem::create_directories(engine::Application::PersistentDataPath() + "/ui");
  std::ofstream(r.GetPersistentDataPath()) << "x";
  EXPECT_TRUE(r.IsFileExist());
  EXPECT_EQ(r.status, AssetStatus::DOWNLOADED);
  std::filesystem::remove(r.GetPersistentDataPath());
  EXPECT_TRUE(r.IsFileExist());  // never moved back
  AssetDataInfo builtIn = Record();
  EXPECT_TRUE(builtIn.IsFileExist());  // without touching storage
}

TEST(AssetDataInfoFlagTest, FlagsAndMarks) {
  AssetDataInfo listed;
  listed.flags = std::vector<uint8_t>{3};
  AssetDataInfo none;
  AssetDataInfo empty;
  empty.flags = std::vector<uint8_t>{};
  AssetDataInfo hidden;
  hidden.mark = AssetMark::NoDownload | AssetMark::Placeholder;

  EXPECT_FALSE(listed.CheckFlag(0));
  EXPECT_TRUE(listed.CheckFlag(3));
  EXPECT_FALSE(listed.CheckFlag(4));
  EXPECT_TRUE(none.CheckFlag(0));
  EXPECT_FALSE(none.CheckFlag(3));
  EXPECT_TRUE(empty.CheckFlag(0));
  for (const auto* r : {&listed, &none, &empty, &hidden}) EXPECT_TRUE(r->CheckFlag(255));

  const uint8_t zero[] = {0};
  const uint8_t zeroAll[] = {0, 255};
  EXPECT_TRUE(hidden.NoDownload());
  EXPECT_FALSE(hidden.CheckFlags(zero));
  EXPECT_TRUE(hidden.CheckFlags(zeroAll));
  EXPECT_TRUE(none.CheckFlags(zero));
  EXPECT_FALSE(none.CheckFlags({}));
  EXPECT_TRUE(hidden.HasMark(AssetMark::Placeholder));
  EXPECT_FALSE(none.HasMark(AssetMark::NoDownload));
}

TEST(AssetDataInfoPathPartsTest, RefusesPartsThatLeaveTheStorageRoot) {
  const struct {
    std::string subPath, filename, ext, code;
    const char* problem;  // empty when allowed
  } cases[] = {
      {"ui/panel", "main", ".bundle", "0123abcd", ""},
      {"", "main", "", "c", ""},
      {"a..b", "x..y", ".tar.gz", "c", ""},
      {"..", "main", ".bundle", "c", "sub-path \"..\" has a \"..\" segment"},
      {"ui/../../etc", "main", "", "c", "\"..\" segment"},
      {"ui\\..\\..", "main", "", "c", "\"..\" segment"},
      {"ui", "../main", "", "c", "file name \"../main\" has a \"..\" segment"},
      {"ui", "main", ".x/../..", "c", "extension \".x/../..\" has a \"..\" segment"},
      {"ui", "main", "", "../../x", "code"},
      {"/etc", "passwd", "", "c", "is an absolute path"},
      {"\\\\server\\share", "x", "", "c", "is an absolute path"},
      {"C:/Windows", "x", "", "c", "is an absolute path"},
      {"ui", "/main", "", "c", "is an absolute path"},
      {"ui", std::string("ma\0in", 5), "", "c", "contains a NUL"},
      {std::string("u\0i", 3), "main", "", "c", "contains a NUL"},
  };
  for (const auto& c : cases) {
    const std::string problem = AssetDataInfo::CheckPathParts(c.subPath, c.filename, c.ext, c.code);
    if (*c.problem == '\0') {
      EXPECT_EQ(problem, "") << c.subPath << " " << c.filename;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.subPath << " " << c.filename << ": " << problem;
      EXPECT_EQ(problem.find('\0'), std::string::npos) << "NULs are shown escaped";
    }
  }
}

class AssetVersionTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    AssetVersion::Dispose();
    EngineTest::TearDown();
  }
  void WriteVersion(const std::string& json) {
    const auto folder = std::filesystem::path(engine::Application::StreamingAssetsPath()) / "Resources";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "version.json") << json;
  }
};

constexpr const char* kTwoGroups = R"({
  "datas": [
    {"name": "base", "items": [
      {"name": "ui_main", "ext": ".bundle", "code": "c1", "size": 10, "status": 0, "mark": 1, "flags": [1, 2]},
      {"name": "shader", "ext": "", "code": "c2", "size": 5}]},
    {"name": "extra", "items": [
      {"name": "ui_main", "ext": ".x", "code": "c9", "size": 99, "status": 1}]}],
  "flagDepends": [{"flag": 2, "depends": [1]}]
})";

TEST_F(AssetVersionTest, FillMappingKeepsTheFirstGroupThatListsAName) {
  WriteVersion(kTwoGroups);
  ASSERT_NE(AssetVersion::Instance(), nullptr);
  AssetDataTable table;
  AssetVersion::Instance()->FillMapping(table);
  ASSERT_EQ(table.size(), 2u);
  const auto& main = *table.at("ui_main");
  EXPECT_EQ(main.subPath, "base");
  EXPECT_EQ(main.code, "c1");
  EXPECT_EQ(main.size, 10u);
  EXPECT_EQ(main.mark, AssetMark::NoDownload);
  EXPECT_EQ(main.flags, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(main.priority, 0);
  EXPECT_FALSE(table.at("shader")->flags.has_value());
  ASSERT_EQ(AssetVersion::Instance()->flagDepends.size(), 1u);
  EXPECT_EQ(AssetVersion::Instance()->flagDepends[0].depends, (std::vector<uint8_t>{1}));

  // An existing key is left alone.
  auto mine = std::make_shared<AssetDataInfo>();
  AssetDataTable kept{{"shader", mine}};
  AssetVersion::Instance()->FillMapping(kept);
  EXPECT_EQ(kept.at("shader"), mine);
}

TEST_F(AssetVersionTest, FindGroupAndInitHandOutTheTable) {
  WriteVersion(kTwoGroups);
  AssetVersion::DataGroup group;
  ASSERT_NE(AssetVersion::Instance(), nullptr);
  EXPECT_TRUE(AssetVersion::Instance()->FindGroup("extra", group));
  EXPECT_EQ(group.items.size(), 1u);
  EXPECT_FALSE(AssetVersion::Instance()->FindGroup("nope", group));
  EXPECT_TRUE(group.name.empty());
  EXPECT_TRUE(group.items.empty());

  std::vector<std::string> names;
  AssetVersion::Init([&](const AssetVersion* v) {
    ASSERT_NE(v, nullptr);
    for (const auto& g : v->datas) names.push_back(g.name);
  });
  EXPECT_EQ(names, (std::vector<std::string>{"base", "extra"}));
}

TEST_F(AssetVersionTest, MissingOrBrokenTableIsNoTable) {
  EXPECT_EQ(AssetVersion::Instance(), nullptr);
  bool called = false;
  AssetVersion::Init([&](const AssetVersion* v) {
    called = true;
    EXPECT_EQ(v, nullptr);
  });
  EXPECT_TRUE(called);
  WriteVersion("{\"datas\": [{\"items\": []}]}");  // a group without a name
  EXPECT_EQ(AssetVersion::Instance(), nullptr);
  EXPECT_TRUE(m_log.Contains("malformed"));
  WriteVersion(kTwoGroups);  // tried again on the next use
  EXPECT_NE(AssetVersion::Instance(), nullptr);
}

}  // namespace
