// The asset module with the loading modules registered: lookups over the two
// tables, bundle downloads with their dependencies (also from an
// asynchronous load), the split queries of asset paths, a second Init, the
// launch-time ticking and the persistent copies of built-in files.
#include <gtest/gtest.h>

#include "assets/AssetDownloadMgr.h"
#include "assets/AssetHelper.h"
#include "assets/DownloadScheduler.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/LoadingFixture.h"
#include "assets/PlanningFixture.h"
#include "common/TestHttpServer.h"
#include "core/Helper.h"

namespace {

using namespace loading_testing;
using planning_testing::Calls;

const char* kMain = "ui/main/Title.txt";
const char* kDep = "ui/common/Frame.txt";
const char* kPacked = "ui/packed/Logo.txt";

class AssetModuleTest : public LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    EnableDownloads(server.Url("/cdn/"), 2);
  }
  // ui_main (downloaded) needs ui_common (downloaded); ui_packed is built in.
  // The downloaded files go to the server and leave persistent storage.
  void PublishAndServe() {
    AddBundle("ui_common", {{kDep, "frame"}}, {}, Where::Downloaded);
    AddBundle("ui_main", {{kMain, "title"}}, {"ui_common"}, Where::Downloaded);
    AddBundle("ui_packed", {{kPacked, "logo"}});
    Publish();
    for (const char* name : {"ui_common", "ui_main"}) {
      const fs::path file = BundleFile(Def(name));
      const std::string relative = fs::relative(file, Persistent()).generic_string();
      server.ServeRanges("/cdn/split/" + relative, planning_testing::ReadAll(file));
      fs::remove(file);
    }
    // The split manifest lists nothing new; it only has to be current.
    server.Serve("/cdn/split/" + AssetHelper::GetVersionManifestName("split", 1), 200,
                 R"({"assets": {}, "depends": {}})");
    Calls ready;
    assets->DownloadSplitManifest(ready.Completed(), {});
    ASSERT_TRUE(PumpDownloads([&] { return ready.Count() == 1; }));
    ASSERT_EQ(ready.Code(), ErrorCode::SUCCESS);
  }

  testing_support::TestHttpServer server;
};

TEST_F(AssetModuleTest, ABundleDownloadTakesItsDependenciesFirstAndTheQueriesFollow) {
  PublishAndServe();
  EXPECT_TRUE(assets->IsNeedCheckDownload());
  EXPECT_FALSE(assets->IsGameAssetDownloaded(kMain));
  EXPECT_TRUE(assets->IsGameAssetDownloaded(kPacked));
  EXPECT_TRUE(assets->IsGameAssetSplit(kMain));
  EXPECT_FALSE(assets->IsGameAssetSplit(kPacked)) << "built in";
  EXPECT_FALSE(assets->IsGameAssetSplit("ui/none.txt"));
  EXPECT_FALSE(assets->GetGameAssetSplitFlags(kMain).has_value()) << "listed without flags";
  EXPECT_FALSE(assets->GetGameAssetSplitFlags("ui/none.txt").has_value());

  Calls calls;
  const int id = assets->DownloadGameAsset(std::string(kMain), nullptr, calls.Completed(), {}, LoadPriority::NORMAL);
  ASSERT_GT(id, 0);
  const auto task = assets->DownloadMgr().FindTask(id);
  ASSERT_NE(task, nullptr);
  ASSERT_EQ(task->Assets().size(), 2u);
  EXPECT_EQ(task->Assets()[0]->filename, "ui_common");
  EXPECT_EQ(task->Assets()[1]->filename, "ui_main");
  ASSERT_TRUE(PumpDownloads([&] { return calls.Count() == 1; }));
  EXPECT_EQ(calls.Code(), ErrorCode::SUCCESS);
  EXPECT_TRUE(assets->IsGameAssetDownloaded(kMain));
  EXPECT_TRUE(fs::exists(BundleFile(Def("ui_main"))));

  // No bundle for the path: ERROR at once, id 0.
  Calls none;
  EXPECT_EQ(assets->DownloadGameAsset(std::string("ui/none.txt"), nullptr, none.Completed(), {}, LoadPriority::NORMAL), 0);
  EXPECT_EQ(none.Code(), ErrorCode::ERROR);
  // No atlas module yet: a sprite has no atlas bundle.
  Calls sprite;
  EXPECT_EQ(assets->DownloadSprite(std::string("icon"), nullptr, sprite.Completed(), {}, LoadPriority::NORMAL), 0);
  EXPECT_EQ(sprite.Code(), ErrorCode::ERROR);
}

