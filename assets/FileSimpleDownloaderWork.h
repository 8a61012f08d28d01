// The download of a small file (a manifest or a signature): the whole body is
// held by the HTTP client and written when the request has finished, through
// a temporary file renamed over the save path, so the path holds the old
// file or the whole new one. Failures walk the content-network list.
// Main thread.
#pragma once

#include <memory>
#include <string>

#include "assets/DownloadWorkBase.h"

namespace engine {
class HttpRequest;
struct HttpResponse;
}  // namespace engine

namespace Lumora::GameFramework {

class FileSimpleDownloaderWork : public DownloadWorkBase {
 public:
  FileSimpleDownloaderWork(std::string groupName, std::string subPath, CallbackDefine::GetUrlHandler onGetUrl);
  ~FileSimpleDownloaderWork() override;

  void Run() override;
  // Clears a pending restart and aborts the request in flight (ABORTED
  // follows); with nothing in flight the work just ends.
  void Stop() override;
  // The whole download again at the same place of the list.
  void Restart() override;

 private:
  void OnDownloadProgress(int64_t received, int64_t expected);
  void OnRequestFinished(engine::HttpRequest& request, const engine::HttpResponse* response);
  void DropRequest();
  bool RequestInFlight() const;

  std::shared_ptr<engine::HttpRequest> m_request;
};

}  // namespace Lumora::GameFramework
