#include "assets/FileStreamingDownloaderWork.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "assets/FileChecker.h"
#include "assets/config/HotFixConfig.h"
#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "core/MD5Helper.h"
#include "engine/HttpClient.h"
#include "engine/StringFormat.h"
#include "engine/ThreadPool.h"

namespace Lumora::GameFramework {

namespace fs = std::filesystem;

namespace {

std::optional<int64_t> ParseInt64(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The complete length from "bytes a-b/total" or "bytes */total".
std::optional<int64_t> TotalFromContentRange(std::string_view range) {
  const size_t slash = range.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  return ParseInt64(range.substr(slash + 1));
}

}  // namespace

// ---------------------------------------------------------------------------
// DownloadFileStream

struct FileStreamingDownloaderWork::DownloadFileStream::Md5 {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1;
  ~Md5() { EVP_MD_CTX_free(ctx); }
};

FileStreamingDownloaderWork::DownloadFileStream::DownloadFileStream(int fd, int64_t startPos, bool withHash)
    : m_stream(fd), m_hash(withHash && startPos == 0 ? new Md5() : nullptr), m_withHash(withHash),
      m_fromStart(startPos == 0) {}

FileStreamingDownloaderWork::DownloadFileStream::~DownloadFileStream() {
  // Close waits for the workers, which use this object.
  Close();
  delete m_hash;
}

void FileStreamingDownloaderWork::DownloadFileStream::Write(int statusCode, std::span<const uint8_t> data) {
  // An error page never reaches the file.
  if (statusCode != 200 && statusCode != 206) return;
  std::unique_lock lock(m_mutex);
  if (statusCode == 200 && !StartWholeLocked(lock)) return;
  while (!data.empty()) {
    if (m_stream < 0 || m_writeFailed) return;
    if (m_filling.capacity() < kSegmentBytes) {
      // Reused buffers spare the transfer thread fresh pages.
      if (!m_spare.empty()) {
        m_filling = std::move(m_spare.back());
        m_spare.pop_back();
        m_filling.clear();
      } else {
        m_filling.reserve(kSegmentBytes);
      }
    }
    const size_t n = std::min(data.size(), kSegmentBytes - m_filling.size());
    m_filling.insert(m_filling.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
    data = data.subspan(n);
    m_taken += static_cast<int64_t>(n);
    if (m_filling.size() < kSegmentBytes) {
      // A slow answer reaches the file as it comes (a kill keeps it); a fast
      // one gathers into full segments while the writer is busy.
      if (m_writes.Load() == 0 && m_hashes.Load() < kMaxQueuedSegments) HandOverLocked();
      continue;
    }
    // Bounded memory: the transfer waits for a slow disk or hash.
    m_changed.wait(lock, [this] {
      return m_writes.Load() < kMaxQueuedSegments && m_hashes.Load() < kMaxQueuedSegments;
    });
    HandOverLocked();
  }
}

void FileStreamingDownloaderWork::DownloadFileStream::HandOverLocked() {
  if (m_filling.empty()) return;
  auto segment = std::make_shared<std::vector<uint8_t>>(std::move(m_filling));
  m_filling = {};
  if (m_stream < 0) return;
  m_writes.queued.push_back(segment);
  Post(m_writes, &DownloadFileStream::WriteSegment);
  if (m_hash) {
    m_hashes.queued.push_back(std::move(segment));
    Post(m_hashes, &DownloadFileStream::HashSegment);
  }
}

void FileStreamingDownloaderWork::DownloadFileStream::Post(Chain& chain,
                                                           void (DownloadFileStream::*work)(const std::vector<uint8_t>&)) {
  if (chain.running) return;
  chain.running = true;
  // Close and the destructor wait for the chain, so `this` outlives the job.
  engine::ThreadPool::Shared().Post([this, &chain, work] { Drain(chain, work); });
}

void FileStreamingDownloaderWork::DownloadFileStream::Drain(Chain& chain,
                                                            void (DownloadFileStream::*work)(const std::vector<uint8_t>&)) {
  std::unique_lock lock(m_mutex);
  while (!chain.queued.empty()) {
    Segment segment = std::move(chain.queued.front());
    chain.queued.pop_front();
    lock.unlock();
    (this->*work)(*segment);
    lock.lock();
    // Both chains drop their share under the lock, so the count is exact.
    if (segment.use_count() == 1 && m_spare.size() < kMaxQueuedSegments) m_spare.push_back(std::move(*segment));
    segment.reset();
    // Still counted as running: the transfer may queue one more.
    m_changed.notify_all();
  }
  chain.running = false;
  m_changed.notify_all();
}

void FileStreamingDownloaderWork::DownloadFileStream::WriteSegment(const std::vector<uint8_t>& bytes) {
  if (m_writeFailed) return;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(m_stream, bytes.data() + done, std::min(bytes.size() - done, kWriteBytes));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Left to the check at the end, which reads the file itself.
      m_writeFailed = true;
      break;
    }
    done += static_cast<size_t>(n);
  }
}

void FileStreamingDownloaderWork::DownloadFileStream::HashSegment(const std::vector<uint8_t>& bytes) {
  if (m_hash->ok && EVP_DigestUpdate(m_hash->ctx, bytes.data(), bytes.size()) != 1) m_hash->ok = false;
}

void FileStreamingDownloaderWork::DownloadFileStream::WaitIdleLocked(std::unique_lock<std::mutex>& lock) {
  HandOverLocked();
  m_changed.wait(lock, [this] { return m_writes.Load() == 0 && m_hashes.Load() == 0; });
}

bool FileStreamingDownloaderWork::DownloadFileStream::StartWhole() {
  std::unique_lock lock(m_mutex);
  return StartWholeLocked(lock);
}

bool FileStreamingDownloaderWork::DownloadFileStream::StartWholeLocked(std::unique_lock<std::mutex>& lock) {
  if (m_fromStart) return true;
  m_fromStart = true;
  // Nothing of an earlier answer may land after the truncation.
  WaitIdleLocked(lock);
  if (m_stream < 0) return false;
  // Appends go to the end, which is now byte 0.
  if (::ftruncate(m_stream, 0) != 0) {
    // Writing after the old bytes would only make a file that fails its
    // check; leave the file as it is for that check.
    ::close(m_stream);
    m_stream = -1;
    m_writeFailed = true;
    return false;
  }
  m_taken = 0;
  delete m_hash;
  m_hash = m_withHash ? new Md5() : nullptr;
  return true;
}

bool FileStreamingDownloaderWork::DownloadFileStream::HasHash() const {
  // A 200 to a resume makes the hash on the client's thread.
  std::lock_guard lock(m_mutex);
  return m_hash != nullptr;
}

bool FileStreamingDownloaderWork::DownloadFileStream::Close() {
  std::unique_lock lock(m_mutex);
  // What was received still goes to the file: a later resume keeps it.
  WaitIdleLocked(lock);
  const bool ok = m_stream < 0 || ::close(m_stream) == 0;
  m_stream = -1;
  return ok;
}

std::string FileStreamingDownloaderWork::DownloadFileStream::FinishHash() {
  std::unique_lock lock(m_mutex);
  WaitIdleLocked(lock);
  if (!m_hash || !m_hash->ok || m_writeFailed) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  m_hash->ok = false;  // finished once
  if (EVP_DigestFinal_ex(m_hash->ctx, digest, &length) != 1) return {};
  return MD5Helper::CalcMd5StringFromHash(std::span<const uint8_t>(digest, length));
}

int64_t FileStreamingDownloaderWork::DownloadFileStream::Written() const {
  std::lock_guard lock(m_mutex);
  return m_taken;
}

// ---------------------------------------------------------------------------
// FileStreamingDownloaderWork

FileStreamingDownloaderWork::FileStreamingDownloaderWork(std::string groupName, std::string subPath, std::string code,
                                                         CallbackDefine::GetUrlHandler onGetUrl)
    : DownloadWorkBase(std::move(groupName), std::move(subPath), std::move(onGetUrl)),
      m_code(EnableFileCheck ? std::move(code) : std::string()) {}

FileStreamingDownloaderWork::~FileStreamingDownloaderWork() {
  // Once the request is dropped the old transfer's sink is not running and never runs again.
  m_request.Reset();
  CloseStream();
}

std::string FileStreamingDownloaderWork::PlainHttpAddress(const std::string& url, int retryCount,
                                                          const std::string& groupName) {
  if (HotFixConfig::State().isSwitch || retryCount >= ForceHttpTime) return url;
  if (!ForceHttpAll && groupName != "split") return url;
  std::string out = url;
  for (size_t at = out.find("https://"); at != std::string::npos; at = out.find("https://", at + 7)) {
    out.replace(at, 8, "http://");
  }
  return out;
}

void FileStreamingDownloaderWork::CloseStream(bool reportFailure) {
  if (!m_stream) return;
  const bool closed = m_stream->Close();
  m_stream.reset();
  // The check that follows reads what reached the file; the log says why it failed.
  if (!closed && reportFailure) Debuger::LogError("FileStreamingDownloaderWork: cannot close " + m_pathTemp);
}

std::shared_ptr<FileStreamingDownloaderWork::DownloadFileStream> FileStreamingDownloaderWork::OnDownloadStream(int fd) {
  // Hashing while the data arrives spares a second read of the file. It is
  // only sound while this attempt writes the file from its first byte.
  return std::make_shared<DownloadFileStream>(fd, m_startPos, !m_code.empty());
}

void FileStreamingDownloaderWork::Run() {
  DownloadWorkBase::Run();
  CloseStream();
  // The old transfer must not write into this attempt's file.
  m_request.Reset();
  m_attempt.Renew();
  m_checking = false;
  m_headersReceived = false;
  m_startPos = 0;
  try {
    m_pathTemp = GetSavePath() + ".temp";
    const fs::path folder = fs::path(m_pathTemp).parent_path();
    if (!folder.empty()) fs::create_directories(folder);
    const std::string url = PlainHttpAddress(GetRetryURL(), m_retryCount, m_groupName);
    m_url = url;

    auto request = engine::HttpRequest::Get(url);
    request->SetTimeout(0);  // a stall is the receive time-out's business; big files take long
    int fd = -1;
    if (EnableContinueTransferring) {
      fd = ::open(m_pathTemp.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + m_pathTemp);
      struct stat st {};
      if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(), "cannot read the length of " + m_pathTemp);
      }
      m_startPos = static_cast<int64_t>(st.st_size);
      request->SetRangeFrom(m_startPos);
    } else {
      if (::unlink(m_pathTemp.c_str()) != 0 && errno != ENOENT) {
        throw std::system_error(errno, std::generic_category(), "cannot delete " + m_pathTemp);
      }
      fd = ::open(m_pathTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot create " + m_pathTemp);
    }
    m_stream = OnDownloadStream(fd);

    // Like the progress and end handlers, this one is cleared by the request owner.
    request->SetOnHeaders([this](engine::HttpRequest&, const engine::HttpResponse& head) { OnHeadersReceived(head); });
    request->SetStreamSink(
        [stream = m_stream](int status, std::span<const uint8_t> data) { stream->Write(status, data); });
    SendRequest(std::move(request));
    MarkReceiveTime();
  } catch (const std::system_error& e) {
    OnCompleted(GameFramework::ErrorCode::IO_EXCEPTION, e.what(), {});
  } catch (const std::exception& e) {
    OnCompleted(GameFramework::ErrorCode::EXCEPTION, e.what(), {});
  }
}

