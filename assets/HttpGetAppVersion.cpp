#include "assets/HttpGetAppVersion.h"

#include "assets/config/HotFixConfig.h"
#include "core/Debuger.h"
#include "engine/Base64.h"
#include "engine/StringFormat.h"

namespace Lumora::GameFramework {

namespace {

std::string_view Trim(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

bool IsWebAddress(std::string_view text) { return text.starts_with("http://") || text.starts_with("https://"); }

}  // namespace

HttpGetAppVersion::HttpGetAppVersion(std::string url, std::string cdnUrl, std::string fallbackUrl, int timeout)
    : m_strUrl(std::move(url)),
      m_strCDNUrl(std::move(cdnUrl)),
      m_strFallbackUrl(std::move(fallbackUrl)),
      m_timeOut(timeout) {}

HttpGetAppVersion::~HttpGetAppVersion() { ReleaseRequest(); }

std::optional<std::string> HttpGetAppVersion::WebBaseFromAnswer(std::span<const uint8_t> body) {
  const std::string text(body.begin(), body.end());
  const std::string_view trimmed = Trim(text);
  if (IsWebAddress(trimmed)) return std::string(trimmed);
  if (const auto decoded = engine::Base64Decode(trimmed)) {
    const std::string inner(decoded->begin(), decoded->end());
    const std::string_view base = Trim(inner);
    if (IsWebAddress(base)) return std::string(base);
  }
  return std::nullopt;
}

void HttpGetAppVersion::Run() {
  WorkBase::Run();
  m_tryCount = 0;
  m_isUsingFallbackUrl = false;
  SendReq(m_strUrl);
}

void HttpGetAppVersion::ReleaseRequest() {
  if (!m_request) return;
  m_request->Dispose();  // aborts a request still in flight
  m_request.reset();
}

void HttpGetAppVersion::SendReq(const std::string& address) {
  ReleaseRequest();
  m_curUrl = address;
  m_request = engine::WebRequest::Get(address);
  m_request->SetTimeout(m_timeOut);
  m_request->SendWebRequest();
}

void HttpGetAppVersion::Update() {
  if (!m_request || IsFinish) return;
  if (!m_request->IsDone()) {
    OnProgress(m_request->DownloadProgress());
    return;
  }
  GameFramework::ErrorCode code = GameFramework::ErrorCode::ERROR;
  std::string message;
  std::vector<uint8_t> body;
  // An answer with any status is read here; the request's own text covers the rest.
  if (m_request->Result() != engine::WebRequestResult::ConnectionError) {
    const long status = m_request->ResponseCode();
    Debuger::Log("HTTP GET状态码：" + std::to_string(status));
    if (status == 200) {
      code = GameFramework::ErrorCode::SUCCESS;
      body = m_request->Data();
    } else {
      message = engine::StringFormat("ResponseCode Failed: {0}", status);
    }
  } else {
    message = m_request->Error();
  }
  const std::string address = m_curUrl;
  OnReqDone(address, code, message, std::move(body));
}

void HttpGetAppVersion::OnReqDone(const std::string& address, GameFramework::ErrorCode code,
                                  const std::string& message, std::vector<uint8_t> body) {
  const bool success = code == GameFramework::ErrorCode::SUCCESS;
  if (address != m_strUrl) {
    // A content-network answer.
    if (!success) {
      Debuger::LogError(
          engine::StringFormat("HttpGetAppVersion:CDN request failed, url:{0}, error:{1}", address, message));
      SendFallbackWebUrl();
    } else if (auto base = WebBaseFromAnswer(body)) {
      HotFixConfig::State().WebUrl = *base;
      m_strUrl = HotFixConfig::GetAppConfigUrl(*base);
      SendReq(m_strUrl);
    } else {
      SendNextCDN();
    }
    return;
  }
  if (success) {
    OnCompleted(code, message, std::any(std::move(body)));
    return;
  }
  Debuger::LogError(engine::StringFormat("HttpGetAppVersion:Web request failed, url:{0}, error:{1}", address, message));
  if (m_isUsingFallbackUrl) {
    OnCompleted(code, message, body.empty() ? std::any() : std::any(std::move(body)));
  } else {
    SendNextCDN();
  }
}

void HttpGetAppVersion::SendNextCDN() {
  if (m_tryCount >= MaxCDNTries) {
    Debuger::LogError(engine::StringFormat("HttpGetAppVersion:CDN attempts exhausted ({0}), url:{1}", m_tryCount,
                                           m_strCDNUrl));
    SendFallbackWebUrl();
    return;
  }
  ++m_tryCount;
  std::string address = m_strCDNUrl;
  const std::string count = std::to_string(m_tryCount);
  for (size_t at = address.find("{0}"); at != std::string::npos; at = address.find("{0}", at + count.size())) {
    address.replace(at, 3, count);
  }
  SendReq(address);
}

void HttpGetAppVersion::SendFallbackWebUrl() {
  if (!IsWebAddress(m_strFallbackUrl)) {
    OnCompleted(GameFramework::ErrorCode::ERROR, "Invalid fallback WebUrl", std::any());
    return;
  }
  m_isUsingFallbackUrl = true;
  HotFixConfig::State().WebUrl = m_strFallbackUrl;
  m_strUrl = HotFixConfig::GetAppConfigUrl(m_strFallbackUrl);
  Debuger::LogError(engine::StringFormat("HttpGetAppVersion:Fallback WebUrl:{0}", m_strFallbackUrl));
  SendReq(m_strUrl);
}

void HttpGetAppVersion::Dispose() {
  ReleaseRequest();
  WorkBase::Dispose();
}

}  // namespace Lumora::GameFramework
