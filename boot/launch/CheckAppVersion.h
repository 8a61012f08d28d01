// The first launch task: asks the game's web service for the version
// information and lets HotFixConfig read it; then the launch goes on, or
// stops behind the forced-update notice, or waits behind the maintenance
// notice, which runs the check again. A failed request is not shown: the
// launch goes on with the versions it has, and later launches of the process
// skip the request. Need-reload: the server's resource version is newer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/WorkBase.h"
#include "boot/launch/LaunchTaskBase.h"

namespace Lumora::GameFramework {

class CheckAppVersion : public LaunchTaskBase {
 public:
  using VersionWorkFactory = std::function<std::shared_ptr<WorkBase>(
      const std::string& url, const std::string& cdnUrl, const std::string& fallbackUrl, int timeout)>;
  // Makes the version-information work; null makes HttpGetAppVersion (tests
  // set it to see what the request was given).
  static inline VersionWorkFactory CreateVersionWork;

  // The request's time-out for an attempt: 10 s, 3 s more per retry.
  static int TimeOutFor(int retryTime) { return 10 + 3 * retryTime; }

  std::string TaskTitle() const override { return "lang_updatever"; }
  void Action() override;

 protected:
  void OnChildWorkProgress(float progress) override;
  void OnChildWorkDone(ErrorCode code, const std::string& msg, const std::any& data) override;
  void OnWorkDone() override;

 private:
  // Steps 2 to 6 of reading the reply; may throw.
  void HandleReply();

  std::optional<std::vector<uint8_t>> m_data;
};

}  // namespace Lumora::GameFramework