TEST_F(AssetModuleTest, AListRequestConsidersOnlyMissingBundles) {
  PublishAndServe();
  Calls first;
  ASSERT_GT(assets->DownloadAssetBundle(std::vector<std::string>{"ui_main", "ui_packed", "unknown"}, nullptr,
                                        first.Completed(), {}, LoadPriority::NORMAL),
            0);
  ASSERT_TRUE(PumpDownloads([&] { return first.Count() == 1; }));
  EXPECT_EQ(first.Code(), ErrorCode::SUCCESS);
  EXPECT_TRUE(fs::exists(BundleFile(Def("ui_common")))) << "the missing bundle's dependency came with it";
  // ui_main is present, only its dependency is missing: it is not considered.
  fs::remove(BundleFile(Def("ui_common")));
  Calls second;
  EXPECT_EQ(assets->DownloadGameAsset(std::vector<std::string>{kMain, kPacked, "ui/none.txt"}, nullptr,
                                      second.Completed(), {}, LoadPriority::NORMAL),
            0);
  EXPECT_EQ(second.Code(), ErrorCode::UP_OF_DATE);
  EXPECT_FALSE(fs::exists(BundleFile(Def("ui_common"))));
}

TEST_F(AssetModuleTest, AnAsynchronousLoadOfAMissingBundleDownloadsItFirst) {
  PublishAndServe();
  Answer answer;
  loads->LoadAsset(kMain, typeid(engine::TextAsset), answer.Handler());
  ASSERT_TRUE(PumpDownloads([&] { return answer.calls == 1; }));
  ASSERT_NE(answer.Object(), nullptr);
  EXPECT_EQ(dynamic_cast<engine::TextAsset*>(answer.Object())->text(), "title");
  loads->UnloadAsset(kMain);
}

TEST_F(AssetModuleTest, LookupsTakeThePatchEntryFirstAndSearchFallsBackToWhatExists) {
  PublishAndServe();
  // A patch manifest naming ui_main, stored with its file.
  const std::string patchBody = "patched bundle";
  const std::string code = MD5Helper::GetMd5(patchBody);
  WriteText(Persistent() / AssetHelper::GetVersionManifestName("patch", 1),
            R"({"patch": {"ui_main": {"ext": ".bundle", "code": ")" + code + R"(", "size": 14}}})");
  assets->UnInit();
  assets->Init();
  std::shared_ptr<AssetDataInfo> info;
  ASSERT_TRUE(assets->GetPatchInfo("ui_main", info));
  EXPECT_EQ(info->subPath, "patch");
  ASSERT_TRUE(assets->FindAsset("ui_main", info));
  EXPECT_EQ(info->subPath, "patch");
  ASSERT_TRUE(assets->GetAssetInfo("ui_main", info));
  EXPECT_EQ(info->subPath, "bundles");
  EXPECT_FALSE(assets->IsGameAssetSplit(kMain)) << "a patch entry";
  EXPECT_FALSE(assets->GetGameAssetSplitFlags(kMain).has_value());

  // Neither file exists: no answer; then the base file; then the patch file.
  EXPECT_FALSE(assets->SearchAsset("ui_main", info));
  EXPECT_EQ(info, nullptr);
  EXPECT_FALSE(assets->IsPatchExist("ui_main"));
  Calls fetched;
  assets->DownloadAssetBundle(std::string("ui_common"), nullptr, fetched.Completed(), {}, LoadPriority::NORMAL);
  ASSERT_TRUE(PumpDownloads([&] { return fetched.Count() == 1; }));
  ASSERT_TRUE(assets->SearchAsset("ui_common", info));
  EXPECT_EQ(info->subPath, "bundles");
  planning_testing::WriteAll(Persistent() / "patch" / ("ui_main_" + code + ".bundle"), patchBody);
  ASSERT_TRUE(assets->SearchAsset("ui_main", info));
  EXPECT_EQ(info->subPath, "patch");
  EXPECT_TRUE(assets->IsPatchExist("ui_main"));
  EXPECT_FALSE(assets->FindAsset("nothing", info));
  EXPECT_FALSE(assets->GetPatchInfo("ui_common", info));
}

