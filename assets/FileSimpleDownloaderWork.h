// The download of a small file (a manifest or a signature): the whole body is
// held by the HTTP client and written when the request has finished, through
// a temporary file renamed over the save path, so the path holds the old
// file or the whole new one. A body larger than ContentStreamMaxBuffered
// fails the attempt. Failures walk the content-network list. Main thread.
#pragma once

#include <string>

#include "assets/DownloadWorkBase.h"

namespace Lumora::GameFramework {

class FileSimpleDownloaderWork : public DownloadWorkBase {
 public:
  FileSimpleDownloaderWork(std::string groupName, std::string subPath, CallbackDefine::GetUrlHandler onGetUrl);

  void Run() override;

 protected:
  void OnRequestFinished(engine::HttpRequest& request, const engine::HttpResponse* response) override;
};

}  // namespace Lumora::GameFramework
