// The facade's downloads on the asset module with two downloaded bundles on
// a slow content network, driven by tests/facade/scripts/LuaHelperDownload.lua:
// the priority of each kind of request, shared ids, no param in the
// callbacks, the disabled downloads of a TEST build, queries and caches.
#include <gtest/gtest.h>

#include "assets/AssetDownloadMgr.h"
#include "assets/AssetHelper.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/LoadingFixture.h"
#include "assets/PlanningFixture.h"
#include "common/TestHttpServer.h"
#include "facade/LuaHelperFixture.h"

namespace {

using namespace loading_testing;
using planning_testing::Calls;

// Runs download requests against a local HTTP server that hands out two bundles slowly. The set-up
// enables downloads, publishes the bundles, takes the downloadable ones off the disk and fetches
// the split manifest before the script is opened. Scripts keep task ids in their ids table and
// append each completion to recorded. Priorities are read while the tasks still run; PumpDownloads
// then drives the transfers until the expected callbacks have arrived.
class LuaHelperDownloadTest : public helper_testing::ScriptHost<LoadingTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    EnableDownloads(server.Url("/cdn/"), 1);
    PublishAndServe();
    OpenScript("LuaHelperDownload");
  }
  // ui_main (downloaded) needs ui_common (downloaded); ui_packed is built in.
  // The downloaded ones are served slowly, so that their tasks stay running.
  void PublishAndServe() {
    AddBundle("ui_common", {{"ui/common/Frame.txt", std::string(4096, 'f')}}, {}, Where::Downloaded);
    AddBundle("ui_main", {{"ui/main/Title.txt", std::string(4096, 't')}}, {"ui_common"}, Where::Downloaded);
    AddBundle("ui_packed", {{"ui/packed/Logo.txt", "logo"}});
    Publish();
    for (const char* name : {"ui_common", "ui_main"}) {
      const fs::path file = BundleFile(Def(name));
      // The server path repeats the bundle's place below the persistent folder.
      const std::string relative = fs::relative(file, Persistent()).generic_string();
      // The content has to be read for the server before the local file is removed below. With the
      // file left in place the bundle would already be present and nothing would need downloading.
      server.ServeThrottled("/cdn/split/" + relative, planning_testing::ReadAll(file), 1024, 20);
      fs::remove(file);
    }
    server.Serve("/cdn/split/" + AssetHelper::GetVersionManifestName("split", 1), 200,
                 R"({"assets": {}, "depends": {}})");
    Calls ready;
    assets->DownloadSplitManifest(ready.Completed(), {});
    // The set-up waits for the manifest, so that the tests begin with its download completed.
    ASSERT_TRUE(PumpDownloads([&] { return ready.Count() == 1; }));
  }
  int Id(const std::string& key) { return state->GetGlobal<int>("ids." + key); }
  // Works only while the manager still knows the task, so it has to be called before the download
  // is pumped to its end. For an unknown id the expectation fails and -1 is returned in place of
  // reading through a null pointer.
  LoadPriority PriorityOf(int id) {
    const auto task = assets->DownloadMgr().FindTask(id);
    EXPECT_NE(task, nullptr) << "task " << id;
    return task ? task->Priority : static_cast<LoadPriority>(-1);
  }
  // Builds the line a completion is expected to record: tag, task id, numeric error code, and nil
  // where a param would stand.
  std::string Done(const std::string& tag, int id, ErrorCode code) {
    return fmt::format("{} {} {} nil", tag, id, static_cast<int>(code));
  }

  testing_support::TestHttpServer server;
};

TEST_F(LuaHelperDownloadTest, NamedBundlesDownloadAtHighAndShareTheirTask) {
  Run("ANamedBundleIsSharedWhileItDownloads");
  const int id = Id("bundle");
  EXPECT_EQ(PriorityOf(id), LoadPriority::HIGH);
  // Both requests have their own callback, and the lines below carry the same id, which shows that
  // a single task served them.
  ASSERT_TRUE(PumpDownloads([&] { return recorded.size() == 2; }));
  EXPECT_EQ(recorded, (std::vector<std::string>{Done("bundle", id, ErrorCode::SUCCESS),
                                                Done("again", id, ErrorCode::SUCCESS)}));
  EXPECT_TRUE(assets->IsGameAssetDownloaded("ui/main/Title.txt"));
}