TEST_F(AssetModuleTest, ASecondInitKeepsWhatTheSplitManifestUpdated) {
  PublishAndServe();
  const std::string newCode = std::string(32, 'e');
  WriteText(Persistent() / AssetHelper::GetVersionManifestName("split", 1),
            R"({"assets": {"bundles": {"ui_main": {"ext": "", "code": ")" + newCode +
                R"(", "size": 5, "flags": [4]}}}, "depends": {"4": [7]}})");
  assets->UnInit();
  EXPECT_FALSE(assets->IsInit());
  assets->Init();
  EXPECT_TRUE(assets->IsInit());
  std::shared_ptr<AssetDataInfo> info;
  ASSERT_TRUE(assets->GetAssetInfo("ui_main", info));
  EXPECT_EQ(info->code, newCode);
  assets->UnInit();
  assets->Init();
  ASSERT_TRUE(assets->GetAssetInfo("ui_main", info));
  EXPECT_EQ(info->code, newCode) << "the version table does not undo the manifest";
  EXPECT_EQ(assets->DownloadMgr().FlagDepends().at(4), std::vector<uint8_t>{7});
  EXPECT_EQ(assets->GetGameAssetSplitFlags(kMain), std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{4}));
}

TEST_F(AssetModuleTest, UnInitDropsDownloadsWithoutTellingAnyone) {
  PublishAndServe();
  Calls calls;
  const int id = assets->DownloadAssetBundle(std::string("ui_main"), nullptr, calls.Completed(), {}, LoadPriority::NORMAL);
  ASSERT_GT(id, 0);
  assets->UnInit();
  EXPECT_EQ(assets->DownloadMgr().TaskCount(), 0u);
  EXPECT_EQ(DownloadScheduler::Instance().QueuedCount(), 0u);
  for (int i = 0; i < 20; ++i) {
    assets->UpdateInLaunch(kStep);
    Step();
  }
  EXPECT_EQ(calls.Count(), 0u);
  assets->Init();
  Calls again;
  EXPECT_GT(assets->DownloadAssetBundle(std::string("ui_main"), nullptr, again.Completed(), {}, LoadPriority::NORMAL), id);
  ASSERT_TRUE(PumpDownloads([&] { return again.Count() == 1; }));
  EXPECT_EQ(again.Code(), ErrorCode::SUCCESS);
}

TEST_F(AssetModuleTest, TheLaunchBackgroundSetIsEverythingWhenTheTableNamesNoFlags) {
  PublishAndServe();
  float size = 0.0f;
  ASSERT_TRUE(assets->IsNeedBackgroundDownloadNew(size));
  EXPECT_FLOAT_EQ(size, AssetHelper::ToMB(int64_t{Def("ui_main").size} + Def("ui_common").size));
  EXPECT_LE(Count("config_ab_mapping"), 0) << "the table's bundle is given back";
  Calls background;
  const int id = assets->DownloadBackgroundNew(nullptr, background.Completed(), {});
  ASSERT_GT(id, 0);
  EXPECT_EQ(assets->DownloadMgr().BackgroundTaskId(), id);
  ASSERT_TRUE(PumpDownloads([&] { return background.Count() == 1; }));
  EXPECT_EQ(background.Code(), ErrorCode::SUCCESS);
  EXPECT_TRUE(assets->BackgroundDownloadSuccess());
  EXPECT_FALSE(assets->IsNeedCheckDownload());
  EXPECT_FALSE(assets->IsNeedBackgroundDownloadNew(size));
  EXPECT_FLOAT_EQ(size, 0.0f);
}

TEST_F(AssetModuleTest, CopyToPersistentCopiesBuiltInFilesAndNamesDeliveredOnes) {
  PublishAndServe();
  const fs::path packed = BundleFile(Def("ui_packed"));
  const std::string copied = Helper::CopyToPersistent("ui_packed");
  EXPECT_EQ(copied, (Persistent() / "bundles" / packed.filename()).string());
  EXPECT_EQ(planning_testing::ReadAll(copied), planning_testing::ReadAll(packed));
  EXPECT_EQ(Helper::CopyToPersistent("unknown"), "");
  EXPECT_EQ(Helper::CopyToPersistent("ui_main"), "") << "delivered but not there";

  // A built-in entry whose copy cannot succeed: the path all the same, nothing there.
  fs::remove(copied);
  fs::create_directories(fs::path(copied) / "blocking");
  EXPECT_EQ(Helper::CopyToPersistent("ui_packed"), copied);
  EXPECT_FALSE(fs::is_regular_file(copied));
}

}  // namespace
