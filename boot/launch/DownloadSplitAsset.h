// The last launch task: offers the download of the split assets the launch
// wants (only when the stored preference "NEED_CHECK_SPLIT_ASSET" is above
// 0), downloads them in the background behind the launch panel and lets the
// player enter the game at any time, which cancels the download. Never asks
// for a reload.
#pragma once

#include <any>
#include <string>

#include "boot/launch/LaunchTaskBase.h"

namespace Lumora::GameFramework {

class DownloadSplitAsset : public LaunchTaskBase {
 public:
  static constexpr const char* kNeedCheckSplitAssetKey = "NEED_CHECK_SPLIT_ASSET";

  std::string TaskTitle() const override { return "lang_updating"; }
  void Action() override;

  void EnterGame(const std::string& btnName);
  void StartDownloadBackground(const std::string& btnName);
  // Stops the background download; this task hears nothing more from it.
  void CleanTask();
  void OnBackgroundDownloadProgress(int taskId, float progress, float totalSize, const std::any& param);
  void OnBackgroundDownloadCompleted(int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                                     const std::any& param);

  // The failure text's key for a download's code.
  static std::string ErrorContentKey(ErrorCode code);

  // The background download's task id; 0 until one was started.
  int BackgroupId = 0;
};

}  // namespace Lumora::GameFramework
