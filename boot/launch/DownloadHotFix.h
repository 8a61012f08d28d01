// The fourth launch task: downloads the hot update (with hot fix off, only
// refreshes the split manifest) and records the server's resource version
// as the local one. Need-reload: the download ended with SUCCESS. A download
// that fetched files ends with its full size in the title.
#pragma once

#include <any>
#include <string>

#include "boot/launch/LaunchTaskBase.h"

namespace Lumora::GameFramework {

class DownloadHotFix : public LaunchTaskBase {
 public:
  std::string TaskTitle() const override { return "lang_updating"; }
  void Action() override;

  void OnPatchDownloadProgress(int taskId, float progress, float totalSize, const std::any& param);
  void OnPatchDownloadCompleted(int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                                const std::any& param);

 private:
  float m_totalSize = 0.0f;  // MB missing at the start of the run's file download; 0 while none
};

}  // namespace Lumora::GameFramework
