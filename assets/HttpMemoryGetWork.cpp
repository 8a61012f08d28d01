#include "assets/HttpMemoryGetWork.h"

#include <vector>

#include "assets/CDNConfig.h"
#include "assets/DownloadWorkBase.h"
#include "core/Debuger.h"
#include "engine/HttpClient.h"
#include "engine/Url.h"

namespace Lumora::GameFramework {

HttpMemoryGetWork::HttpMemoryGetWork(CallbackDefine::GetUrlHandler onGetUrl, std::string name)
    : m_onGetUrl(std::move(onGetUrl)), m_name(std::move(name)) {}

void HttpMemoryGetWork::Run() {
  WorkBase::Run();
  StartRequest();
}

void HttpMemoryGetWork::StartRequest() {
  m_url = (m_onGetUrl ? m_onGetUrl(m_retry) : std::string()) + engine::PercentEncodePath(m_name);
  // An earlier request is dropped: its abort reports into no attempt.
  m_request = engine::HttpRequest::Get(m_url);
  m_request->SetMaxBufferedBytes(DownloadWorkBase::ContentStreamMaxBuffered);
  // The handler reaches this work directly; the request owner clears it.
  m_request->SetOnFinished(
      [this](engine::HttpRequest& r, const engine::HttpResponse* response) { OnRequestFinished(r, response); });
  m_request->Send();
}

void HttpMemoryGetWork::Dispose() {
  m_request.Release();  // let go unaborted; nothing more is reported
  WorkBase::Dispose();
}

void HttpMemoryGetWork::OnRequestFinished(engine::HttpRequest& request, const engine::HttpResponse* response) {
  const DownloadWorkBase::HttpResult result = DownloadWorkBase::ResultOf(request, response);
  if (result.code == GameFramework::ErrorCode::SUCCESS) {
    OnCompleted(result.code, "", std::vector<uint8_t>(response->data));
  } else {
    OnCompleted(result.code, result.message, {});
  }
}

void HttpMemoryGetWork::OnCompleted(GameFramework::ErrorCode code, const std::string& msg, const std::any& data) {
  if (static_cast<int>(code) < 100) {
    WorkBase::OnCompleted(code, msg, data);
    return;
  }
  Debuger::LogErrorFormat("请求失败,code:{0} error:{1} retry:{2}", ErrorCodeName(code), msg, m_retry);
  ++m_retry;
  if (m_retry < CDNConfig::CDNUrlsCount && m_retry < DownloadWorkBase::MaxAttempts) {
    StartRequest();
    return;
  }
  WorkBase::OnCompleted(code, msg, data);
}

}  // namespace Lumora::GameFramework
