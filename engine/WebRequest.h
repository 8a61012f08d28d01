// The engine's simple web request: one GET, one multipart form POST or one
// POST of raw bytes with headers, polled every frame or answered through a
// completion callback, with one time-out for the whole request; a GET also
// reads "file:///" addresses (answered with status 200). Runs on the HTTP
// client's thread and queue, but the host settings of the HTTP client
// (connect time-out, HTTP/2) do not apply to it. A download handler may take
// the body instead of memory: a file (written beside the target, moved into
// place only after a success status) or a texture (decoded once done).
//
// Index: WebForm, WebRequestResult, WebRequest.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/HttpClient.h"
#include "engine/RequestOwner.h"

namespace engine {

class Texture2D;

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

enum class WebRequestResult {
  InProgress,
  Success,          // an answer with a 2xx status
  ConnectionError,  // no answer: the transfer failed, timed out or was aborted
  ProtocolError,    // an answer with an error status
};

class WebRequest {
 public:
  // Main thread, once the request is done (whatever the outcome, an abort
  // included); the handler may destroy the request.
  using CompletedHandler = std::function<void(WebRequest&)>;

  static std::unique_ptr<WebRequest> Get(std::string url);
  // A POST of the form to an http(s) address.
  static std::unique_ptr<WebRequest> PostForm(std::string url, WebForm form);
  // A POST of the bytes as they are; set Content-Type with SetRequestHeader.
  static std::unique_ptr<WebRequest> Post(std::string url, std::string body);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Seconds for the whole request, before sending; 0 for no limit.
  void SetTimeout(int seconds) { m_timeout = static_cast<float>(seconds); }
  int Timeout() const { return static_cast<int>(m_timeout); }
  // The same with a fraction of a second, for time-outs shortened in tests.
  void SetTimeoutSeconds(float seconds) { m_timeout = seconds; }
  // Before sending. Not called once the request is disposed.
  void SetOnCompleted(CompletedHandler handler) { m_onCompleted = std::move(handler); }
  // Before sending; in the order set.
  void SetRequestHeader(std::string name, std::string value);
  // Before sending: the body goes to a temporary file beside `path`, which
  // replaces `path` only after a success status and is removed otherwise (an
  // existing file stays as it was). removeFileOnAbort is accepted for the
  // callers that say it; nothing is left behind either way.
  void SetDownloadFile(std::string path, bool removeFileOnAbort = true);
  // Before sending: the body is decoded as a texture once done (Texture()).
  void SetDownloadTexture();
  void SendWebRequest();

  bool IsDone() const;
  // 0 to 1; 0 while the length is unknown, 1 once done.
  float DownloadProgress() const;
  WebRequestResult Result() const;
  // Empty on success; "HTTP/1.1 {code} {reason}" for an error status;
  // otherwise what failed: "Request timeout", "Cannot resolve destination
  // host", "Cannot connect to destination host", "No Internet Connection",
  // "Request aborted", "Cannot write file", ...
  std::string Error() const;
  // The answer's status; 0 without an answer.
  long ResponseCode() const;
  const std::vector<uint8_t>& Data() const;
  std::string Text() const;
  const std::string& Url() const { return m_url; }
  // The texture handler's texture (engine-owned; the caller keeps it or
  // destroys it): null before done, without the handler, or for a body that
  // is no PNG within Texture2D::kMaxNetworkTextureSide a side.
  Texture2D* Texture() const { return m_texture; }

  // Ends the request; it is done, with "Request aborted", once the abort has
  // been dispatched.
  void Abort();
  // Aborts when not done and drops the request.
  void Dispose();

 private:
  explicit WebRequest(std::string url) : m_url(std::move(url)) {}
  // Main thread, when the request is done: the handlers finish their work.
  void Finished();

  struct FileTarget;

  std::string m_url;
  bool m_isForm = false;
  bool m_isRaw = false;
  std::string m_body;
  std::vector<std::pair<std::string, std::string>> m_headers;
  WebForm m_form;
  std::shared_ptr<FileTarget> m_file;
  bool m_fileFailed = false;
  bool m_wantTexture = false;
  Texture2D* m_texture = nullptr;
  float m_timeout = 0.0f;
  CompletedHandler m_onCompleted;
  RequestOwner<HttpRequest> m_request;
};

}  // namespace engine
