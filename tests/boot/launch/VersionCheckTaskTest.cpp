// The version and asset checks as the queue runs them against a loopback web
// service: the need-reload answer, maintenance and its re-check, the forced
// update, the retries with their longer time-outs, a failed request that
// skips the check for the rest of the process, and the asset check's answers.
#include <gtest/gtest.h>

#include "assets/AssetsCorrupt.h"
#include "assets/EmptyWork.h"
#include "assets/HttpGetAppVersion.h"
#include "boot/launch/CheckAssets.h"
#include "boot/launch/LaunchTaskTestSupport.h"

namespace {

using namespace launch_testing;

// Runs the version check in the launch queue against replies that each test puts on the loopback
// server beforehand. The request factory is replaced by one that notes the time-out and still
// builds the real request, so timeouts has one entry per attempt. The outcome shows in finish,
// where true asks for a reload, in the notices and pop-ups kept by ui, and in HotFixConfig's
// state. That state outlasts a reset of the queue, so tests that launch repeatedly must mind what
// the previous launch left there. A second fixture further down does the same for the asset check.
class VersionCheckTaskTest : public LaunchTaskTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the next call needs its server's address.
    LaunchTaskTest::SetUp();
    UseServerAsWebService();
    // Every version request goes out for real; the test sees what it was given.
    CheckAppVersion::CreateVersionWork = [this](const std::string& url, const std::string& cdnUrl,
                                                const std::string& fallbackUrl, int timeout) {
      timeouts.push_back(timeout);
      return std::make_shared<HttpGetAppVersion>(url, cdnUrl, fallbackUrl, timeout);
    };
  }
  void RunCheck() {
    // A new task for each launch, so the retry count and the time-outs start afresh.
    task = std::make_shared<CheckAppVersion>();
    Launch({task});
  }
  std::shared_ptr<CheckAppVersion> task;
  std::vector<int> timeouts;
};

TEST_F(VersionCheckTaskTest, TheAnswerIsTrueExactlyWhenTheServersResourceVersionIsNewer) {
  // Version 1 is not newer and 2 is, so the local resource version here is 1.
  for (const auto& [serverVersion, reload] : {std::pair{1, false}, std::pair{2, true}}) {
    finish = {};
    ServeVersion(ReplyFor(serverVersion));
    RunCheck();
    ASSERT_TRUE(Run([&] { return finish.Count() == 1; })) << serverVersion;
    EXPECT_EQ(finish.answers[0], reload) << serverVersion;
    // Reads 1 in both passes because the launch after a reset gets a new screen with its counters
    // at zero.
    EXPECT_EQ(ui->storeChecks, 1);
    EXPECT_TRUE(ui->popups.empty());
    EXPECT_FALSE(HotFixConfig::State().isSkipChectAppVersion);
    LaunchManager::Instance().Reset();
  }
  EXPECT_EQ(timeouts, (std::vector<int>{10, 10}));
}

TEST_F(VersionCheckTaskTest, MaintenanceShowsItsNoticeAndTheCountdownsEndChecksAgain) {
  ServeVersion(ReplyFor(2, R"("weakVersion":"1.3","maintain_data":{"title":"Down","content":"Back soon","countdown":10})"));
  RunCheck();
  ASSERT_TRUE(Run([&] { return ui->maintainNotices.size() == 1; }));
  // A reference into the screen's vector, valid only while no second notice is added.
  const auto& notice = ui->maintainNotices[0];
  EXPECT_TRUE(notice.isForceUpdate) << "an older application shows the update group";
  EXPECT_FALSE(notice.onSkip) << "no skip button outside test builds";
  RunFor(0.5f);
  EXPECT_EQ(finish.Count(), 0u) << "the queue waits behind the notice";

  // The countdown reached zero: the notice runs the check again.
  ServeVersion(ReplyFor(2));
  // The scripted screen runs no countdown, so the test calls the handler itself. The new reply is
  // served first because the call sends the next request.
  notice.onRestart();
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  EXPECT_TRUE(finish.answers[0]);
  EXPECT_EQ(VersionHits(), 2);
  EXPECT_EQ(ui->maintainNotices.size(), 1u);
  EXPECT_EQ(task->RetryTime(), 0) << "a re-check is not a retry";
}

