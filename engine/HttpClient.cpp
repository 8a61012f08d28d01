#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <list>
#include <thread>

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/Utf.h"

namespace engine {

namespace {

// libcurl's largest receive buffer in the versions we build against.
constexpr long kStreamBufferBytes = 512L * 1024;

// Empties the client's queue once per frame.
class HttpDispatcher final : public Behaviour {
 public:
  std::string TypeName() const override { return "HttpDispatcher"; }

 protected:
  void Update() override { HttpClient::Dispatch(); }
};

std::string HostOf(std::string_view url) {
  size_t start = url.find("://");
  start = start == std::string_view::npos ? 0 : start + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string_view host = url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  if (const size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    return std::string(host.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  }
  if (const size_t colon = host.find(':'); colon != std::string_view::npos) host = host.substr(0, colon);
  return ToLowerInvariant(host);
}

bool IsFileUrl(std::string_view url) { return ToLowerInvariant(url.substr(0, 7)) == "file://"; }

// A positive limit in libcurl's milliseconds: at least 1, as 0 there means none
// (a time-out of 0.0004 s waited for ever), and no more than a long holds.
long LimitMilliseconds(float seconds) {
  const double ms = std::round(static_cast<double>(seconds) * 1000.0);
  return static_cast<long>(std::clamp(ms, 1.0, static_cast<double>(std::numeric_limits<long>::max() / 2)));
}

}  // namespace

// ---------------------------------------------------------------------------
// The client thread and its queue

struct HttpClient::Impl {
  struct Progress {
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> expected{0};
    std::atomic<bool> pending{false};
  };

  // One client thread with its own multi handle. Lane 0 takes every request
  // but the streamed ones; each streamed request gets a lane of its own while
  // there are few enough, so that concurrent big downloads receive on
  // separate cores and one sink's back-pressure holds up only its own lane.
  struct Lane {
    std::vector<std::shared_ptr<HttpRequest>> pending;
    std::thread thread;
    CURLM* multi = nullptr;
    size_t load = 0;  // requests handed to this lane and not yet finished
  };

  // One transfer, owned by its lane's thread.
  struct Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    HttpResponse response;
    bool headersPosted = false;
    bool tooLarge = false;
    std::shared_ptr<Progress> progress = std::make_shared<Progress>();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Impl* impl = nullptr;
    Lane* lane = nullptr;
  };

  Impl() { settings["*"] = HttpSettings{}; }
  ~Impl() { Release(); }

  // Main thread.
  std::map<std::string, HttpSettings> settings;
  Ref<Behaviour> dispatcher;
  std::shared_ptr<HttpCache> cache;

  std::mutex mutex;  // guards everything below
  std::deque<std::function<void()>> events;
  size_t finalStates = 0;  // final states among the events
  std::condition_variable finalQueued;
  std::vector<std::unique_ptr<Lane>> lanes;  // lane 0 first; all kept until Stop
  bool stopping = false;
  bool curlInitialised = false;  // libcurl's global state is held
  std::atomic<size_t> active{0};

  // Lanes beside lane 0 for streamed requests; more concurrent streams share them.
  static constexpr size_t kStreamLanes = 8;

  void Post(std::function<void()> event, bool isFinal = false) {
    {
      std::lock_guard lock(mutex);
      events.push_back(std::move(event));
      if (isFinal) ++finalStates;
    }
    if (isFinal) finalQueued.notify_all();
  }

  void WakeAllLocked() {
    for (auto& lane : lanes) {
      if (lane->multi) curl_multi_wakeup(lane->multi);
    }
  }

  void Wake() {
    std::lock_guard lock(mutex);
    WakeAllLocked();
  }

