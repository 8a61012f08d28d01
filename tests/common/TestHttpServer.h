// A loopback HTTP server for tests, on 127.0.0.1 at a free port, with routes
// that answer, answer late (past a client's time-out), close in the middle of
// a body, or serve a file with ranges. Routes may be added while it runs;
// every request is logged, a POST with its body or its form parts in the
// order sent. The server stops (and late answers are cut short)
// when it is destroyed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_support {

class TestHttpServer {
 public:
  // One part of a multipart/form-data POST.
  struct FormPart {
    std::string name;
    std::string fileName;     // empty for a plain field
    std::string contentType;  // as sent; empty when none
    std::string data;
  };
  struct Request {
    std::string method = "GET";
    std::string path;
    std::string query;  // without "?"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;              // a POST that is no multipart form
    std::vector<FormPart> parts;   // a multipart form, in order
    std::string Header(std::string_view name) const;  // case-insensitive; empty when absent
  };
  struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    std::vector<std::pair<std::string, std::string>> headers;
  };
  using Handler = std::function<Response(const Request&)>;

  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int Port() const { return m_port; }
  // "http://127.0.0.1:<port>"
  std::string Base() const;
  // Base() + path (path starts with "/").
  std::string Url(std::string_view path) const;

  // An answer with that status and body.
  void Serve(const std::string& path, int status, std::string body,
             std::string contentType = "application/octet-stream");
  // The answer after `delayMs` (cut short when the server stops).
  void ServeLate(const std::string& path, int delayMs, int status, std::string body);
  // Declares the whole body's length, sends the first `sentBytes` and closes.
  void ServeCutOff(const std::string& path, std::string body, size_t sentBytes);
  // A file with range support: "bytes=N-" gives 206 and the rest (416 at or
  // past the end), without a range 200 and the whole body.
  void ServeRanges(const std::string& path, std::string body);
  // A server that ignores ranges: always 200 and the whole body, sent chunked
  // (so no length and no Content-Range go out); with chunkBytes, with its
  // length, that many bytes at a time with a pause of `delayMs` after each.
  void ServeIgnoringRange(const std::string& path, std::string body, size_t chunkBytes = 0, int delayMs = 0);
  // Declares the whole body's length, sends the first `sentBytes` and then
  // sends nothing more, keeping the connection open until the server stops
  // or ReleaseStalls lets every stalled answer send its rest.
  void ServeStall(const std::string& path, std::string body, size_t sentBytes);
  void ReleaseStalls();
  // Like ServeRanges (206 from the asked offset, else 200), but the body goes
  // out `chunkBytes` at a time with a pause of `delayMs` after each chunk.
  void ServeThrottled(const std::string& path, std::string body, size_t chunkBytes, int delayMs);
  // Anything else.
  void Handle(const std::string& path, Handler handler);

  // Requests received for the path (any query), and in all.
  int Hits(const std::string& path) const;
  // Body bytes the answers for the path handed to their connections.
  uint64_t BytesSent(const std::string& path) const;
  std::vector<Request> Requests() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  int m_port = 0;
};

}  // namespace testing_support
