// The asset verification and the corrupt list on temporary folders, with the
// manifests served by the loopback server (signing off unless said): what is
// checked and deleted, the result codes, the manifest clean-up's reach, the
// parallel check count, and the corrupt list's deletions.
#include <gtest/gtest.h>

#include "assets/AssetsChecker.h"
#include "assets/AssetsCorrupt.h"
#include "assets/FileChecker.h"
#include "assets/PlanningFixture.h"

namespace {

using namespace planning_testing;

class AssetsCheckerTest : public PlanningTest {
 protected:
  void SetUp() override {
    PlanningTest::SetUp();
    a = MakeFile("ui", "a", 3000);
    b = MakeFile("art/heroes", "b", 2000);
    p = MakeFile("lua", "p", 1000, std::nullopt, AssetMark::None, ".patch");
  }
  // Serves both manifests of the server's version.
  void Publish(const std::vector<File>& split, const std::vector<File>& patch, int version = 1) {
    ServeManifest("split", version, SplitText(split));
    ServeManifest("patch", version, PatchText(patch));
  }
  ErrorCode Check(std::vector<float>* progress = nullptr, std::string* msg = nullptr) {
    bool done = false;
    ErrorCode result = ErrorCode::SUCCESS;
    auto checker = std::make_shared<AssetsChecker>(
        [progress](float value) {
          if (progress) progress->push_back(value);
        },
        [&](ErrorCode code, const std::string& message, const std::any&) {
          EXPECT_FALSE(done) << "one completion";
          done = true;
          result = code;
          if (msg) *msg = message;
        });
    checker->Start();
    EXPECT_TRUE(Pump([&] { return done; }));
    return result;
  }

  File a, b, p;
};

TEST(AssetsCheckerCount, ProcessorsCappedAtEightAndTwoBelowThree) {
  const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {4, 4}, {8, 8}, {12, 8}, {64, 8}};
  for (const auto& [processors, checks] : cases) EXPECT_EQ(AssetsChecker::CheckCount(processors), checks) << processors;
}