  // mutex held. Streamed requests take the least loaded of their lanes,
  // opening a new one while every open one is busy.
  Lane& ChooseLaneLocked(bool streamed) {
    if (lanes.empty()) lanes.push_back(std::make_unique<Lane>());
    if (!streamed) return *lanes.front();
    Lane* best = nullptr;
    for (size_t i = 1; i < lanes.size(); ++i) {
      if (!best || lanes[i]->load < best->load) best = lanes[i].get();
    }
    if ((!best || best->load > 0) && lanes.size() < 1 + kStreamLanes) {
      lanes.push_back(std::make_unique<Lane>());
      best = lanes.back().get();
    }
    return *best;
  }

  void Submit(std::shared_ptr<HttpRequest> request) {
    ++active;
    std::lock_guard lock(mutex);
    if (!curlInitialised) {
      curl_global_init(CURL_GLOBAL_DEFAULT);
      curlInitialised = true;
    }
    Lane& lane = ChooseLaneLocked(request->m_streamed);
    if (!lane.multi) lane.multi = curl_multi_init();
    ++lane.load;
    lane.pending.push_back(std::move(request));
    if (!lane.thread.joinable()) {
      stopping = false;
      lane.thread = std::thread([this, &lane] { Run(lane); });
    }
    curl_multi_wakeup(lane.multi);
  }

  void Stop() {
    std::vector<std::thread*> threads;
    {
      std::lock_guard lock(mutex);
      for (auto& lane : lanes) {
        if (lane->thread.joinable()) threads.push_back(&lane->thread);
      }
      if (threads.empty()) return;
      stopping = true;
      WakeAllLocked();
    }
    // The lanes stay in place while their threads run: they are only dropped below.
    for (std::thread* t : threads) t->join();
    std::lock_guard lock(mutex);
    for (auto& lane : lanes) {
      if (lane->multi) curl_multi_cleanup(lane->multi);
    }
    lanes.clear();
    stopping = false;
  }

  // Stop, then libcurl's global state goes too; the next Submit sets both up again.
  void Release() {
    Stop();
    std::lock_guard lock(mutex);
    if (!curlInitialised) return;
    curl_global_cleanup();
    curlInitialised = false;
  }

  bool Holds() {
    std::lock_guard lock(mutex);
    if (curlInitialised) return true;
    for (auto& lane : lanes) {
      if (lane->thread.joinable()) return true;
    }
    return false;
  }

  // ---- client threads, each on its own lane ----

  void Run(Lane& lane) {
    std::list<Transfer> transfers;
    CURLM* const multi = lane.multi;
    for (;;) {
      std::vector<std::shared_ptr<HttpRequest>> added;
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        added.swap(lane.pending);
      }
      for (auto& request : added) Start(lane, transfers, std::move(request));
      for (auto it = transfers.begin(); it != transfers.end();) {
        if (it->request->m_abortRequested.load()) {
          Finish(*it, CURLE_ABORTED_BY_CALLBACK);
          it = transfers.erase(it);
        } else {
          ++it;
        }
      }
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        for (auto it = transfers.begin(); it != transfers.end(); ++it) {
          if (it->easy != msg->easy_handle) continue;
          const CURLcode result = msg->data.result;
          Finish(*it, result);
          transfers.erase(it);
          break;
        }
      }
      curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    // Stopping: everything still out ends as aborted.
    std::vector<std::shared_ptr<HttpRequest>> unstarted;
    {
      std::lock_guard lock(mutex);
      unstarted.swap(lane.pending);
    }
    for (auto& request : unstarted) Start(lane, transfers, std::move(request));
    for (auto& t : transfers) Finish(t, CURLE_ABORTED_BY_CALLBACK);
  }