TEST_F(VersionCheckTaskTest, MaintenanceInATestBuildCanBeSkippedAndARoleSwitchPassesIt) {
  WriteConfig(R"({"Version": "1.2.3", "EnableAssetSplit": true, "EnableHotFix": true, "Release": 1})");
  // Init is given the configuration's Release value, so it has to run again after the
  // configuration is rewritten.
  UseServerAsWebService();
  ServeVersion(ReplyFor(2, R"("maintain_data":{"content":"Back soon","countdown":10})"));
  RunCheck();
  ASSERT_TRUE(Run([&] { return ui->maintainNotices.size() == 1; }));
  // Copied, unlike in the test above, so the handler does not depend on the screen's list while it
  // ends the launch.
  const auto notice = ui->maintainNotices[0];
  EXPECT_FALSE(notice.isForceUpdate);
  ASSERT_TRUE(notice.onSkip);
  EXPECT_TRUE(notice.isNeedReload);
  // The argument becomes the queue's answer: resource version 2 is newer than the local one, so
  // skipping the notice still asks for a reload.
  notice.onSkip(notice.isNeedReload);
  ASSERT_EQ(finish.Count(), 1u);
  EXPECT_TRUE(finish.answers[0]);

  finish = {};
  LaunchManager::Instance().Reset();
  // The reply still reports maintenance; is_switch_role set to 1 is what lets the check finish
  // without a notice.
  ServeVersion(ReplyFor(1, R"("maintain_data":{"content":"Back soon","countdown":10,"is_switch_role":1})"));
  RunCheck();
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  EXPECT_TRUE(ui->maintainNotices.empty());
}

TEST_F(VersionCheckTaskTest, AForcedUpdateStopsTheLaunch) {
  // Against the local 1.2.3 the second part decides, 3 over 2. The newer resource version brings
  // no answer, since the queue stays on this task.
  ServeVersion(Reply(R"("appVersion":"1.3.0","hotFix":{"resVersion":2})"));
  auto tasks = std::vector<std::shared_ptr<LaunchTaskBase>>{std::make_shared<CheckAppVersion>(),
                                                            std::make_shared<CheckAssets>()};
  Launch(tasks);
  ASSERT_TRUE(Run([&] { return ui->updateNotices == 1; }));
  RunFor(1.0f);
  EXPECT_EQ(finish.Count(), 0u);
  EXPECT_EQ(ui->titles, std::vector<std::string>{"lang_updatever"}) << "the asset check never starts";
  EXPECT_EQ(LaunchManager::Instance().CurrentTask(), tasks[0].get());
}

TEST_F(VersionCheckTaskTest, AVersionWithATailBeyondTheDecidingPartStillDecidesTheUpdate) {
  // The local version is 1.2.3.
  struct Case {
    const char* appVersion;
    const char* weakVersion;
    // Expected isForceUpdateApp, decided by appVersion; suggested is the expected isOldApp, which
    // a newer weakVersion alone can also set.
    bool forced;
    bool suggested;
  };
  // Comparison stops at the first differing part: 1.3.0-rc is settled by 3 over 2 and 2.x by 2
  // over 1, so neither tail is read. In the third case only weakVersion is newer, so the update is
  // suggested but not forced. 1.2.3.hotfix equals the local version in its three numbers, and the
  // tail adds nothing.
  const Case cases[] = {
      {"1.3.0-rc", "", true, true},
      {"2.x", "", true, true},
      {"1.2.3", "1.3.0-rc", false, true},
      {"1.2.3.hotfix", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.appVersion) + " / " + c.weakVersion);
    finish = {};
    // The last check of the pass looks for a line that must be absent, so output from earlier
    // passes has to go.
    m_log.Clear();
    LaunchManager::Instance().Reset();
    ServeVersion(Reply(std::string(R"("appVersion":")") + c.appVersion + R"(","weakVersion":")" + c.weakVersion +
                       R"(","hotFix":{"resVersion":1})"));
    RunCheck();
    if (c.forced) {
      EXPECT_TRUE(Run([&] { return ui->updateNotices == 1; }));
      RunFor(0.5f);
      EXPECT_EQ(finish.Count(), 0u) << "the launch stops behind the update notice";
    } else {
      EXPECT_TRUE(Run([&] { return finish.Count() == 1; }));
      EXPECT_EQ(ui->updateNotices, 0);
    }
    EXPECT_EQ(ui->storeChecks, 1) << "the store button follows the reply";
    EXPECT_EQ(HotFixConfig::State().isForceUpdateApp, c.forced);
    EXPECT_EQ(HotFixConfig::State().isOldApp, c.suggested);
    EXPECT_FALSE(HotFixConfig::State().isSkipChectAppVersion) << "the reply was taken";
    EXPECT_FALSE(m_log.Contains("CheckAppVersion:OnWorkDone error:"));
  }
}

