// The engine's simple web request: one GET, polled every frame, with one
// time-out for the whole request; also reads "file:///" addresses (answered
// with status 200). Runs on the HTTP client's thread and queue, but the host
// settings of the HTTP client (connect time-out, HTTP/2) do not apply to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpRequest;

class WebRequest {
 public:
  static std::unique_ptr<WebRequest> Get(std::string url);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Seconds for the whole request, before sending; 0 for no limit.
  void SetTimeout(int seconds) { m_timeout = seconds; }
  int Timeout() const { return m_timeout; }
  void SendWebRequest();

  bool IsDone() const;
  // 0 to 1; 0 while the length is unknown, 1 once done.
  float DownloadProgress() const;
  // Empty when an answer arrived, whatever its status; otherwise what failed:
  // "Request timeout", "Cannot resolve destination host", "Cannot connect to
  // destination host", "No Internet Connection", "Request aborted", ...
  std::string Error() const;
  // The answer's status; 0 without an answer.
  long ResponseCode() const;
  const std::vector<uint8_t>& Data() const;
  std::string Text() const;
  const std::string& Url() const { return m_url; }

  // Ends the request; it is done, with "Request aborted", once the abort has
  // been dispatched.
  void Abort();
  // Aborts when not done and drops the request.
  void Dispose();

 private:
  explicit WebRequest(std::string url) : m_url(std::move(url)) {}

  std::string m_url;
  int m_timeout = 0;
  std::shared_ptr<HttpRequest> m_request;
};

}  // namespace engine