  void Start(Lane& lane, std::list<Transfer>& transfers, std::shared_ptr<HttpRequest> request) {
    Transfer& t = transfers.emplace_back();
    t.impl = this;
    t.lane = &lane;
    t.request = std::move(request);
    HttpRequest& r = *t.request;
    CURL* easy = t.easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, r.m_url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    if (r.m_isForm) {
      t.mime = BuildForm(easy, r.m_form);
      curl_easy_setopt(easy, CURLOPT_MIMEPOST, t.mime);
    } else if (r.m_isRaw) {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.m_body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.m_body.data());
    } else {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    if (r.m_useHostSettings) {
      if (r.m_settings.connectTimeout > 0.0f) {
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, LimitMilliseconds(r.m_settings.connectTimeout));
      }
      curl_easy_setopt(easy, CURLOPT_HTTP_VERSION,
                       r.m_settings.enableHttp2 ? CURL_HTTP_VERSION_2TLS : CURL_HTTP_VERSION_1_1);
    }
    if (r.m_timeout > 0.0f) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, LimitMilliseconds(r.m_timeout));
    for (const auto& [name, value] : r.m_headers) {
      t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    }
    if (t.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    const std::string range = r.m_rangeFrom >= 0 ? fmt::format("{}-", r.m_rangeFrom) : std::string();
    if (!range.empty()) curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());  // copied by libcurl
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    // Fewer, larger segments: the sink's cost is per call, the default is 16 KiB.
    if (r.m_streamed) curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kStreamBufferBytes);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    curl_multi_add_handle(lane.multi, easy);
  }

  // libcurl copies names and data, so the parts may go once it returns.
  static curl_mime* BuildForm(CURL* easy, const std::vector<HttpFormPart>& parts) {
    curl_mime* mime = curl_mime_init(easy);
    for (const HttpFormPart& part : parts) {
      curl_mimepart* p = curl_mime_addpart(mime);
      curl_mime_name(p, part.name.c_str());
      curl_mime_data(p, part.data.data(), part.data.size());
      if (!part.fileName.empty()) curl_mime_filename(p, part.fileName.c_str());
      if (!part.contentType.empty()) curl_mime_type(p, part.contentType.c_str());
    }
    return mime;
  }

  static size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
      // A new answer (after a redirect or an interim 100): start over.
      t.response.headers.clear();
      t.response.statusText.clear();
      const size_t code = line.find(' ');
      const size_t text = code == std::string_view::npos ? code : line.find(' ', code + 1);
      if (text != std::string_view::npos) t.response.statusText = std::string(line.substr(text + 1));
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
      t.response.headers.emplace_back(ToLowerInvariant(line.substr(0, colon)), std::string(value));
    }
    return n;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (!t.headersPosted) t.impl->PostHeaders(t);
    HttpRequest& r = *t.request;
    if (r.m_streamed) {
      return r.DeliverToSink(t.response.statusCode, {reinterpret_cast<const uint8_t*>(data), n}) ? n : 0;
    }
    if (r.m_abortRequested.load()) return 0;
    if (r.m_maxBuffered > 0 && t.response.data.size() + n > static_cast<uint64_t>(r.m_maxBuffered)) {
      t.tooLarge = true;
      return 0;
    }
    t.response.data.insert(t.response.data.end(), data, data + n);
    return n;
  }

  static int OnProgress(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    if (t.request->m_abortRequested.load()) return 1;
    Progress& p = *t.progress;
    if (p.received.load() == received && p.expected.load() == expected) return 0;
    p.received = received;
    p.expected = expected;
    if (!p.pending.exchange(true)) {
      t.impl->Post([request = t.request, progress = t.progress] {
        progress->pending = false;
        request->m_received = progress->received.load();
        request->m_expected = progress->expected.load();
        if (request->m_reporting && request->m_onProgress) {
          request->m_onProgress(*request, request->m_received, request->m_expected);
        }
      });
    }
    return 0;
  }

  void PostHeaders(Transfer& t) {
    t.headersPosted = true;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status == 0 && IsFileUrl(t.request->m_url)) {
      status = 200;
      t.response.statusText = "OK";
    }
    t.response.statusCode = static_cast<int>(status);
    HttpResponse head;
    head.statusCode = t.response.statusCode;
    head.statusText = t.response.statusText;
    head.headers = t.response.headers;
    Post([request = t.request, head = std::move(head)] {
      request->m_response.statusCode = head.statusCode;
      request->m_response.statusText = head.statusText;
      request->m_response.headers = head.headers;
      if (request->m_reporting && request->m_onHeaders) request->m_onHeaders(*request, head);
    });
  }

  // Posts the final state and releases the handle.
  void Finish(Transfer& t, CURLcode result) {
    HttpRequest& r = *t.request;
    HttpRequestState state = HttpRequestState::Finished;
    HttpFailure failure = HttpFailure::None;
    std::string message;
    if (r.m_abortRequested.load()) {
      state = HttpRequestState::Aborted;
    } else if (result == CURLE_OK) {
      if (!t.headersPosted) PostHeaders(t);
    } else {
      message = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
      state = HttpRequestState::Error;
      long osError = 0;
      curl_easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osError);
      switch (result) {
        case CURLE_ABORTED_BY_CALLBACK: state = HttpRequestState::Aborted; break;
        case CURLE_OPERATION_TIMEDOUT: {
          curl_off_t connected = 0;
          curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connected);
          state = connected == 0 && !IsFileUrl(r.m_url) ? HttpRequestState::ConnectionTimedOut
                                                         : HttpRequestState::TimedOut;
          break;
        }
        case CURLE_COULDNT_RESOLVE_HOST: failure = HttpFailure::CannotResolveHost; break;
        case CURLE_COULDNT_CONNECT:
          failure = osError == ENETUNREACH || osError == EHOSTUNREACH ? HttpFailure::NoNetwork
                                                                      : HttpFailure::CannotConnect;
          break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE: failure = HttpFailure::Tls; break;
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE: failure = HttpFailure::ReceiveFailed; break;
        case CURLE_GOT_NOTHING: failure = HttpFailure::NoData; break;
        case CURLE_FILE_COULDNT_READ_FILE: failure = HttpFailure::FileUnreadable; break;
        case CURLE_WRITE_ERROR:
          if (t.tooLarge) {
            failure = HttpFailure::BodyTooLarge;
            message = fmt::format("response body larger than {} bytes", r.m_maxBuffered);
          } else {
            failure = HttpFailure::Other;
          }
          break;
        default: failure = HttpFailure::Other; break;
      }
      if (state != HttpRequestState::Error) failure = HttpFailure::None;
    }
    curl_multi_remove_handle(t.lane->multi, t.easy);
    {
      std::lock_guard lock(mutex);
      --t.lane->load;
    }
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headers);
    curl_mime_free(t.mime);
    t.easy = nullptr;
    t.headers = nullptr;
    t.mime = nullptr;

    HttpResponse response = std::move(t.response);
    if (state != HttpRequestState::Finished) response.data.clear();
    Post([this, request = std::move(t.request), state, failure, message = std::move(message),
          response = std::move(response)]() mutable {
      --active;
      // An abort asked for before this end reached the main thread wins: the
      // caller saw the request still running, and a stop or a restart built
      // on the abort must not hear the old answer instead.
      if (request->m_abortRequested.load() && state != HttpRequestState::Aborted) {
        state = HttpRequestState::Aborted;
        failure = HttpFailure::None;
        message.clear();
      }
      request->m_state = state;
      request->m_failure = failure;
      request->m_errorMessage = std::move(message);
      if (state == HttpRequestState::Finished) {
        request->m_response = std::move(response);
        if (request->m_expected == 0) request->m_expected = static_cast<int64_t>(request->m_response.data.size());
        request->m_received = std::max(request->m_received, request->m_expected);
        if (cache && request->IsCacheable()) cache->Store(request->m_url, request->m_response);
      }
      auto onFinished = std::move(request->m_onFinished);
      request->m_onHeaders = nullptr;
      request->m_onProgress = nullptr;
      if (request->m_reporting && onFinished) onFinished(*request, request->Response());
    }, true);
  }
};

