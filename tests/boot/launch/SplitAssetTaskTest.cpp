// The split-asset offer: made only when the stored switch is above 0, the
// background download behind the launch panel, entering the game during it
// (which cancels it), and the failure texts by code with their retry.
#include <gtest/gtest.h>

#include "boot/launch/DownloadSplitAsset.h"
#include "boot/launch/LaunchTaskTestSupport.h"

namespace {

using namespace launch_testing;

// Runs the split-asset offer through the real launch queue and presses its buttons by hand.
// Publish comes first: it puts the files on the server and has the asset module fetch the manifest
// that lists them. The test then stores the switch, and Offer queues a single task. Results are
// read from finish (the queue's answer), ui (pop-ups, progress, kept handlers) and task (download
// id and error).
class SplitAssetTaskTest : public LaunchTaskTest {
 protected:
  // Two split files missing from storage, 1 MB together, listed by a current split manifest.
  void Publish(bool slow = false, bool serve = true) {
    files = {MakeFile("ui", "extra_a", 786432, std::vector<uint8_t>{1}),
             MakeFile("ui", "extra_b", 262144, std::vector<uint8_t>{1})};
    // Set before SplitText builds the manifest from these same files, so both describe them as not
    // yet stored.
    for (auto& f : files) f.record->status = AssetStatus::REMOTE;
    // With serve off the manifest still lists both files, so a download starts and then fails for
    // want of their bodies.
    if (serve) {
      for (const auto& f : files) Serve(f, "split", slow);
    }
    ServeManifest("split", 1, SplitText(files));
    Calls ready;
    module->DownloadSplitManifest(ready.Completed(), {});
    ASSERT_TRUE(Run([&] { return ready.Count() == 1; }));
    ASSERT_TRUE(Helper::IsSuccess(ready.Code()));
  }
  void Offer() {
    task = std::make_shared<DownloadSplitAsset>();
    Launch({task});
  }
  std::vector<File> files;
  std::shared_ptr<DownloadSplitAsset> task;
};

TEST_F(SplitAssetTaskTest, TheOfferIsMadeOnlyWhenTheStoredSwitchIsAboveZero) {
  Publish();
  for (int value : {-1, 0}) {
    // Each pass needs an empty finish and a reset queue, or the count of 1 below would include the
    // previous launch.
    finish = {};
    LaunchManager::Instance().Reset();
    engine::PlayerPrefs::SetInt(DownloadSplitAsset::kNeedCheckSplitAssetKey, value);
    Offer();
    // No frame has run since Offer, so with the switch at -1 or 0 the task ends inside Launch
    // itself.
    ASSERT_EQ(finish.Count(), 1u) << value;
    EXPECT_FALSE(finish.answers[0]);
    EXPECT_TRUE(ui->popups.empty()) << value;
  }
  finish = {};
  LaunchManager::Instance().Reset();
  engine::PlayerPrefs::SetInt(DownloadSplitAsset::kNeedCheckSplitAssetKey, 1);
  Offer();
  ASSERT_EQ(ui->Kinds(), std::vector<std::string>{"ShowDownloadSplitAsset"});
  // The two files add up to 786432 + 262144 = 1048576 bytes, offered as 1.0 MB.
  EXPECT_FLOAT_EQ(ui->Last().size, 1.0f);
  EXPECT_EQ(finish.Count(), 0u);
  // The string given to the handler names the button pressed and comes back in the trace line
  // checked below.
  ui->Last().enterGame("EnterGame_PopupView");
  ASSERT_EQ(finish.Count(), 1u);
  EXPECT_FALSE(finish.answers[0]);
  EXPECT_TRUE(m_log.Contains("[Trace] LaunchSplitAssetDownloadBtnClick EnterGame_PopupView"));
  EXPECT_EQ(module->DownloadMgr().TaskCount(), 0u) << "nothing was started";
}

TEST_F(SplitAssetTaskTest, TheBackgroundDownloadEndsTheTaskWhenItSucceeds) {
  Publish();
  engine::PlayerPrefs::SetInt(DownloadSplitAsset::kNeedCheckSplitAssetKey, 1);
  Offer();
  ui->Last().download("Download_PopupView");
  EXPECT_TRUE(ui->enterGame) << "the panel offers entering the game meanwhile";
  EXPECT_GT(task->BackgroupId, 0);
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  EXPECT_FALSE(finish.answers[0]);
  for (const auto& f : files) EXPECT_EQ(ReadAll(Stored(f)), f.body);
  EXPECT_TRUE(m_log.Contains("[Trace] SplitAssetDownloadSuccess Launch"));
  EXPECT_TRUE(m_log.Contains("[Trace] LaunchSplitAssetDownloadBtnClick Download_PopupView"));
}

TEST_F(SplitAssetTaskTest, EnteringTheGameCancelsTheBackgroundDownload) {
  Publish(/*slow=*/true);
  engine::PlayerPrefs::SetInt(DownloadSplitAsset::kNeedCheckSplitAssetKey, 1);
  Offer();
  ui->Last().download("Download_PopupView");
  const int id = task->BackgroupId;
  ASSERT_GT(id, 0);
  // Waits for progress above zero so that the cancel meets a running transfer; slow serving keeps
  // it from ending first.
  ASSERT_TRUE(Run([&] { return !ui->progresses.empty() && ui->progresses.back() > 0.0f; }));
  ASSERT_EQ(finish.Count(), 0u);
  ui->enterGame("EnterGame_Downloading");
  ASSERT_EQ(finish.Count(), 1u) << "at once";
  EXPECT_FALSE(finish.answers[0]);
  EXPECT_EQ(module->DownloadMgr().FindTask(id), nullptr);
  // The task keeps the id after the cancel, so the id alone does not show that a download is
  // running.
  EXPECT_EQ(task->BackgroupId, id);
  const size_t reported = ui->progresses.size();
  RunFor(1.0f);
  EXPECT_EQ(ui->progresses.size(), reported) << "the task hears nothing more";
  // One file may have been completed before the cancel; only both together would mean the download
  // ran to its end.
  EXPECT_FALSE(fs::exists(Stored(files[0])) && fs::exists(Stored(files[1])));
  EXPECT_EQ(finish.Count(), 1u);
  EXPECT_TRUE(m_log.Contains("[Trace] LaunchSplitAssetDownloadBtnClick EnterGame_Downloading"));
}

TEST_F(SplitAssetTaskTest, AFailedDownloadOffersEnteringOrTryingAgain) {
  Publish(/*slow=*/false, /*serve=*/false);
  engine::PlayerPrefs::SetInt(DownloadSplitAsset::kNeedCheckSplitAssetKey, 1);
  Offer();
  ui->Last().download("Download_PopupView");
  const int first = task->BackgroupId;
  ASSERT_TRUE(Run([&] { return ui->popups.size() == 2; }, 20.0));
  EXPECT_EQ(ui->Last().kind, "ShowDownloadSplitAssetError");
  // Compared through the task's own error, so the test does not fix which code a missing file
  // gives.
  EXPECT_EQ(ui->Last().contentKey, DownloadSplitAsset::ErrorContentKey(task->Error()));
  EXPECT_EQ(finish.Count(), 0u);

  // The bodies have to be on the server before the button is pressed, because the press starts the
  // new download.
  for (const auto& f : files) Serve(f);
  ui->Last().download("Download_Error");
  EXPECT_NE(task->BackgroupId, first) << "a new download";
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  EXPECT_FALSE(finish.answers[0]);
  for (const auto& f : files) EXPECT_EQ(ReadAll(Stored(f)), f.body);
}

TEST_F(SplitAssetTaskTest, TheFailureTextFollowsTheCode) {
  // Time-out and IO failure have texts of their own; a failed file check shares its text with the
  // general error.
  EXPECT_EQ(DownloadSplitAsset::ErrorContentKey(ErrorCode::TIME_OUT), "download_tips_06");
  EXPECT_EQ(DownloadSplitAsset::ErrorContentKey(ErrorCode::IO_EXCEPTION), "download_tips_05");
  EXPECT_EQ(DownloadSplitAsset::ErrorContentKey(ErrorCode::FILE_CHECK_FAILED), "download_tips_07");
  EXPECT_EQ(DownloadSplitAsset::ErrorContentKey(ErrorCode::ERROR), "download_tips_07");
}

}  // namespace