TEST_F(LuaHelperDownloadTest, AssetPathsDownloadAtHigh) {
  Run("AnAssetPathDownloadsItsBundle");
  EXPECT_EQ(PriorityOf(Id("asset")), LoadPriority::HIGH);
}

TEST_F(LuaHelperDownloadTest, SplitGroupsDownloadAtNormalAndAPriorityChangeStartsNothing) {
  Run("ASplitGroup");
  EXPECT_EQ(PriorityOf(Id("split")), LoadPriority::NORMAL);
  // The count stays at the one split task after the script has changed the priority.
  EXPECT_EQ(assets->DownloadMgr().TaskCount(), 1u) << "nothing new started";
  // The doubled backslash reaches Lua as the escape \0, so the list passed is a string of one zero
  // byte.
  state->DoString("ids.list = LuaHelper.DownloadSplitList('\\0', nil, nil)");
  EXPECT_EQ(PriorityOf(Id("list")), LoadPriority::NORMAL);
}

TEST_F(LuaHelperDownloadTest, TheBackgroundDownloadRunsAtLowerAndIsShared) {
  Run("TheBackgroundDownload");
  const int id = Id("background");
  EXPECT_EQ(PriorityOf(id), LoadPriority::LOWER);
  ASSERT_TRUE(PumpDownloads([&] { return recorded.size() == 2; }));
  EXPECT_EQ(recorded, (std::vector<std::string>{Done("background", id, ErrorCode::SUCCESS),
                                                Done("again", id, ErrorCode::SUCCESS)}));
  // Asked only after both completions have arrived; a false answer makes the Lua assert raise an
  // error.
  state->DoString("assert(LuaHelper.IsBackgroundDownloadSuccess())");
}

TEST_F(LuaHelperDownloadTest, UnknownAndPresentNamesCompleteAtOnceWithNoParam) {
  Run("UnknownNamesCompleteAtOnce");
  Run("ASpriteListDownloadsNothingKnown");
  // Both runs add to the same list, so their order matters. Id 0 stands for no task: unknown names
  // end in ERROR, while requests with nothing left to fetch end in UP_OF_DATE.
  EXPECT_EQ(recorded, (std::vector<std::string>{Done("unknown asset", 0, ErrorCode::ERROR),
                                                Done("unknown new", 0, ErrorCode::ERROR),
                                                Done("present", 0, ErrorCode::UP_OF_DATE),
                                                Done("sprites", 0, ErrorCode::UP_OF_DATE)}));
}

TEST_F(LuaHelperDownloadTest, DisabledDownloadsAnswerMinusOneForGroupsAndZeroForNames) {
  Run("DisabledDownloads");
  // The completions name no task.
  EXPECT_EQ(recorded, (std::vector<std::string>{Done("split", 0, ErrorCode::UP_OF_DATE), "split -1",
                                                Done("list", 0, ErrorCode::UP_OF_DATE), "list -1",
                                                Done("bundle", 0, ErrorCode::UP_OF_DATE), "bundle 0"}));
  EXPECT_EQ(assets->DownloadMgr().TaskCount(), 0u);
}

TEST_F(LuaHelperDownloadTest, QueriesPauseAndCancel) {
  Run("Queries");
  Run("PauseAndCancel");
  // Whatever the two script functions started must have left the manager again after the cancel.
  EXPECT_EQ(assets->DownloadMgr().TaskCount(), 0u);
}

TEST_F(LuaHelperDownloadTest, CacheControls) {
  Run("CacheControls");
  // The expected time is read from the cache module, so the test does not depend on a particular
  // default.
  EXPECT_EQ(recorded, (std::vector<std::string>{fmt::format("cache time {}", CacheModule::Instance()->AssetCacheTime()),
                                                "cleared 0.5"}));
  EXPECT_TRUE(CacheModule::Instance()->EnableTimeClear());
}

}  // namespace