// ---------------------------------------------------------------------------
// HttpCache

namespace {
std::function<HttpCache::Clock::time_point()>& CacheClock() {
  static std::function<HttpCache::Clock::time_point()> now;
  return now;
}
HttpCache::Clock::time_point CacheNow() { return CacheClock() ? CacheClock()() : HttpCache::Clock::now(); }

bool SaysNoStore(const HttpResponse& response) {
  return ToLowerInvariant(response.Header("cache-control")).find("no-store") != std::string::npos;
}
}  // namespace

void HttpCache::SetClock(std::function<Clock::time_point()> now) { CacheClock() = std::move(now); }

const HttpResponse* HttpCache::Find(const std::string& url) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (it->url != url) continue;
    if (CacheNow() - it->stored >= m_maxAge) {
      m_bytes -= it->response.data.size();
      m_entries.erase(it);
      return nullptr;
    }
    return &it->response;
  }
  return nullptr;
}

void HttpCache::Store(const std::string& url, const HttpResponse& response) {
  if (!response.IsSuccess() || SaysNoStore(response)) return;
  Remove(url);
  if (response.data.size() > m_maxBytes) return;
  m_entries.push_back(Entry{url, response, CacheNow()});
  m_bytes += response.data.size();
  while (m_bytes > m_maxBytes && !m_entries.empty()) {
    m_bytes -= m_entries.front().response.data.size();
    m_entries.erase(m_entries.begin());
  }
}

