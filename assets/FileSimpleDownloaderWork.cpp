#include "assets/FileSimpleDownloaderWork.h"

#include <system_error>

#include "engine/HttpClient.h"

namespace Lumora::GameFramework {

FileSimpleDownloaderWork::FileSimpleDownloaderWork(std::string groupName, std::string subPath,
                                                   CallbackDefine::GetUrlHandler onGetUrl)
    : DownloadWorkBase(std::move(groupName), std::move(subPath), std::move(onGetUrl)) {}

void FileSimpleDownloaderWork::Run() {
  DownloadWorkBase::Run();
  auto request = engine::HttpRequest::Get(GetRetryURL());
  // The body is held whole: no more of it than a download may hold.
  request->SetMaxBufferedBytes(ContentStreamMaxBuffered);
  SendRequest(std::move(request));
}

void FileSimpleDownloaderWork::OnRequestFinished(engine::HttpRequest& request, const engine::HttpResponse* response) {
  const HttpResult result = ResultOf(request, response);
  if (result.code != GameFramework::ErrorCode::SUCCESS) {
    OnCompleted(result.code, result.message, {});
    return;
  }
  GameFramework::ErrorCode code = GameFramework::ErrorCode::SUCCESS;
  std::string error;
  try {
    WriteFileReplacing(GetSavePath(), response->data);
  } catch (const std::system_error& e) {
    code = GameFramework::ErrorCode::IO_EXCEPTION;
    error = e.what();
  } catch (const std::exception& e) {
    code = GameFramework::ErrorCode::EXCEPTION;
    error = e.what();
  }
  OnCompleted(code, error, {});
}

}  // namespace Lumora::GameFramework