TEST_F(VersionCheckTaskTest, ARefusedReplyIsRetriedWithTimeOutsOfThirteenAndSixteenSeconds) {
  // The server answers, but with code 0. Such a refusal brings up the retry pop-up, while a
  // request that fails outright shows none.
  ServeVersion(R"({"code":0,"data":{}})");
  RunCheck();
  ASSERT_TRUE(Run([&] { return ui->popups.size() == 1; }));
  EXPECT_EQ(ui->Last().kind, "ShowNetWorkError");
  ui->Last().action();
  ASSERT_TRUE(Run([&] { return ui->popups.size() == 2; }));
  // The usable reply goes in before the second retry is pressed, so the third attempt is the one
  // that succeeds.
  ServeVersion(ReplyFor(1));
  ui->Last().action();
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  // Each retry adds 3 seconds to the first 10: 10, 10 + 3 = 13, 10 + 6 = 16.
  EXPECT_EQ(timeouts, (std::vector<int>{10, 13, 16}));
  EXPECT_EQ(task->RetryTime(), 2);
  EXPECT_EQ(VersionHits(), 3);
  EXPECT_FALSE(finish.answers[0]);
}

TEST_F(VersionCheckTaskTest, AFailedRequestGoesOnWithTheLocalVersionsAndIsNotAskedAgain) {
  // Nothing answers: the web base, the content-network documents and the fallback all give 404.
  RunCheck();
  // Given 20 seconds rather than the default 10, since several addresses are tried before the
  // request counts as failed.
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }, 20.0));
  EXPECT_FALSE(finish.answers[0]);
  EXPECT_TRUE(ui->popups.empty()) << "no pop-up for a failed request";
  EXPECT_TRUE(HotFixConfig::State().isSkipChectAppVersion);
  EXPECT_EQ(HotFixConfig::State().curResVersion, HotFixConfig::resVersion());
  EXPECT_EQ(timeouts.size(), 1u);

  // A later launch of the same process does not ask.
  finish = {};
  LaunchManager::Instance().Reset();
  // Counts requests to every path, so a repeat query to the fallback or the content network would
  // show as well.
  const int hits = static_cast<int>(server.Requests().size());
  RunCheck();
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  EXPECT_EQ(timeouts.size(), 1u);
  EXPECT_EQ(static_cast<int>(server.Requests().size()), hits);
}

TEST_F(VersionCheckTaskTest, AReplyThatCannotBeReadEndsTheCheckWithoutAReload) {
  // The parts 1 and 2 equal the local ones, so the third must be read, and x is not a number.
  // Resource version 5 is newer, yet the answer stays false.
  ServeVersion(R"({"code":1,"data":{"appVersion":"1.2.x","hotFix":{"resVersion":5}}})");
  RunCheck();
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  EXPECT_FALSE(finish.answers[0]);
  EXPECT_TRUE(ui->popups.empty());
  EXPECT_TRUE(m_log.Contains("CheckAppVersion:OnWorkDone error:"));
}

// Replies that cannot be used fall back to the local versions, and the
// content networks with them to the build's addresses: downloads are never
// left without a base.
TEST_F(VersionCheckTaskTest, AnUnusableReplyFallsBackToTheLocalVersionsAndTheBuildsContentNetworks) {
  const std::string cdn = server.Url("/cdn/");
  // In order: an empty body, JSON cut off midway, no appVersion, resVersion as a string, no
  // resVersion, and a negative one. The last four carry a valid content-network address, which
  // must not be taken from a reply that is otherwise unusable.
  const std::string replies[] = {
      "",
      R"({"code":1,"data":{"appVersion":"1.2.3","hotFix":{"resVers)",
      Reply(R"("weakVersion":"1.2.3","hotFix":{"resVersion":2,"url":")" + cdn + R"("})"),
      Reply(R"("appVersion":"1.2.3","hotFix":{"resVersion":"2","url":")" + cdn + R"("})"),
      Reply(R"("appVersion":"1.2.3","hotFix":{"url":")" + cdn + R"("})"),
      Reply(R"("appVersion":"1.2.3","hotFix":{"resVersion":-2,"url":")" + cdn + R"("})"),
  };
  for (const std::string& reply : replies) {
    SCOPED_TRACE(reply);
    finish = {};
    LaunchManager::Instance().Reset();
    CDNConfig::Reset();
    // Each pass leaves this flag set; without clearing it the next launch would skip the request
    // and its reply would go untested.
    HotFixConfig::State().isSkipChectAppVersion = false;
    ServeVersion(reply);
    RunCheck();
    ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
    EXPECT_FALSE(finish.answers[0]);
    EXPECT_TRUE(ui->popups.empty());
    EXPECT_TRUE(HotFixConfig::State().isSkipChectAppVersion);
    EXPECT_EQ(HotFixConfig::State().curResVersion, HotFixConfig::resVersion());
    // Fatal, because the next check reads the address at index 0.
    ASSERT_GT(CDNConfig::CDNUrlsCount, 0);
    EXPECT_EQ(HotFixConfig::GetHotFixUrl(0), HotFixConfig::defaultHotFixUrl());
    EXPECT_TRUE(m_log.Contains("CheckAppVersion:OnWorkDone error:"));
  }
}

