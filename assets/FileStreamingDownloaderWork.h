// The download of one asset file: streamed into "{save path}.temp", resumed
// from what that file holds by a range request (sent from 0 too), checked
// against its MD5 and only then moved into place. An attempt that writes the
// file from its first byte hashes the data as it arrives; a resumed one has
// the whole file checked on a worker (FileChecker). A server that ignores the
// range answers 200 with the whole file: the temporary file is emptied and
// written again from byte 0, one download as for a fresh file. A kill at any
// moment leaves the old file or none under the real name, and a ".temp" that
// holds a prefix of what the server sent.
//
// The HTTP client hands body segments to the sink (DownloadFileStream) on its
// own thread; the sink only copies them into segments, which workers of the
// shared pool write to the temporary file and add to the attempt's running
// MD5 (one ordered chain each per file), so the transfer thread only
// receives. Everything else runs on the main thread. A new attempt first
// stops the previous request, so an old transfer never writes into the
// temporary file of a new one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "assets/DownloadWorkBase.h"
#include "engine/Lifetime.h"

namespace Lumora::GameFramework {

class FileStreamingDownloaderWork : public DownloadWorkBase {
 public:
  // The HTTP client's sink for one attempt: appends the segments of a 200 or
  // 206 answer to the temporary file and, when it has one, to the running
  // MD5; drops the segments of any other answer. A 200 is the whole file
  // whatever range was asked: on a resumed file it first empties the file,
  // so the answer is written from byte 0 (and hashed, withHash) instead of
  // after the bytes kept. Any thread. Writing and hashing run on pool
  // workers; StartWhole, Close and FinishHash first wait for what was handed
  // over.
  class DownloadFileStream {
   public:
    // Takes the open file (opened for appending), which holds `startPos`
    // bytes; withHash: keep a running MD5 of what is written whenever the
    // writing starts at byte 0.
    DownloadFileStream(int fd, int64_t startPos, bool withHash);
    ~DownloadFileStream();
    DownloadFileStream(const DownloadFileStream&) = delete;
    DownloadFileStream& operator=(const DownloadFileStream&) = delete;

    void Write(int statusCode, std::span<const uint8_t> data);
    // The answer is a 200: a resumed file is emptied (once), for an answer
    // with no body too. False when the file could not be emptied (nothing
    // more is written then).
    bool StartWhole();
    // Closes the file; later segments are dropped. False when closing failed.
    bool Close();
    bool HasHash() const;
    // The MD5 of everything written, as 32 lower-case hex digits; empty when
    // there is no hash or a write failed (the bytes hashed are then not the
    // bytes in the file).
    std::string FinishHash();
    // Bytes taken from the answer, written or still on their way to the file.
    int64_t Written() const;

    // Bytes per segment handed to the workers, and segments a chain may hold
    // before the transfer thread waits for it.
    static constexpr size_t kSegmentBytes = size_t{1} << 20;
    static constexpr size_t kMaxQueuedSegments = 16;
    // Bytes per write call: the page cache takes a write in folios of its
    // size, and on a busy machine those of a whole segment often cost a
    // compaction of memory first.
    static constexpr size_t kWriteBytes = size_t{256} << 10;

   private:
    using Segment = std::shared_ptr<std::vector<uint8_t>>;
    // One ordered chain of work on the pool: at most one job at a time.
    struct Chain {
      std::deque<Segment> queued;
      bool running = false;
      size_t Load() const { return queued.size() + (running ? 1 : 0); }
    };

    bool StartWholeLocked(std::unique_lock<std::mutex>& lock);
    // Hands the segment being filled to the chains.
    void HandOverLocked();
    void WaitIdleLocked(std::unique_lock<std::mutex>& lock);
    void Post(Chain& chain, void (DownloadFileStream::*work)(const std::vector<uint8_t>&));
    void Drain(Chain& chain, void (DownloadFileStream::*work)(const std::vector<uint8_t>&));
    // Workers: the only users of the file and the MD5 while their chain runs.
    void WriteSegment(const std::vector<uint8_t>& bytes);
    void HashSegment(const std::vector<uint8_t>& bytes);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;  // a chain took a segment or went idle
    std::vector<uint8_t> m_filling;
    std::vector<std::vector<uint8_t>> m_spare;  // emptied segments for reuse
    Chain m_writes;
    Chain m_hashes;
    int m_stream = -1;
    struct Md5;
    Md5* m_hash = nullptr;
    bool m_withHash = false;
    bool m_fromStart = false;
    std::atomic<bool> m_writeFailed{false};
    int64_t m_taken = 0;
  };

  // code: the expected MD5; ignored (no check) while EnableFileCheck is off.
  FileStreamingDownloaderWork(std::string groupName, std::string subPath, std::string code,
                              CallbackDefine::GetUrlHandler onGetUrl);
  ~FileStreamingDownloaderWork() override;

  // Restart (DownloadWorkBase) resumes from the temporary file.
  void Run() override;
  // The receive time-out.
  void Update() override;
  // Closes the temporary file (which stays for a later resume), drops the
  // request and reports nothing more.
  void Dispose() override;
  // Closes the temporary file, then the retry rule with this work as data
  // (a DownloadWorkBase*).
  void OnCompleted(GameFramework::ErrorCode code, const std::string& msg, const std::any& data) override;

  // Closes the temporary file; reportFailure logs a failure to close it.
  void CloseStream(bool reportFailure = false);

  const std::string& TempPath() const { return m_pathTemp; }
  const std::string& Code() const { return m_code; }

  // The address of an attempt after the plain-HTTP rule: "https://" becomes
  // "http://" while the server's switch is off, for the first ForceHttpTime
  // attempts of "split" files (of every group with ForceHttpAll).
  static std::string PlainHttpAddress(const std::string& url, int retryCount, const std::string& groupName);

 protected:
  // Marks the receive time; reported from the headers on.
  void OnDownloadProgress(int64_t received, int64_t expected) override;
  void OnRequestFinished(engine::HttpRequest& request, const engine::HttpResponse* response) override;
  bool IsChecking() const override { return m_checking; }

 private:
  void OnHeadersReceived(const engine::HttpResponse& response);
  std::shared_ptr<DownloadFileStream> OnDownloadStream(int fd);
  void OnCheckCompleted(GameFramework::ErrorCode code, const std::string& msg);

  std::string m_pathTemp;
  std::string m_code;
  std::shared_ptr<DownloadFileStream> m_stream;
  // Renewed by each attempt and by Dispose: a file check of an earlier
  // attempt reports to nobody.
  engine::Lifetime m_attempt;
  bool m_checking = false;
  bool m_headersReceived = false;
};

}  // namespace Lumora::GameFramework