bool HttpCache::Remove(const std::string& url) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (it->url != url) continue;
    m_bytes -= it->response.data.size();
    m_entries.erase(it);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// HttpClient

HttpClient::Impl& HttpClient::Get() {
  static Impl impl;
  return impl;
}

HttpSettings& HttpClient::GetHostSettings(const std::string& host) { return Get().settings[ToLowerInvariant(host)]; }

HttpSettings HttpClient::SettingsFor(std::string_view url) {
  auto& settings = Get().settings;
  if (auto it = settings.find(HostOf(url)); it != settings.end()) return it->second;
  return settings["*"];
}

void HttpClient::ResetSettings() {
  auto& settings = Get().settings;
  settings.clear();
  settings["*"] = HttpSettings{};
}

void HttpClient::Dispatch() {
  Impl& impl = Get();
  std::deque<std::function<void()>> events;
  {
    std::lock_guard lock(impl.mutex);
    events.swap(impl.events);
    impl.finalStates = 0;
  }
  for (auto& event : events) {
    try {
      event();
    } catch (const std::exception& e) {
      Debug::LogError(fmt::format("HTTP callback failed: {}", e.what()));
    } catch (...) {
      Debug::LogError("HTTP callback failed");
    }
  }
}

bool HttpClient::WaitForFinished(std::chrono::steady_clock::time_point until) {
  Impl& impl = Get();
  std::unique_lock lock(impl.mutex);
  return impl.finalQueued.wait_until(lock, until, [&impl] { return impl.finalStates > 0; });
}

size_t HttpClient::ActiveCount() { return Get().active.load(); }

void HttpClient::Shutdown() { Get().Release(); }

bool HttpClient::IsRunning() { return Get().Holds(); }

void HttpClient::SetLocalCache(std::shared_ptr<HttpCache> cache) { Get().cache = std::move(cache); }

HttpCache* HttpClient::LocalCache() { return Get().cache.get(); }

// ---------------------------------------------------------------------------
// HttpRequest

const char* HttpRequestStateName(HttpRequestState state) {
  switch (state) {
    case HttpRequestState::Initial: return "Initial";
    case HttpRequestState::Processing: return "Processing";
    case HttpRequestState::Finished: return "Finished";
    case HttpRequestState::Error: return "Error";
    case HttpRequestState::Aborted: return "Aborted";
    case HttpRequestState::ConnectionTimedOut: return "ConnectionTimedOut";
    case HttpRequestState::TimedOut: return "TimedOut";
  }
  return "Unknown";
}