void FileStreamingDownloaderWork::Update() {
  if (IsFinish || !m_request.InFlight() || !IsReceiveTimeout()) return;
  // The timed-out transfer must not write into the next attempt's file.
  m_request.Reset();
  OnCompleted(GameFramework::ErrorCode::TIME_OUT, "Processing the request Timed Out!", {});
}

void FileStreamingDownloaderWork::Dispose() {
  CloseStream();
  m_request.Reset();
  m_attempt.Renew();
  m_checking = false;
  DownloadWorkBase::Dispose();
}

void FileStreamingDownloaderWork::OnCompleted(GameFramework::ErrorCode code, const std::string& msg, const std::any&) {
  CloseStream();
  DownloadWorkBase::OnCompleted(code, msg, std::any(static_cast<DownloadWorkBase*>(this)));
}

void FileStreamingDownloaderWork::OnHeadersReceived(const engine::HttpResponse& response) {
  std::optional<int64_t> total;
  if (const std::string range = response.Header("content-range"); !range.empty()) total = TotalFromContentRange(range);
  if (!total) total = ParseInt64(response.Header("content-length"));
  if (total) SetTotalLength(*total);
  // A 200 to a resume is the whole file: the sink writes it from byte 0, and
  // progress counts from there.
  if (response.statusCode == 200) m_startPos = 0;
  m_headersReceived = true;
  if (response.IsSuccess() && TotalLength() != 0) {
    OnProgress(static_cast<float>(static_cast<double>(m_startPos) / static_cast<double>(TotalLength())));
  }
  // The client may have dispatched body progress before the headers; report
  // where the transfer stands now.
  if (m_request && m_request->Expected() > 0) OnDownloadProgress(m_request->Received(), m_request->Expected());
}

