// The version-information fetch: asks the configured web base, then the
// content-network documents that name the web base to use (plain or Base64
// text), then the fallback base. Only status 200 succeeds. Polls the
// engine's simple web request every frame. The walk over the content
// networks ends after MaxCDNTries documents, then takes the fallback.
// Completes with SUCCESS and the reply's body (std::vector<uint8_t>).
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets/WorkBase.h"
#include "engine/WebRequest.h"

namespace Lumora::GameFramework {

class HttpGetAppVersion : public WorkBase {
 public:
  // Content-network documents asked before the fallback is taken. Every
  // document may name a base that fails again, so without a bound a set of
  // networks that keep answering would never let the walk end.
  static constexpr int MaxCDNTries = 5;

  HttpGetAppVersion(std::string url, std::string cdnUrl, std::string fallbackUrl, int timeout);
  ~HttpGetAppVersion() override;

  void Run() override;
  void Update() override;
  void Dispose() override;

  // The web base a content-network answer names: its trimmed text when that
  // begins with "http://" or "https://", else the same test on the text's
  // Base64 decoding; none otherwise.
  static std::optional<std::string> WebBaseFromAnswer(std::span<const uint8_t> body);

  // The address of the request in flight (empty before Run).
  const std::string& CurrentUrl() const { return m_curUrl; }
  int TryCount() const { return m_tryCount; }
  bool IsUsingFallbackUrl() const { return m_isUsingFallbackUrl; }

 private:
  void SendReq(const std::string& address);
  void ReleaseRequest();
  void OnReqDone(const std::string& address, GameFramework::ErrorCode code, const std::string& message,
                 std::vector<uint8_t> body);
  void SendNextCDN();
  void SendFallbackWebUrl();

  std::string m_strUrl;
  std::string m_strCDNUrl;
  std::string m_strFallbackUrl;
  std::string m_curUrl;
  std::unique_ptr<engine::WebRequest> m_request;
  int m_tryCount = 0;
  bool m_isUsingFallbackUrl = false;
  int m_timeOut = 10;
};

}  // namespace Lumora::GameFramework
