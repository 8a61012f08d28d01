#include "assets/FileSimpleDownloaderWork.h"

#include <system_error>

#include "engine/HttpClient.h"

namespace Lumora::GameFramework {

FileSimpleDownloaderWork::FileSimpleDownloaderWork(std::string groupName, std::string subPath,
                                                   CallbackDefine::GetUrlHandler onGetUrl)
    : DownloadWorkBase(std::move(groupName), std::move(subPath), std::move(onGetUrl)) {}

FileSimpleDownloaderWork::~FileSimpleDownloaderWork() { DropRequest(); }

bool FileSimpleDownloaderWork::RequestInFlight() const { return m_request && !m_request->IsDone(); }

void FileSimpleDownloaderWork::DropRequest() {
  if (!m_request) return;
  m_request->ClearCallbacks();
  if (!m_request->IsDone()) m_request->Abort();
  m_request.reset();
}

void FileSimpleDownloaderWork::Run() {
  DownloadWorkBase::Run();
  DropRequest();
  m_request = engine::HttpRequest::Get(GetRetryURL());
  // Handlers reach this work directly; DropRequest and the destructor clear them.
  m_request->SetOnProgress(
      [this](engine::HttpRequest&, int64_t received, int64_t expected) { OnDownloadProgress(received, expected); });
  m_request->SetOnFinished(
      [this](engine::HttpRequest& r, const engine::HttpResponse* response) { OnRequestFinished(r, response); });
  m_request->Send();
}

void FileSimpleDownloaderWork::Stop() {
  m_restart = false;
  if (RequestInFlight()) {
    m_request->Abort();
  } else {
    DownloadWorkBase::Stop();
  }
}

void FileSimpleDownloaderWork::Restart() {
  if (!m_request) {
    Run();
    return;
  }
  if (RequestInFlight()) {
    m_restart = true;
    m_request->Abort();
  }
}

void FileSimpleDownloaderWork::OnDownloadProgress(int64_t received, int64_t expected) {
  if (expected > 0) OnProgress(static_cast<float>(static_cast<double>(received) / static_cast<double>(expected)));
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
