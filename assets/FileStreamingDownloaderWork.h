// The download of one asset file: streamed into "{save path}.temp", resumed
// from what that file holds by a range request (sent from 0 too), checked
// against its MD5 and only then moved into place. An attempt that writes the
// file from its first byte hashes the data as it arrives; a resumed one has
// the whole file checked on a worker (FileChecker). A kill at any moment
// leaves the old file or none under the real name, and a ".temp" that holds
// a prefix of what the server sent.
//
// The HTTP client hands body segments to the sink (DownloadFileStream) on its
// own thread; the sink touches only the temporary file and the attempt's
// running MD5. Everything else runs on the main thread. A new attempt first
// stops the previous request, so an old transfer never writes into the
// temporary file of a new one.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "assets/DownloadWorkBase.h"
#include "engine/Lifetime.h"

namespace Lumora::GameFramework {

class FileStreamingDownloaderWork : public DownloadWorkBase {
 public:
  // The HTTP client's sink for one attempt: appends the segments of a 200 or
  // 206 answer to the temporary file and, when it has one, to the running
  // MD5; drops the segments of any other answer. Any thread.
  class DownloadFileStream {
   public:
    // Takes the open file; withHash: keep a running MD5 of what is written.
    DownloadFileStream(int fd, bool withHash);
    ~DownloadFileStream();
    DownloadFileStream(const DownloadFileStream&) = delete;
    DownloadFileStream& operator=(const DownloadFileStream&) = delete;

    void Write(int statusCode, std::span<const uint8_t> data);
    // Closes the file; later segments are dropped. False when closing failed.
    bool Close();
    bool HasHash() const { return m_hash != nullptr; }
    // The MD5 of everything written, as 32 lower-case hex digits; empty when
    // there is no hash or a write failed (the bytes hashed are then not the
    // bytes in the file).
    std::string FinishHash();
    int64_t Written() const;

   private:
    mutable std::mutex m_mutex;
    int m_stream = -1;
    struct Md5;
    Md5* m_hash = nullptr;
    bool m_writeFailed = false;
    int64_t m_written = 0;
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
