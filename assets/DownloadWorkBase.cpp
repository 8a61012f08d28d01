#include "assets/DownloadWorkBase.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "assets/CDNConfig.h"
#include "core/Debuger.h"
#include "core/PathHelper.h"
#include "engine/HttpClient.h"
#include "engine/StringFormat.h"
#include "engine/Time.h"
#include "engine/Url.h"

namespace Lumora::GameFramework {

namespace {

// A failure's message as the log gets it: an error page can be long. Cut on
// a UTF-8 boundary.
std::string Shortened(std::string_view text) {
  constexpr size_t kMost = 200;
  if (text.size() <= kMost) return std::string(text);
  size_t cut = kMost;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

}  // namespace

DownloadWorkBase::DownloadWorkBase(std::string groupName, std::string subPath, CallbackDefine::GetUrlHandler onGetUrl)
    : m_groupName(std::move(groupName)), m_subPath(std::move(subPath)), m_onGetUrl(std::move(onGetUrl)) {
  std::replace(m_subPath.begin(), m_subPath.end(), '\\', '/');
}

std::string DownloadWorkBase::GetSavePath() const { return PathHelper::PersistentDataPath() + "/" + m_subPath; }

std::string DownloadWorkBase::GetRetryURL() {
  std::string url = m_onGetUrl ? m_onGetUrl(m_retryCount) : std::string();
  // The names come from a manifest: encoded, a "#", "?" or "%" in them cannot
  // change what is asked for. The base is the network's own address.
  if (!m_groupName.empty()) url += engine::PercentEncodeSegment(m_groupName) + "/";
  url += engine::PercentEncodePath(m_subPath);
  m_url = url;
  return url;
}

void DownloadWorkBase::Clear() {
  Progress = 0.0f;
  IsFinish = false;
  ErrorCode = GameFramework::ErrorCode::SUCCESS;
  ErrorMsg.clear();
  Data.reset();
  m_restart = false;
}

void DownloadWorkBase::Restart() {
  if (!m_request) {
    Run();
    return;
  }
  if (m_request.InFlight()) {
    m_restart = true;
    m_request->Abort();
  }
}

void DownloadWorkBase::Run() {
  Clear();
  WorkBase::Run();
}

void DownloadWorkBase::Stop() {
  m_restart = false;
  if (m_request.InFlight()) {
    m_request->Abort();  // completes with ABORTED through the client's dispatch
  } else if (!IsChecking()) {
    WorkBase::Stop();
  }
}

void DownloadWorkBase::SendRequest(std::shared_ptr<engine::HttpRequest> request) {
  m_request = std::move(request);
  // The handlers reach this work directly: the request owner clears them
  // before the request is let go, at the latest with the work.
  m_request->SetOnProgress(
      [this](engine::HttpRequest&, int64_t received, int64_t expected) { OnDownloadProgress(received, expected); });
  m_request->SetOnFinished(
      [this](engine::HttpRequest& r, const engine::HttpResponse* response) { OnRequestFinished(r, response); });
  m_request->Send();
}

void DownloadWorkBase::OnDownloadProgress(int64_t received, int64_t expected) {
  if (expected <= 0) return;
  OnProgress(
      static_cast<float>(static_cast<double>(received + m_startPos) / static_cast<double>(expected + m_startPos)));
}

void DownloadWorkBase::OnCompleted(GameFramework::ErrorCode code, const std::string& msg, const std::any& data) {
  if (code == GameFramework::ErrorCode::ABORTED) {
    if (m_restart) {
      Run();
      return;
    }
    // Stopped: retrying on the next network would undo the stop.
    WorkBase::OnCompleted(code, msg, data);
    return;
  }
  if (static_cast<int>(code) < 100) {
    CDNConfig::SetCDNUrl(m_retryCount);
  } else if (EnableRetry()) {
    Debuger::LogError(fmt::format("Download {}: attempt {} at {} failed, {}: {}", m_subPath, m_retryCount + 1, m_url,
                                  ErrorCodeName(code), Shortened(msg)));
    ++m_retryCount;
    if (m_retryCount < CDNConfig::CDNUrlsCount && m_retryCount < MaxAttempts) {
      Run();
      return;
    }
    Debuger::LogError(fmt::format("Download {}: given up after {} attempts, {}", m_subPath, m_retryCount,
                                  m_retryCount >= MaxAttempts ? "the most one file may make" : "every network tried"));
  }
  WorkBase::OnCompleted(code, msg, data);
}

bool DownloadWorkBase::IsReceiveTimeout() const {
  return engine::Time::RealtimeSinceStartup() - m_lastReceiveTime > TimeOut;
}

void DownloadWorkBase::MarkReceiveTime() { m_lastReceiveTime = engine::Time::RealtimeSinceStartup(); }

DownloadWorkBase::HttpResult DownloadWorkBase::ResultOf(const engine::HttpRequest& request,
                                                        const engine::HttpResponse* response) {
  using engine::HttpRequestState;
  switch (request.State()) {
    case HttpRequestState::Finished:
      if (response && response->IsSuccess()) return {};
      if (!response) return {GameFramework::ErrorCode::ERROR, "Request Finished with Error! No Exception"};
      return {GameFramework::ErrorCode::ERROR,
              engine::StringFormat(
                  "Request finished Successfully, but the server sent an error. Status Code: {0}-{1} Message: {2}",
                  {response->statusCode, response->statusText, response->DataAsText()})};
    case HttpRequestState::Error:
      return {GameFramework::ErrorCode::ERROR,
              "Request Finished with Error! " +
                  (request.ErrorMessage().empty() ? std::string("No Exception") : request.ErrorMessage())};
    case HttpRequestState::Aborted: return {GameFramework::ErrorCode::ABORTED, "Request Aborted!"};
    case HttpRequestState::ConnectionTimedOut: return {GameFramework::ErrorCode::TIME_OUT, "Connection Timed Out!"};
    case HttpRequestState::TimedOut: return {GameFramework::ErrorCode::TIME_OUT, "Processing the request Timed Out!"};
    default: break;
  }
  return {GameFramework::ErrorCode::ERROR, "Request Finished with Error! No Exception"};
}

void DownloadWorkBase::WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path());
  const std::string temp = path + ".temp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot create " + temp);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(temp.c_str());
      throw std::system_error(error, std::generic_category(), "cannot write " + temp);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    throw std::system_error(error, std::generic_category(), "cannot write " + temp);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    throw std::system_error(error, std::generic_category(), "cannot replace " + path);
  }
}

}  // namespace Lumora::GameFramework
