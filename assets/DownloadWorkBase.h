// The base of file downloads: forms the address of an attempt (a content-
// network base from onGetUrl, the group, the relative path) and the save path
// below persistent storage, holds the attempt's request (dropping it stops
// everything it would report), stops and restarts it, reports its progress,
// and on failure runs the download again against the next place of the
// content-network list. Also holds the settings every download shares and
// the wording of the HTTP client's final states. Main thread.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "assets/WorkBase.h"
#include "core/CallbackDefine.h"
#include "core/ErrorCode.h"
#include "engine/RequestOwner.h"

namespace engine {
class HttpRequest;
struct HttpResponse;
}  // namespace engine

namespace Lumora::GameFramework {

class DownloadWorkBase : public WorkBase {
 public:
  // Shared by every download; the tuning settings replace them at launch.
  // A download reads them when an attempt runs (EnableFileCheck when it is
  // constructed).
  static inline int ContentStreamMaxBuffered = 2097152;  // bytes of a streamed body the client may hold
  static inline float TimeOut = 60.0f;                   // seconds without data before a streaming attempt gives up
  static inline bool EnableFileCheck = true;
  static inline bool EnableContinueTransferring = true;  // resume from the temporary file
  static inline bool ForceHttpAll = false;               // the plain-HTTP rule for every group, not only "split"
  static inline int ForceHttpTime = 2;                   // first attempts the plain-HTTP rule covers
  // Most attempts one file makes over the whole content-network list (a
  // restart is no new attempt); after them the last failure is reported.
  static inline int MaxAttempts = 16;
  // The values above, as a new process has them.
  static void ResetSettings() {
    ContentStreamMaxBuffered = 2097152;
    TimeOut = 60.0f;
    EnableFileCheck = true;
    EnableContinueTransferring = true;
    ForceHttpAll = false;
    ForceHttpTime = 2;
    MaxAttempts = 16;
  }

  // The path's backslashes become "/".
  DownloadWorkBase(std::string groupName, std::string subPath, CallbackDefine::GetUrlHandler onGetUrl);
  ~DownloadWorkBase() override = default;

  // Failures are retried over the content-network list.
  virtual bool EnableRetry() const { return true; }
  virtual int64_t TotalLength() const { return m_totalLength; }
  virtual void SetTotalLength(int64_t length) { m_totalLength = length; }
  // PersistentDataPath + "/" + the relative path.
  virtual std::string GetSavePath() const;
  // The address for the current attempt number, kept as the current address:
  // the base as onGetUrl gives it, then the group and the relative path
  // percent-encoded segment by segment (engine/Url.h).
  virtual std::string GetRetryURL();
  // Progress 0, not finished, SUCCESS, no message or data, no restart pending.
  virtual void Clear();
  // A new attempt at the same place of the list: at once when no request
  // was sent yet; otherwise the request in flight is aborted with a restart
  // pending, and its ABORTED completion runs the attempt.
  virtual void Restart();

  void Run() override;
  // Clears a pending restart and aborts the request in flight (its ABORTED
  // completion follows); with nothing in flight or checking the work just ends.
  void Stop() override;
  // The retry rule: an abort with a restart pending runs again at the same
  // place; a success moves the network that worked to the front
  // (CDNConfig::SetCDNUrl); any other failure but an abort is logged with the
  // address it failed at and runs again at the next place while places and
  // attempts (MaxAttempts) are left, and is reported after the last one. A
  // stop's abort is reported, not retried.
  void OnCompleted(GameFramework::ErrorCode code, const std::string& msg, const std::any& data) override;

  const std::string& Path() const { return m_subPath; }
  // Bytes the attempt kept from earlier ones (what a resumed download kept);
  // 0 once a server that ignored the range started the file again.
  int64_t StartPosition() const { return m_startPos; }
  const std::string& GroupName() const { return m_groupName; }
  const std::string& Url() const { return m_url; }
  int RetryCount() const { return m_retryCount; }
  // More than TimeOut seconds of real time since the attempt was sent or data last arrived.
  bool IsReceiveTimeout() const;
  void MarkReceiveTime();

  // The code and message of an ended HTTP request; SUCCESS for a finished
  // answer with a 2xx status.
  struct HttpResult {
    GameFramework::ErrorCode code = GameFramework::ErrorCode::SUCCESS;
    std::string message;
  };
  static HttpResult ResultOf(const engine::HttpRequest& request, const engine::HttpResponse* response);

  // Writes the bytes to path + ".temp" and renames that over path, so the
  // path holds the old file or the whole new one, never a part. Creates the
  // folder. Throws std::system_error (or std::filesystem::filesystem_error).
  static void WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes);

 protected:
  // Holds the attempt's request (an earlier one is dropped), hands its
  // progress to OnDownloadProgress and its end to OnRequestFinished, and
  // sends it.
  void SendRequest(std::shared_ptr<engine::HttpRequest> request);
  // Progress of the bytes from the start position on: (start + received) /
  // (start + expected), nothing while the length is unknown.
  virtual void OnDownloadProgress(int64_t received, int64_t expected);
  virtual void OnRequestFinished(engine::HttpRequest& request, const engine::HttpResponse* response) = 0;
  // A finished transfer is still being checked: a stop waits for the check.
  virtual bool IsChecking() const { return false; }

  engine::RequestOwner<engine::HttpRequest> m_request;
  std::string m_groupName;
  std::string m_subPath;
  CallbackDefine::GetUrlHandler m_onGetUrl;
  int m_retryCount = 0;
  std::string m_url;
  float m_lastReceiveTime = 0.0f;
  bool m_restart = false;
  int64_t m_totalLength = 0;
  int64_t m_startPos = 0;
};

}  // namespace Lumora::GameFramework
