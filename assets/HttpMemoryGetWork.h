// A GET whose answer stays in memory (the manifest refresh): the address is
// the base onGetUrl gives for the attempt followed by the name, percent-
// encoded segment by segment; a body larger than
// DownloadWorkBase::ContentStreamMaxBuffered fails it. A failure is logged
// and tried at the next place of the content-network list; after the last
// place, or after DownloadWorkBase::MaxAttempts attempts, it is reported. A success
// completes with the body (std::vector<uint8_t>) and does not move the
// network to the front.
// Main thread.
#pragma once

#include <string>

#include "assets/WorkBase.h"
#include "core/CallbackDefine.h"
#include "engine/RequestOwner.h"

namespace engine {
class HttpRequest;
struct HttpResponse;
}  // namespace engine

namespace Lumora::GameFramework {

class HttpMemoryGetWork : public WorkBase {
 public:
  HttpMemoryGetWork(CallbackDefine::GetUrlHandler onGetUrl, std::string name);

  void Run() override;
  // Drops the request without aborting it; nothing more is reported.
  void Dispose() override;
  void OnCompleted(GameFramework::ErrorCode code, const std::string& msg, const std::any& data) override;

  // Sends the request for the current attempt, dropping one still held.
  void StartRequest();

  int Retry() const { return m_retry; }
  const std::string& Url() const { return m_url; }

 private:
  void OnRequestFinished(engine::HttpRequest& request, const engine::HttpResponse* response);

  CallbackDefine::GetUrlHandler m_onGetUrl;
  std::string m_name;
  std::string m_url;
  engine::RequestOwner<engine::HttpRequest> m_request;
  int m_retry = 0;
};

}  // namespace Lumora::GameFramework
