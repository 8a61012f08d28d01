#include "engine/WebRequest.h"

namespace engine {

namespace {
const std::vector<uint8_t> kNoData;
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(url)));
}

void WebForm::AddField(std::string name, std::string value) {
  m_parts.push_back(HttpFormPart{std::move(name), std::move(value), {}, {}});
}

void WebForm::AddBinaryData(std::string name, std::span<const uint8_t> data, std::string fileName,
                            std::string contentType) {
  m_parts.push_back(
      HttpFormPart{std::move(name), std::string(data.begin(), data.end()), std::move(fileName), std::move(contentType)});
}

std::unique_ptr<WebRequest> WebRequest::PostForm(std::string url, WebForm form) {
  std::unique_ptr<WebRequest> request(new WebRequest(std::move(url)));
  request->m_isForm = true;
  request->m_form = std::move(form);
  return request;
}

WebRequest::~WebRequest() { Dispose(); }

void WebRequest::SendWebRequest() {
  if (m_request) return;
  if (m_isForm) {
    // A file part may be large: the parts move to the client's request.
    m_request = HttpRequest::PostForm(m_url, std::move(m_form.m_parts));
    m_form.m_parts.clear();
  } else {
    m_request = HttpRequest::Get(m_url);
  }
  m_request->SetUseHostSettings(false);
  m_request->SetTimeout(static_cast<float>(m_timeout));
  if (m_onCompleted) {
    // Disposing clears this callback, so `this` is alive whenever it runs.
    m_request->SetOnFinished([this](HttpRequest&, const HttpResponse*) {
      CompletedHandler handler = std::move(m_onCompleted);
      handler(*this);
    });
  }
  m_request->Send();
}

bool WebRequest::IsDone() const { return m_request && m_request->IsDone(); }

float WebRequest::DownloadProgress() const {
  if (!m_request) return 0.0f;
  if (m_request->IsDone()) return 1.0f;
  if (m_request->Expected() <= 0) return 0.0f;
  return static_cast<float>(m_request->Received()) / static_cast<float>(m_request->Expected());
}

std::string WebRequest::Error() const {
  if (!m_request || !m_request->IsDone()) return {};
  switch (m_request->State()) {
    case HttpRequestState::Finished: return {};
    case HttpRequestState::Aborted: return "Request aborted";
    case HttpRequestState::TimedOut:
    case HttpRequestState::ConnectionTimedOut: return "Request timeout";
    default: break;
  }
  switch (m_request->Failure()) {
    case HttpFailure::CannotResolveHost: return "Cannot resolve destination host";
    case HttpFailure::CannotConnect: return "Cannot connect to destination host";
    case HttpFailure::NoNetwork: return "No Internet Connection";
    case HttpFailure::Tls: return "Unable to complete SSL connection";
    case HttpFailure::ReceiveFailed: return "Failed to receive data";
    case HttpFailure::NoData: return "Received no data in response";
    case HttpFailure::FileUnreadable: return "Cannot read file";
    default: return "Unknown Error";
  }
}

long WebRequest::ResponseCode() const {
  const HttpResponse* response = m_request ? m_request->Response() : nullptr;
  return response ? response->statusCode : 0;
}

const std::vector<uint8_t>& WebRequest::Data() const {
  const HttpResponse* response = m_request ? m_request->Response() : nullptr;
  return response ? response->data : kNoData;
}

std::string WebRequest::Text() const {
  const auto& data = Data();
  return {data.begin(), data.end()};
}

void WebRequest::Abort() {
  if (m_request && !m_request->IsDone()) m_request->Abort();
}

void WebRequest::Dispose() { m_request.Reset(); }

}  // namespace engine
