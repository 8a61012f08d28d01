// The second launch task: the full check of the stored asset files, once per
// process, or else the deletion of the files earlier runs found corrupt.
// Need-reload: the check deleted damaged files.
#pragma once

#include <any>
#include <string>

#include "boot/launch/LaunchTaskBase.h"

namespace Lumora::GameFramework {

class CheckAssets : public LaunchTaskBase {
 public:
  std::string TaskTitle() const override { return "lang_repairing"; }
  void Action() override;

  void OnCheckProgress(float progress);
  void OnCheckCompleted(ErrorCode code, const std::string& msg, const std::any& data);
};

}  // namespace Lumora::GameFramework
