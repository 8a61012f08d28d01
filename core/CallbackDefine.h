// The callback types through which loads, works and downloads report back.
// Each may be empty; "param" is the caller's own value, handed back unchanged.
// std::any is the project's one dynamic value type for such opaque objects.
#pragma once

#include <any>
#include <functional>
#include <string>

#include "core/ErrorCode.h"

namespace Lumora::GameFramework {

struct CallbackDefine {
  // result: the loaded asset, bundle or instance; empty on failure.
  using LoadHandler = std::function<void(const std::any& result, const std::any& param)>;
  using SimpleCompleteHandler = std::function<void()>;
  using ProgressHandler = std::function<void(float progress)>;
  using CompletedHandler = std::function<void(ErrorCode code, const std::string& msg, const std::any& data)>;
  // progress of the bytes missing when the task started (0..1); totalSize that missing size in MB.
  using DownloadTaskProgressHandler =
      std::function<void(int taskId, float progress, float totalSize, const std::any& param)>;
  using DownloadTaskCompletedHandler = std::function<void(int taskId, ErrorCode code, const std::string& msg,
                                                          const std::any& data, const std::any& param)>;
  // retry: earlier failed attempts (0 for the first); returns the base address to use.
  using GetUrlHandler = std::function<std::string(int retry)>;
  using AnimatorEventHandler = std::function<void(const std::string& animName)>;
  using AnimatorStartHandler = std::function<void(const std::string& animName, float ratio)>;
  using SimpleCallbackHandler = std::function<void(const std::any& param)>;
};

}  // namespace Lumora::GameFramework