TEST_F(VersionCheckTaskTest, WithBundleModeOnButHotFixAndSplitOffNothingIsAsked) {
  WriteConfig(R"({"Version": "1.2.3", "EnableAssetSplit": false, "EnableHotFix": false, "Release": 2})");
  RunCheck();
  // Checked without running a frame: the task ends inside Launch, and the empty timeouts show that
  // no request was built.
  ASSERT_EQ(finish.Count(), 1u);
  EXPECT_FALSE(finish.answers[0]);
  EXPECT_TRUE(timeouts.empty());
}

// Leaves out the web-service set-up, as the asset check is queued without the version check.
class AssetCheckTaskTest : public LaunchTaskTest {};

TEST_F(AssetCheckTaskTest, WithoutTheFullCheckTheRecordedCorruptFilesAreDeleted) {
  const fs::path damaged = Persistent() / "ui" / "broken_0123.bundle";
  WriteAll(damaged, "bad");
  // The list takes the path relative to the persistent folder, the same file that damaged names in
  // full.
  AssetsCorrupt::Push("ui/broken_0123.bundle");
  // The base set-up turned EnableCheckAssets off, so this launch only works through the recorded
  // list.
  Launch({std::make_shared<CheckAssets>()});
  ASSERT_EQ(finish.Count(), 1u);
  EXPECT_FALSE(finish.answers[0]);
  EXPECT_FALSE(fs::exists(damaged));

  // Hot fix off: the list is forgotten, the file stays.
  finish = {};
  LaunchManager::Instance().Reset();
  WriteConfig(R"({"EnableAssetSplit": true, "EnableHotFix": false})");
  // The first launch deleted the file, so it is written again; otherwise its survival could not be
  // seen.
  WriteAll(damaged, "bad");
  AssetsCorrupt::Push("ui/broken_0123.bundle");
  Launch({std::make_shared<CheckAssets>()});
  ASSERT_EQ(finish.Count(), 1u);
  EXPECT_TRUE(fs::exists(damaged));
  EXPECT_FALSE(fs::exists(AssetsCorrupt::ConfigPath()));
}

TEST_F(AssetCheckTaskTest, TheFullCheckAnswersTrueOnlyWhenItDeletedDamagedFilesAndRunsOncePerProcess) {
  const File good = MakeFile("lua", "code", 2000);
  ServeManifest("split", 1, SplitText({}));
  ServeManifest("patch", 1, PatchText({good}));
  struct Case {
    bool damaged;
    bool reload;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    finish = {};
    LaunchManager::Instance().Reset();
    // The manifest describes the good body in both passes; only the stored content differs, so the
    // answer depends on the damage alone.
    WriteAll(Stored(good), c.damaged ? std::string("damaged") : good.body);
    // Switched on in every pass because a completed check switches it off, which is what limits it
    // to one run per process.
    GameConfig::EnableCheckAssets = true;
    Launch({std::make_shared<CheckAssets>()});
    ASSERT_TRUE(Run([&] { return finish.Count() == 1; })) << c.damaged;
    EXPECT_EQ(finish.answers[0], c.reload) << c.damaged;
    EXPECT_FALSE(GameConfig::EnableCheckAssets);
    // The damaged file is removed and not replaced here; the true answer reports that deletion.
    EXPECT_EQ(fs::exists(Stored(good)), !c.damaged);
    EXPECT_TRUE(ui->popups.empty());
  }
}

TEST_F(AssetCheckTaskTest, AFailedCheckShowsTheHotUpdateErrorAndItsRetryChecksAgain) {
  GameConfig::EnableCheckAssets = true;
  auto task = std::make_shared<CheckAssets>();
  Launch({task});
  ASSERT_TRUE(Run([&] { return ui->popups.size() == 1; }));
  EXPECT_EQ(ui->Last().kind, "ShowHotFixError");
  EXPECT_EQ(task->Error(), ErrorCode::ERROR) << "no manifests to fetch";
  // Unlike a completed check, a failed one leaves the switch on, so the retry still makes the full
  // check.
  EXPECT_TRUE(GameConfig::EnableCheckAssets);
  // Both manifests are needed before the retry. They list no files, so nothing is deleted and the
  // answer is false.
  ServeManifest("split", 1, SplitText({}));
  ServeManifest("patch", 1, PatchText({}));
  ui->Last().action();
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  EXPECT_FALSE(finish.answers[0]);
  EXPECT_EQ(ui->popups.size(), 1u);
}

}  // namespace
