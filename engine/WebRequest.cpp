/*
 * Turns a stored description of a GET, a form POST or a raw POST into one client request and
 * interprets its outcome. The setters only record data until SendWebRequest builds that request;
 * while it is held, sending again does nothing. When it is done, Finished first commits or
 * discards the download file and decodes the texture, and only then does the completion handler
 * run. Result, Error, ResponseCode and Data are worked out from the client's request on each call,
 * so after Dispose they answer as they did before sending.
 */
#include "engine/WebRequest.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {
// Gives Data something to refer to while there is no response, since it returns a reference.
const std::vector<uint8_t> kNoData;

// The reason phrase when the answer carried none (HTTP/2).
const char* StandardReason(long code) {
  switch (code) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "";
  }
}
}  // namespace

// The file handler's state. The sink writes on the client thread; the main
// thread closes the file only once the sink can no longer run (the request
// is done or dropped).
struct WebRequest::FileTarget {
  std::string path;
  std::string temp;
  std::FILE* file = nullptr;
  bool writeFailed = false;

  // The sink shares ownership of this state, so the clean-up runs when the last holder lets go.
  ~FileTarget() { Discard(); }
  void Close() {
    if (file) std::fclose(file);
    file = nullptr;
  }
  void Discard() {
    Close();
    // An empty name means there is no temporary to remove: nothing was opened yet, the open
    // failed, or the file was already moved or removed. That makes repeated calls harmless.
    if (temp.empty()) return;
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    temp.clear();
  }
  // Moves the temporary into place; false when that failed (the temporary goes).
  bool Commit() {
    // The flush pushes buffered bytes out while a failure can still be noticed, because Close does
    // not look at what fclose returns.
    const bool ok = file && !writeFailed && std::fflush(file) == 0;
    // Closed before the rename, since Windows refuses to rename a file that is still open this
    // way.
    Close();
    if (!ok) {
      Discard();
      return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
      Discard();
      return false;
    }
    // Forgetting the name keeps the later Discard calls, from Dispose and the destructor, from
    // looking for a file that has moved.
    temp.clear();
    return true;
  }
};

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(url)));
}

void WebForm::AddField(std::string name, std::string value) {
  m_parts.push_back(HttpFormPart{std::move(name), std::move(value), {}, {}});
}

// Copies the bytes into the part, so the caller's buffer need not outlive this call.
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

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string body) {
  std::unique_ptr<WebRequest> request(new WebRequest(std::move(url)));
  request->m_isRaw = true;
  request->m_body = std::move(body);
  return request;
}

WebRequest::~WebRequest() { Dispose(); }

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  m_headers.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetDownloadFile(std::string path, bool /*removeFileOnAbort*/) {
  // The sink is installed while sending, so a target set later would never receive a byte; it is
  // ignored instead.
  if (m_request) return;
  m_file = std::make_shared<FileTarget>();
  m_file->path = std::move(path);
}

void WebRequest::SetDownloadTexture() {
  if (!m_request) m_wantTexture = true;
}

