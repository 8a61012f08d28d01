// The third launch task: how much of the hot update is still to download
// (the patch manifest is fetched first when it is not stored). A large
// download on a mobile network asks the player first; PC editions and Wi-Fi
// never ask. Need-reload: at least one byte is to be downloaded.
#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "boot/launch/LaunchTaskBase.h"

namespace Lumora::GameFramework {

class CheckHotFix : public LaunchTaskBase {
 public:
  std::string TaskTitle() const override { return "lang_updatever"; }
  void Action() override;

  void OnPatchDownloadProgress(int taskId, float progress, float totalSize, const std::any& param);
  void OnPatchDownloadCompleted(int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                                const std::any& param);

  // Whether a download of that many MB asks the player first.
  static bool NeedsTip(float sizeMB);
};

}  // namespace Lumora::GameFramework
