// The HTTP client over libcurl: requests run on the client's threads (streamed
// ones on a few of their own); headers, progress and final state reach the
// main thread through one queue that HttpClient::Dispatch empties (every
// frame, by a dispatcher behaviour the client creates on the first request
// while an engine runs, and between frames by the executable's loop, which
// waits with WaitForFinished). Only a streaming sink runs on a client thread.
//
// A script may install a local response cache (HttpCache): successful GETs
// are then answered from memory while their entry is young enough.
//
// Index: HttpSettings, HttpRequestState, HttpFailure, HttpResponse,
// HttpFormPart, HttpCache, HttpRequest, HttpClient.
#pragma once

#include <any>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Connection settings for a host, or for every host under "*".
struct HttpSettings {
  float connectTimeout = 20.0f;  // seconds
  bool enableHttp2 = true;       // HTTP/2 over TLS when the server offers it
};

enum class HttpRequestState {
  Initial,             // not sent yet
  Processing,          // sent, not finished
  Finished,            // an answer arrived (any status)
  Error,               // the transfer failed; see Failure() and ErrorMessage()
  Aborted,             // Abort() was called
  ConnectionTimedOut,  // no connection within the connect time-out
  TimedOut,            // connected, but the request did not end within its time-out
};
const char* HttpRequestStateName(HttpRequestState state);

// Why a transfer failed, for callers that word failures themselves.
enum class HttpFailure {
  None,
  CannotResolveHost,
  CannotConnect,
  NoNetwork,     // the host is unreachable from here
  Tls,           // the secure connection could not be set up
  ReceiveFailed, // the connection broke while receiving
  NoData,        // the server closed without answering
  FileUnreadable,
  BodyTooLarge,  // the body passed the request's buffer cap
  Other,
};

struct HttpResponse {
  int statusCode = 0;
  std::string statusText;  // the reason phrase; empty over HTTP/2
  // Header names in lower case, in arrival order, of the final answer.
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<uint8_t> data;  // empty for streamed requests

  // The first value of the header (name compared in lower case), or empty.
  std::string Header(std::string_view name) const;
  bool IsSuccess() const { return statusCode >= 200 && statusCode < 300; }
  std::string DataAsText() const { return {data.begin(), data.end()}; }
};

// One part of a multipart/form-data body: a plain field, or a file part when
// fileName is set.
struct HttpFormPart {
  std::string name;
  std::string data;
  std::string fileName;
  std::string contentType;  // empty: none for a field, libcurl's guess for a file
};

// The local response cache: the answers of successful GETs by URL, in
// memory. An entry is served while younger than the age limit; an answer
// that says "no-store" is not kept; past the size limit (bytes of the
// bodies) the oldest entries go. Main thread.
class HttpCache {
 public:
  using Clock = std::chrono::steady_clock;
  // Steady time by default; tests set a clock of their own (null: back to it).
  static void SetClock(std::function<Clock::time_point()> now);

  HttpCache(std::chrono::seconds maxAge, uint64_t maxBytes) : m_maxAge(maxAge), m_maxBytes(maxBytes) {}

  // The young entry for url, or null (a stale one is dropped).
  const HttpResponse* Find(const std::string& url);
  // Keeps a successful answer unless it says no-store or alone passes the size limit.
  void Store(const std::string& url, const HttpResponse& response);
  bool Remove(const std::string& url);
  size_t Count() const { return m_entries.size(); }
  uint64_t Bytes() const { return m_bytes; }

 private:
  struct Entry {
    std::string url;
    HttpResponse response;
    Clock::time_point stored;
  };
  std::chrono::seconds m_maxAge;
  uint64_t m_maxBytes;
  uint64_t m_bytes = 0;
  std::vector<Entry> m_entries;  // oldest first
};