std::string HttpResponse::Header(std::string_view name) const {
  const std::string lower = ToLowerInvariant(name);
  for (const auto& [key, value] : headers) {
    if (key == lower) return value;
  }
  return {};
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url, FinishedHandler onFinished) {
  std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url)));
  request->m_onFinished = std::move(onFinished);
  return request;
}

std::shared_ptr<HttpRequest> HttpRequest::PostForm(std::string url, std::vector<HttpFormPart> parts,
                                                   FinishedHandler onFinished) {
  std::shared_ptr<HttpRequest> request = Get(std::move(url), std::move(onFinished));
  request->m_isForm = true;
  request->m_form = std::move(parts);
  return request;
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string body, FinishedHandler onFinished) {
  std::shared_ptr<HttpRequest> request = Get(std::move(url), std::move(onFinished));
  request->m_isRaw = true;
  request->m_body = std::move(body);
  return request;
}

HttpRequest::~HttpRequest() = default;

void HttpRequest::SetHeader(std::string name, std::string value) {
  m_headers.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::SetRangeFrom(int64_t from) { m_rangeFrom = from < 0 ? -1 : from; }

void HttpRequest::SetStreamSink(StreamSink sink) {
  std::lock_guard lock(m_sinkMutex);
  m_sink = std::move(sink);
  m_streamed = m_sink != nullptr;
}

bool HttpRequest::IsDone() const {
  return m_state != HttpRequestState::Initial && m_state != HttpRequestState::Processing;
}

void HttpRequest::Send() {
  MainThread::Check("HttpRequest::Send");
  if (m_state != HttpRequestState::Initial) return;
  m_state = HttpRequestState::Processing;
  m_settings = HttpClient::SettingsFor(m_url);
  HttpClient::Impl& impl = HttpClient::Get();
  if (!impl.dispatcher && Engine::Current() && Application::IsPlaying()) {
    GameObject* go = GameObject::Create("HttpDispatcher");
    SceneManager::DontDestroyOnLoad(go);
    impl.dispatcher = go->AddComponent<HttpDispatcher>();
  }
  if (impl.cache && IsCacheable()) {
    if (const HttpResponse* cached = impl.cache->Find(m_url)) {
      // Answered at the next dispatch, as a transfer's end would be.
      impl.Post([request = shared_from_this(), response = *cached]() mutable {
        if (request->IsDone()) return;
        request->m_fromCache = true;
        request->m_state = request->m_abortRequested.load() ? HttpRequestState::Aborted : HttpRequestState::Finished;
        if (request->m_state == HttpRequestState::Finished) {
          request->m_response = std::move(response);
          request->m_expected = request->m_received = static_cast<int64_t>(request->m_response.data.size());
        }
        auto onFinished = std::move(request->m_onFinished);
        request->m_onHeaders = nullptr;
        request->m_onProgress = nullptr;
        if (request->m_reporting && onFinished) onFinished(*request, request->Response());
      }, true);
      return;
    }
  }
  impl.Submit(shared_from_this());
}

void HttpRequest::Abort() {
  {
    std::lock_guard lock(m_sinkMutex);
    m_abortRequested = true;
  }
  if (m_state == HttpRequestState::Processing) HttpClient::Get().Wake();
}

void HttpRequest::ClearCallbacks() {
  {
    std::lock_guard lock(m_sinkMutex);
    m_sink = nullptr;
  }
  m_reporting = false;
  m_onHeaders = nullptr;
  m_onProgress = nullptr;
  m_onFinished = nullptr;
}

bool HttpRequest::DeliverToSink(int statusCode, std::span<const uint8_t> data) {
  std::lock_guard lock(m_sinkMutex);
  if (m_abortRequested.load()) return false;
  if (m_sink) m_sink(statusCode, data);
  return true;
}

}  // namespace engine