void WebRequest::SendWebRequest() {
  if (m_request) return;
  if (m_isForm) {
    // A file part may be large: the parts move to the client's request.
    m_request = HttpRequest::PostForm(m_url, std::move(m_form.m_parts));
    m_form.m_parts.clear();
  } else if (m_isRaw) {
    m_request = HttpRequest::Post(m_url, std::move(m_body));
    m_body.clear();
  } else {
    m_request = HttpRequest::Get(m_url);
  }
  for (auto& [name, value] : m_headers) m_request->SetHeader(name, value);
  m_request->SetUseHostSettings(false);
  m_request->SetTimeout(m_timeout);
  if (m_file) {
    // A unique temporary beside the target, so two downloads to one path do not mix.
    static int counter = 0;
    // For "a/b.png" the first download of the process writes to "a/b.png.1.download" and the next
    // to "a/b.png.2.download". Staying in the same directory lets Commit rename the file rather
    // than copy it.
    m_file->temp = fmt::format("{}.{}.download", m_file->path, ++counter);
    std::error_code ec;
    const auto parent = std::filesystem::path(m_file->path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    m_file->file = std::fopen(m_file->temp.c_str(), "wb");
    // The request is still sent: the sink skips its writes while there is no file, and
    // m_fileFailed turns a finished answer into ConnectionError with "Cannot write file".
    if (!m_file->file) {
      Debug::LogError(fmt::format("WebRequest: cannot write {}", m_file->temp));
      m_fileFailed = true;
      m_file->temp.clear();
    }
    // Captures the shared file state rather than `this`, as the sink runs on another thread.
    m_request->SetStreamSink([file = m_file](int status, std::span<const uint8_t> data) {
      // The body of an error answer, such as a 404 page, never reaches the file. One short write
      // stops the later ones too, and Commit then refuses the incomplete file.
      if (status < 200 || status >= 300 || !file->file || file->writeFailed) return;
      if (std::fwrite(data.data(), 1, data.size(), file->file) != data.size()) file->writeFailed = true;
    });
  }
  // Disposing clears this callback, so `this` is alive whenever it runs.
  m_request->SetOnFinished([this](HttpRequest&, const HttpResponse*) {
    // Runs before the handler, so the handler already finds the file in place and the texture
    // decoded.
    Finished();
    if (!m_onCompleted) return;
    // Moved to a local because the handler may destroy this request, and with it the member. For
    // the same reason nothing touches the request after the call.
    CompletedHandler handler = std::move(m_onCompleted);
    handler(*this);
  });
  m_request->Send();
}

void WebRequest::Finished() {
  // Taken before the commit: a failed Commit sets m_fileFailed, which changes what Result returns
  // from then on from Success to ConnectionError.
  const bool success = Result() == WebRequestResult::Success;
  if (m_file) {
    if (success) {
      if (!m_file->Commit()) m_fileFailed = true;
    } else {
      m_file->Discard();
    }
  }
  if (m_wantTexture && success) m_texture = Texture2D::DecodeNetworkTexture(Data());
}

bool WebRequest::IsDone() const { return m_request && m_request->IsDone(); }

float WebRequest::DownloadProgress() const {
  if (!m_request) return 0.0f;
  if (m_request->IsDone()) return 1.0f;
  // An unknown length would otherwise be a divisor of zero or less. With 250 of 1000 bytes
  // received the result below is 0.25.
  if (m_request->Expected() <= 0) return 0.0f;
  return static_cast<float>(m_request->Received()) / static_cast<float>(m_request->Expected());
}

WebRequestResult WebRequest::Result() const {
  if (!m_request || !m_request->IsDone()) return WebRequestResult::InProgress;
  // A file that could not be written outranks the status, so even a 200 reports ConnectionError
  // here. Without that, 204 is a Success and 404 a ProtocolError.
  if (m_request->State() != HttpRequestState::Finished || m_fileFailed) return WebRequestResult::ConnectionError;
  const long code = ResponseCode();
  return code >= 200 && code < 300 ? WebRequestResult::Success : WebRequestResult::ProtocolError;
}

std::string WebRequest::Error() const {
  if (!m_request || !m_request->IsDone()) return {};
  switch (m_request->State()) {
    case HttpRequestState::Finished: {
      if (m_fileFailed) return "Cannot write file";
      const HttpResponse* response = m_request->Response();
      if (response->IsSuccess()) return {};
      // A 404 without a reason phrase reads "HTTP/1.1 404 Not Found". A code missing from the
      // table, such as 418, leaves the reason empty. The "HTTP/1.1" is fixed text, whatever
      // protocol carried the answer.
      const std::string reason = response->statusText.empty() ? StandardReason(response->statusCode)
                                                              : response->statusText;
      return fmt::format("HTTP/1.1 {} {}", response->statusCode, reason);
    }
    case HttpRequestState::Aborted: return "Request aborted";
    case HttpRequestState::TimedOut:
    case HttpRequestState::ConnectionTimedOut: return "Request timeout";
    default: break;
  }
  // Reached only when the state is none of those handled above, so the failure kind has to explain
  // what went wrong.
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

// The reference points into the client's response, so copy the bytes if they are needed after
// Dispose or after this request is destroyed.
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

void WebRequest::Dispose() {
  // Once the request is dropped its sink no longer runs: an unfinished file goes.
  m_request.Reset();
  if (m_file) m_file->Discard();
}

}  // namespace engine