class HttpClient;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  // All but the sink run on the main thread, inside HttpClient::Dispatch.
  using HeadersHandler = std::function<void(HttpRequest&, const HttpResponse&)>;
  using ProgressHandler = std::function<void(HttpRequest&, int64_t received, int64_t expected)>;
  // Client thread: each segment of body data with the answer's status code.
  using StreamSink = std::function<void(int statusCode, std::span<const uint8_t> data)>;
  // The response is null unless the state is Finished.
  using FinishedHandler = std::function<void(HttpRequest&, const HttpResponse*)>;

  static std::shared_ptr<HttpRequest> Get(std::string url, FinishedHandler onFinished = nullptr);
  // A POST of the parts, in order, as multipart/form-data (libcurl picks the
  // boundary).
  static std::shared_ptr<HttpRequest> PostForm(std::string url, std::vector<HttpFormPart> parts,
                                               FinishedHandler onFinished = nullptr);
  // A POST of the bytes as they are (the caller sets Content-Type).
  static std::shared_ptr<HttpRequest> Post(std::string url, std::string body, FinishedHandler onFinished = nullptr);
  ~HttpRequest();

  // Settings, before Send.
  void SetHeader(std::string name, std::string value);
  // Asks for the bytes from `from` to the end ("Range: bytes=from-").
  void SetRangeFrom(int64_t from);
  // The time-out a request has unless set otherwise.
  static constexpr float kDefaultTimeout = 60.0f;
  // Seconds from sending to the end of the request; 0 for no limit. A limit
  // under a millisecond is one millisecond.
  void SetTimeout(float seconds) { m_timeout = seconds; }
  float Timeout() const { return m_timeout; }
  // Most body bytes held in memory; 0 for no limit. Passing it fails the
  // request with BodyTooLarge. Not used by streamed requests.
  void SetMaxBufferedBytes(int64_t bytes) { m_maxBuffered = bytes; }
  void SetOnHeaders(HeadersHandler handler) { m_onHeaders = std::move(handler); }
  void SetOnProgress(ProgressHandler handler) { m_onProgress = std::move(handler); }
  void SetOnFinished(FinishedHandler handler) { m_onFinished = std::move(handler); }
  // Streams the body to the sink instead of holding it.
  void SetStreamSink(StreamSink sink);
  // False: the host settings are not applied and libcurl's own connect
  // time-out and protocol choice hold (the time-out above still bounds it).
  void SetUseHostSettings(bool use) { m_useHostSettings = use; }

  // Anything the caller wants back in the callbacks (main thread).
  void SetTag(std::any tag) { m_tag = std::move(tag); }
  const std::any& Tag() const { return m_tag; }

  // Main thread. Sending twice does nothing. A plain GET that the local cache
  // holds is answered from it at the next dispatch, without the network.
  void Send();
  // Main thread. Once it returns the sink is not running and is not called
  // again; the final state Aborted arrives through the dispatch, also when
  // the transfer had ended but its end had not been dispatched yet (a
  // request already done stays as it ended).
  void Abort();
  // Main thread: nothing more is reported to anyone, and the sink is dropped
  // (with the same guarantee as Abort). The transfer itself goes on.
  void ClearCallbacks();

  // Main-thread view, updated by the dispatch.
  const std::string& Url() const { return m_url; }
  HttpRequestState State() const { return m_state; }
  bool IsDone() const;
  const HttpResponse* Response() const { return m_state == HttpRequestState::Finished ? &m_response : nullptr; }
  HttpFailure Failure() const { return m_failure; }
  const std::string& ErrorMessage() const { return m_errorMessage; }
  int64_t Received() const { return m_received; }
  int64_t Expected() const { return m_expected; }  // 0 while unknown
  bool FromCache() const { return m_fromCache; }

 private:
  friend class HttpClient;
  explicit HttpRequest(std::string url) : m_url(std::move(url)) {}

  // Client thread: hands a segment to the sink unless aborted or cleared.
  bool DeliverToSink(int statusCode, std::span<const uint8_t> data);
  // A GET the local cache may answer and keep.
  bool IsCacheable() const { return !m_isForm && !m_isRaw && !m_streamed && m_rangeFrom < 0; }

  std::string m_url;
  bool m_isForm = false;
  std::vector<HttpFormPart> m_form;  // read by the client thread once sent
  bool m_isRaw = false;
  std::string m_body;  // the raw POST body, read by the client thread once sent
  std::any m_tag;
  bool m_fromCache = false;
  std::vector<std::pair<std::string, std::string>> m_headers;
  int64_t m_rangeFrom = -1;
  float m_timeout = kDefaultTimeout;
  int64_t m_maxBuffered = 0;
  bool m_useHostSettings = true;
  HttpSettings m_settings;  // taken at Send
  HeadersHandler m_onHeaders;
  ProgressHandler m_onProgress;
  FinishedHandler m_onFinished;

  std::mutex m_sinkMutex;
  StreamSink m_sink;
  bool m_streamed = false;
  std::atomic<bool> m_abortRequested{false};

  // Main thread only.
  HttpRequestState m_state = HttpRequestState::Initial;
  HttpResponse m_response;
  HttpFailure m_failure = HttpFailure::None;
  std::string m_errorMessage;
  int64_t m_received = 0;
  int64_t m_expected = 0;
  bool m_reporting = true;
};

class HttpClient {
 public:
  // The settings for a host name ("*" for every host), created when missing.
  // Read when a request is sent: a host's own entry, else "*". Main thread.
  static HttpSettings& GetHostSettings(const std::string& host);
  static HttpSettings SettingsFor(std::string_view url);
  // Back to one "*" entry with the defaults.
  static void ResetSettings();

  // Main thread: runs every queued header, progress and final-state callback.
  static void Dispatch();
  // Main thread, between frames: waits until a request's final state is
  // queued or `until` has come; true when one is queued (Dispatch hands it
  // over). Headers and progress alone do not end the wait.
  static bool WaitForFinished(std::chrono::steady_clock::time_point until);
  // Requests sent and not yet finished on the client thread.
  static size_t ActiveCount();
  // Aborts everything, joins the client threads and releases libcurl's global
  // state (process end; tests): the static teardown finds nothing left. The
  // final states still reach Dispatch. Safe to call more than once; requests
  // sent afterwards set everything up again.
  static void Shutdown();
  // A client thread runs or libcurl's global state is held: false before
  // the first request and after Shutdown.
  static bool IsRunning();

  // The local response cache; none until one is installed (null removes it).
  static void SetLocalCache(std::shared_ptr<HttpCache> cache);
  static HttpCache* LocalCache();

 private:
  friend class HttpRequest;
  struct Impl;
  static Impl& Get();
};

}  // namespace engine