TEST_F(AssetsCheckerTest, RefusedWhileSigningIsOnAndNothingIsTouched) {
  EnableSigning();
  StoreManifest("split", 1, SplitText({a}));
  WriteAll(Persistent() / "ui" / "stray.bundle", "x");
  std::string msg;
  EXPECT_EQ(Check(nullptr, &msg), ErrorCode::ERROR);
  EXPECT_EQ(msg, "安全热更已启用，旧资源检查器不可下载未签名描述文件");
  EXPECT_TRUE(fs::exists(StoredManifest("split", 1)));
  EXPECT_TRUE(fs::exists(Persistent() / "ui" / "stray.bundle"));
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(AssetsCheckerTest, UnlistedAndDamagedSplitFilesAreDeletedAndTheResultStaysSuccess) {
  Publish({a, b}, {p});
  Store(a);
  WriteAll(Stored(b), "damaged");
  Store(p);
  WriteAll(Persistent() / "ui" / "stray.bundle", "unlisted");
  WriteAll(Persistent() / "ui" / "sub" / "deeper.bundle", "unlisted");
  WriteAll(Persistent() / "notes" / "kept.txt", "no list names this folder");
  WriteAll(Persistent() / "root.txt", "root");
  std::vector<float> progress;
  EXPECT_EQ(Check(&progress), ErrorCode::SUCCESS);
  EXPECT_EQ(ReadAll(Stored(a)), a.body);
  EXPECT_EQ(ReadAll(Stored(p)), p.body);
  EXPECT_FALSE(fs::exists(Stored(b)));
  EXPECT_FALSE(fs::exists(Persistent() / "ui" / "stray.bundle"));
  EXPECT_FALSE(fs::exists(Persistent() / "ui" / "sub" / "deeper.bundle"));
  EXPECT_TRUE(fs::exists(Persistent() / "notes" / "kept.txt"));
  EXPECT_TRUE(fs::exists(Persistent() / "root.txt"));
  // a, b, p and the two strays; progress by file up to 1.
  ASSERT_EQ(progress.size(), 5u);
  EXPECT_FLOAT_EQ(progress.front(), 0.2f);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(fs::exists(StoredManifest("split", 1)));
  EXPECT_TRUE(fs::exists(StoredManifest("patch", 1)));
}

TEST_F(AssetsCheckerTest, ADamagedOrAbsentPatchFileAsksForTheHotUpdateAgain) {
  for (const bool absent : {false, true}) {
    Publish({a}, {p});
    Store(a);
    if (absent) {
      fs::remove(Stored(p));
    } else {
      WriteAll(Stored(p), "damaged");
    }
    EXPECT_EQ(Check(), ErrorCode::DELETE_ERROR_ASSET) << (absent ? "absent" : "damaged");
    EXPECT_FALSE(fs::exists(Stored(p)));
    EXPECT_TRUE(fs::exists(Stored(a)));
  }
}

TEST_F(AssetsCheckerTest, ACheckWhoseHashingThrowsStillEndsAndCountsTheFileAsDamaged) {
  FileChecker::hashFile = [](std::string_view) -> std::string { throw std::runtime_error("hashing failed"); };
  Publish({a}, {p});
  Store(a);
  Store(p);
  EXPECT_EQ(Check(), ErrorCode::DELETE_ERROR_ASSET);
  EXPECT_FALSE(fs::exists(Stored(p)));
  EXPECT_TRUE(m_log.Contains("hashing failed"));
}

TEST_F(AssetsCheckerTest, NoFileAtAllCompletesAtOnceWithSuccessAndFullProgress) {
  Publish({}, {});
  std::vector<float> progress;
  EXPECT_EQ(Check(&progress), ErrorCode::SUCCESS);
  EXPECT_EQ(progress, std::vector<float>{1.0f});
}

TEST_F(AssetsCheckerTest, TheManifestCleanUpTakesOnlyRootFilesOfTheGroups) {
  Publish({}, {});
  const std::vector<std::string> gone = {"split_1.2.3_45_0", "split_1.2.3_45_0.sig", "patch_9.9_1_7",
                                         "patch_9.9_1_7.sig"};
  const std::vector<std::string> kept = {"splitter.txt", "patchnotes.txt", "notes/split_old", "notes/patch_old"};
  for (const auto& f : gone) WriteAll(Persistent() / f, "m");
  for (const auto& f : kept) WriteAll(Persistent() / f, "k");
  EXPECT_EQ(Check(), ErrorCode::SUCCESS);
  for (const auto& f : gone) EXPECT_FALSE(fs::exists(Persistent() / f)) << f;
  for (const auto& f : kept) EXPECT_TRUE(fs::exists(Persistent() / f)) << f;
}

TEST_F(AssetsCheckerTest, AfterAVersionBumpTheFetchedManifestsAreTheLists) {
  // Stored version 1, server version 2: the split files of version 2 were
  // downloaded already and stay; the new patch file is not there yet.
  HotFixConfig::State().curResVersion = 2;
  StoreManifest("split", 1, SplitText({}));
  Publish({a, b}, {p}, 2);
  Store(a);
  Store(b);
  EXPECT_EQ(Check(), ErrorCode::DELETE_ERROR_ASSET);
  EXPECT_EQ(ReadAll(Stored(a)), a.body);
  EXPECT_EQ(ReadAll(Stored(b)), b.body);
  EXPECT_FALSE(fs::exists(StoredManifest("split", 1)));
  EXPECT_TRUE(fs::exists(StoredManifest("split", 2)));
}

TEST_F(AssetsCheckerTest, AFailedManifestDownloadIsTheResultAndNothingIsChecked) {
  server.Serve("/cdn/split/" + ManifestName("split", 1), 404, "none");
  ServeManifest("patch", 1, PatchText({p}));
  WriteAll(Persistent() / "lua" / "stray", "x");
  const ErrorCode code = Check();
  EXPECT_FALSE(Helper::IsSuccess(code));
  EXPECT_TRUE(fs::exists(Persistent() / "lua" / "stray"));
}

TEST_F(AssetsCheckerTest, ARefusedManifestIsAnErrorThatNamesNoFolderAndTheRootIsNeverScanned) {
  // The split manifest is refused at its ".." member, after "ui" was read.
  const std::string code = "0123456789abcdef0123456789abcdef";
  ServeManifest("split", 1,
                R"({"assets": {"ui": {"a": {"ext": ".bundle", "code": ")" + code + R"(", "size": 1}},)"
                R"( "..": {"x": {"ext": "", "code": ")" + code + R"(", "size": 1}}}, "depends": {}})");
  // The patch manifest is accepted, but its empty sub-path is the storage root.
  ServeManifest("patch", 1, R"({"": {"x": {"ext": "", "code": ")" + code + R"(", "size": 1}}})");
  WriteAll(Persistent() / "ui" / "stray", "x");
  WriteAll(Persistent() / "root.txt", "root");
  std::string msg;
  EXPECT_EQ(Check(nullptr, &msg), ErrorCode::ERROR) << "the absent patch file does not hide the failure";
  EXPECT_NE(msg.find(ManifestName("split", 1)), std::string::npos) << msg;
  EXPECT_NE(msg.find("sub-path \"..\""), std::string::npos) << "and says why: " << msg;
  EXPECT_TRUE(fs::exists(Persistent() / "root.txt"));
  EXPECT_TRUE(fs::exists(Persistent() / "ui" / "stray")) << "a refused manifest names no folder";
  EXPECT_TRUE(fs::exists(StoredManifest("patch", 1)));
}

// Manifests the reader refuses unread or for one entry: the check fails,
// saying which manifest and why, and checks nothing on their word.
TEST_F(AssetsCheckerTest, AManifestNestedTooDeeplyOrWithABadCodeFailsTheCheckWithTheReason) {
  Store(a);
  const std::string code = a.record->code;
  struct Case {
    std::string patch;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"art": {"b": {"ext": ".bundle", "code": ")" + code + R"(", "size": 1, "extra": )" +
           std::string(200000, '[') + std::string(200000, ']') + "}}}",
       "nested deeper than 512 levels"},
      {R"({"art": {"b": {"ext": ".bundle", "code": ")" + code.substr(1) + R"(", "size": 1}}})",
       "32 lower-case hexadecimal digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    ServeManifest("split", 1, SplitText({a}));
    ServeManifest("patch", 1, c.patch);
    WriteAll(Persistent() / "art" / "stray", "x");
    std::string msg;
    EXPECT_EQ(Check(nullptr, &msg), ErrorCode::ERROR);
    EXPECT_NE(msg.find(ManifestName("patch", 1)), std::string::npos) << msg.substr(0, 200);
    EXPECT_NE(msg.find(c.reason), std::string::npos) << msg.substr(0, 200);
    EXPECT_LT(msg.size(), 1000u);
    EXPECT_TRUE(fs::exists(Persistent() / "art" / "stray")) << "a refused manifest names no folder";
  }
}

TEST_F(AssetsCheckerTest, TheVersionTableAndTheSettingsAddFilesAndFolders) {
  // A delivered item of the version table is checked even though no manifest lists it.
  const File delivered = MakeFile("bundles", "delivered", 500);
  nlohmann::json version{{"datas",
                          {{{"name", "bundles"},
                            {"items",
                             {{{"name", "delivered"}, {"ext", ".bundle"}, {"code", delivered.record->code},
                               {"size", 500}, {"status", 1}},
                              {{"name", "builtin"}, {"ext", ".bundle"}, {"code", "c"}, {"size", 1}, {"status", 0}}}}}}}};
  WriteResource("version.json", version.dump());
  GameSettingData::Instance().AssetGroups = {"extra", "", ".."};
  Publish({a}, {});
  Store(a);
  WriteAll(Stored(delivered), "damaged");
  WriteAll(Persistent() / "bundles" / "stray", "x");
  WriteAll(Persistent() / "extra" / "stray", "x");
  WriteAll(Persistent() / "root.txt", "root");
  EXPECT_EQ(Check(), ErrorCode::SUCCESS);
  EXPECT_FALSE(fs::exists(Stored(delivered)));
  EXPECT_TRUE(fs::exists(Persistent() / "bundles" / "stray")) << "the table's folders are not scanned";
  EXPECT_FALSE(fs::exists(Persistent() / "extra" / "stray"));
  EXPECT_TRUE(fs::exists(Persistent() / "root.txt"));
  EXPECT_TRUE(fs::exists(Stored(a)));
}

// ---------------------------------------------------------------------------

class AssetsCorruptTest : public PlanningTest {};

TEST_F(AssetsCorruptTest, APathIsListedOncePerRunAndAgainAfterAClear) {
  AssetsCorrupt::Push("ui/a_c.bundle");
  AssetsCorrupt::Push("ui/a_c.bundle");
  AssetsCorrupt::Push("art/b_d.bundle");
  EXPECT_EQ(AssetsCorrupt::ConfigPath(), (Persistent() / "corrupt_assets.txt").string());
  EXPECT_EQ(ReadAll(AssetsCorrupt::ConfigPath()), "ui/a_c.bundle\nart/b_d.bundle\n");
  AssetsCorrupt::Clear(false);
  EXPECT_FALSE(fs::exists(AssetsCorrupt::ConfigPath()));
  AssetsCorrupt::Push("ui/a_c.bundle");
  EXPECT_EQ(ReadAll(AssetsCorrupt::ConfigPath()), "ui/a_c.bundle\n");
}

TEST_F(AssetsCorruptTest, FixDeletesListedFilesUpToAnEmptyLineAndOnlyBelowStorage) {
  const fs::path outside = Persistent().parent_path() / "outside.bundle";
  for (const auto& f : {"ui/a_c.bundle", "ui/b_c.bundle", "art/c_c.bundle", "ui/after_c.bundle", "keep.txt"}) {
    WriteAll(Persistent() / f, "x");
  }
  WriteAll(outside, "outside storage");
  const std::string list = "ui/a_c.bundle\r\n../outside.bundle\n" + outside.string() +
                           "\n.\nui\nui/b_c.bundle\nart/c_c.bundle\n\nui/after_c.bundle\n";
  WriteAll(AssetsCorrupt::ConfigPath(), list);
  AssetsCorrupt::Clear(true);
  EXPECT_FALSE(fs::exists(Persistent() / "ui/a_c.bundle"));
  EXPECT_FALSE(fs::exists(Persistent() / "ui/b_c.bundle"));
  EXPECT_FALSE(fs::exists(Persistent() / "art/c_c.bundle"));
  EXPECT_TRUE(fs::exists(Persistent() / "ui/after_c.bundle")) << "the empty line ends the list";
  EXPECT_TRUE(fs::exists(Persistent() / "keep.txt"));
  EXPECT_TRUE(fs::is_directory(Persistent() / "ui"));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(AssetsCorrupt::ConfigPath()));
  fs::remove(outside);

  // Without fix only the list goes.
  WriteAll(AssetsCorrupt::ConfigPath(), "ui/after_c.bundle\n");
  AssetsCorrupt::Clear(false);
  EXPECT_TRUE(fs::exists(Persistent() / "ui/after_c.bundle"));
  EXPECT_FALSE(fs::exists(AssetsCorrupt::ConfigPath()));
}

}  // namespace
