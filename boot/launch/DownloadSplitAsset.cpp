/*
 * Action either finishes at once or shows an offer with two buttons, enter the game or download.
 * StartDownloadBackground puts up the enter-game button, starts the download and keeps its id in
 * BackgroupId, which CleanTask uses to stop it. Success finishes the task, while failure shows the
 * same two choices again, so the player can retry or go on.
 */
#include "boot/launch/DownloadSplitAsset.h"

#include <cmath>

#include "assets/AssetModule.h"
#include "boot/launch/LaunchUI.h"
#include "core/ConfigData.h"
#include "core/Helper.h"
#include "engine/PlayerPrefs.h"
#include "platform/sdk/SDKTraceDataHelper.h"

namespace Lumora::GameFramework {

void DownloadSplitAsset::Action() {
  SDKTraceDataHelper::TraceData_Launch("DownloadSplitAsset");
  LaunchTaskBase::Action();
  const ConfigData& config = ConfigData::Instance();
  AssetModule* assets = AssetModule::Instance();
  float size = 0.0f;
  // The tests run left to right, so assets is known to be non-null before its call, and the size
  // query is made only when the rest hold. It fills size, which the pop-up then shows.
  if (engine::PlayerPrefs::GetInt(kNeedCheckSplitAssetKey, 0) > 0 && config.EnableAssetSplit &&
      config.AssetBundleMode && assets && assets->IsNeedBackgroundDownloadNew(size)) {
    UI().ShowDownloadSplitAsset(RoundSize(size), Life().Guard([this](const std::string& btn) { EnterGame(btn); }),
                                Life().Guard([this](const std::string& btn) { StartDownloadBackground(btn); }));
    return;
  }
  Done(false);
}

void DownloadSplitAsset::StartDownloadBackground(const std::string& btnName) {
  SDKTraceDataHelper::TraceData_LaunchSplitAssetDownloadBtnClick(btnName);
  // Shown before the download starts, so the player can leave while it runs.
  UI().ShowEnterGame(Life().Guard([this](const std::string& btn) { EnterGame(btn); }));
  AssetModule* assets = AssetModule::Instance();
  if (!assets) {
    Done(false);
    return;
  }
  BackgroupId = assets->DownloadBackgroundNew(
      Life().Guard([this](int id, float progress, float total, const std::any& param) {
        OnBackgroundDownloadProgress(id, progress, total, param);
      }),
      Life().Guard([this](int id, ErrorCode code, const std::string& msg, const std::any& data, const std::any& param) {
        OnBackgroundDownloadCompleted(id, code, msg, data, param);
      }),
      {});
}

void DownloadSplitAsset::OnBackgroundDownloadProgress(int, float progress, float totalSize, const std::any&) {
  if (std::isnan(progress) || std::isnan(totalSize)) return;
  // 200 MB at progress 0.5 gives the text 100 and 200.
  UI().SetTaskTitleText(
      FormatSizes("download_tips_04", {static_cast<double>(totalSize) * progress, static_cast<double>(totalSize)}));
  Progress(progress);
}

std::string DownloadSplitAsset::ErrorContentKey(ErrorCode code) {
  switch (code) {
    case ErrorCode::TIME_OUT:
      return "download_tips_06";
    case ErrorCode::IO_EXCEPTION:
      return "download_tips_05";
    // A code without a text of its own shares this key.
    default:
      return "download_tips_07";
  }
}

void DownloadSplitAsset::OnBackgroundDownloadCompleted(int, ErrorCode code, const std::string& msg,
                                                       const std::any&, const std::any&) {
  if (Helper::IsSuccess(code)) {
    if (AssetModule* assets = AssetModule::Instance()) assets->ClearObsolete();
    SDKTraceDataHelper::TraceData_SplitAssetDownloadSuccess("Launch");
    CleanTask();
    Done(false);
    return;
  }
  Fail(code, msg);
  // Choosing the download again goes through StartDownloadBackground, where the new task's id
  // replaces the failed one.
  UI().ShowDownloadSplitAssetError(ErrorContentKey(code),
                                   Life().Guard([this](const std::string& btn) { EnterGame(btn); }),
                                   Life().Guard([this](const std::string& btn) { StartDownloadBackground(btn); }));
}

void DownloadSplitAsset::EnterGame(const std::string& btnName) {
  SDKTraceDataHelper::TraceData_LaunchSplitAssetDownloadBtnClick(btnName);
  CleanTask();
  Done(false);
}

void DownloadSplitAsset::CleanTask() {
  // Still 0 when the player enters the game straight from the first offer: there is nothing to
  // cancel.
  if (BackgroupId == 0) return;
  if (AssetModule* assets = AssetModule::Instance()) {
    // The callbacks go first, so that a cancelled download cannot report back here as a failure
    // and raise the error pop-up for a player who is entering the game.
    assets->ClearTaskCallback(BackgroupId);
    assets->CancelTask(BackgroupId);
  }
}

}  // namespace Lumora::GameFramework
