// The engine's simple web request: one GET, or one multipart form POST,
// polled every frame or answered through a completion callback, with one
// time-out for the whole request; a GET also reads "file:///" addresses
// (answered with status 200). Runs on the HTTP client's thread and queue, but
// the host settings of the HTTP client (connect time-out, HTTP/2) do not
// apply to it.
//
// Index: WebForm, WebRequest.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/HttpClient.h"
#include "engine/RequestOwner.h"

namespace engine {

// The fields and files of a multipart/form-data POST, sent in the order added.
class WebForm {
 public:
  void AddField(std::string name, std::string value);
  // A file part: the bytes under the field name, with the file's name and
  // content type ("text/plain"; empty lets the client choose).
  void AddBinaryData(std::string name, std::span<const uint8_t> data, std::string fileName,
                     std::string contentType);
  const std::vector<HttpFormPart>& Parts() const { return m_parts; }

 private:
  friend class WebRequest;
  std::vector<HttpFormPart> m_parts;
};

class WebRequest {
 public:
  // Main thread, once the request is done (whatever the outcome, an abort
  // included); the handler may destroy the request.
  using CompletedHandler = std::function<void(WebRequest&)>;

  static std::unique_ptr<WebRequest> Get(std::string url);
  // A POST of the form to an http(s) address.
  static std::unique_ptr<WebRequest> PostForm(std::string url, WebForm form);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Seconds for the whole request, before sending; 0 for no limit.
  void SetTimeout(int seconds) { m_timeout = seconds; }
  int Timeout() const { return m_timeout; }
  // Before sending. Not called once the request is disposed.
  void SetOnCompleted(CompletedHandler handler) { m_onCompleted = std::move(handler); }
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
  bool m_isForm = false;
  WebForm m_form;
  int m_timeout = 0;
  CompletedHandler m_onCompleted;
  RequestOwner<HttpRequest> m_request;
};

}  // namespace engine