void FileStreamingDownloaderWork::OnDownloadProgress(int64_t received, int64_t expected) {
  MarkReceiveTime();
  // Reported from the headers on, so that progress never runs backwards.
  if (m_headersReceived) DownloadWorkBase::OnDownloadProgress(received, expected);
}

void FileStreamingDownloaderWork::OnRequestFinished(engine::HttpRequest& request,
                                                    const engine::HttpResponse* response) {
  const bool finished = request.State() == engine::HttpRequestState::Finished && response &&
                        (response->IsSuccess() || response->statusCode == 416);
  if (!finished) {
    const HttpResult result = ResultOf(request, response);
    OnCompleted(result.code, result.message, {});
    return;
  }
  // 416: the range asked for begins at the end of the file, which is complete.
  // A 200 without a body still replaces what the file held.
  if (response->statusCode == 200 && m_stream) m_stream->StartWhole();
  const bool hashed = m_stream && m_stream->HasHash();
  const std::string computed = hashed ? m_stream->FinishHash() : std::string();
  CloseStream(true);
  if (m_code.empty()) {
    OnCheckCompleted(GameFramework::ErrorCode::SUCCESS, "");
    return;
  }
  if (!computed.empty()) {
    OnCheckCompleted(computed == m_code ? GameFramework::ErrorCode::SUCCESS : GameFramework::ErrorCode::ERROR,
                     computed);
    return;
  }
  m_checking = true;
  // Nothing reaches a work that moved on, or is gone.
  FileChecker::Check(m_pathTemp, m_code,
                     m_attempt.Guard([this](GameFramework::ErrorCode code, const std::string& msg, const std::any&) {
                       m_checking = false;
                       OnCheckCompleted(code, msg);
                     }));
}

void FileStreamingDownloaderWork::OnCheckCompleted(GameFramework::ErrorCode code, const std::string& msg) {
  if (code != GameFramework::ErrorCode::SUCCESS) {
    std::error_code ec;
    fs::remove(m_pathTemp, ec);
    Debuger::LogError(engine::StringFormat("文件校验失败: {0} code:{1} - {2}", {m_subPath, m_code, msg}));
    OnCompleted(GameFramework::ErrorCode::FILE_CHECK_FAILED, "", {});
    return;
  }
  GameFramework::ErrorCode result = GameFramework::ErrorCode::SUCCESS;
  std::string error;
  try {
    FileHelper::MoveFileTo(m_pathTemp, GetSavePath());
  } catch (const std::system_error& e) {
    result = GameFramework::ErrorCode::IO_EXCEPTION;
    error = e.what();
  } catch (const std::exception& e) {
    result = GameFramework::ErrorCode::EXCEPTION;
    error = e.what();
  }
  OnCompleted(result, error, {});
}

}  // namespace Lumora::GameFramework
