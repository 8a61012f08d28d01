#include "engine/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/FullListener.h"
#include "common/TestHttpServer.h"

namespace {

using engine::HttpClient;
using engine::HttpFailure;
using engine::HttpRequest;
using engine::HttpRequestState;
using testing_support::TestHttpServer;

// Dispatches on this (the main) thread until the request is done, at most 10 s.
void Pump(const std::shared_ptr<HttpRequest>& request) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!request->IsDone() && std::chrono::steady_clock::now() < until) {
    HttpClient::Dispatch();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(request->IsDone()) << "request did not end";
}

class HttpClientTest : public ::testing::Test {
 protected:
  void TearDown() override { HttpClient::ResetSettings(); }
  TestHttpServer server;
};

TEST_F(HttpClientTest, InMemoryGetDeliversHeadersProgressAndBodyOnTheMainThread) {
  server.Serve("/v", 200, "hello body", "text/plain");
  const auto main = std::this_thread::get_id();
  std::vector<std::string> events;
  auto request = HttpRequest::Get(server.Url("/v"), [&](HttpRequest& r, const engine::HttpResponse* response) {
    EXPECT_EQ(std::this_thread::get_id(), main);
    EXPECT_EQ(r.State(), HttpRequestState::Finished);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->DataAsText(), "hello body");
    events.push_back("finished");
  });
  request->SetOnHeaders([&](HttpRequest&, const engine::HttpResponse& head) {
    EXPECT_EQ(std::this_thread::get_id(), main);
    EXPECT_EQ(head.statusCode, 200);
    EXPECT_EQ(head.statusText, "OK");
    EXPECT_EQ(head.Header("Content-Type"), "text/plain");
    events.push_back("headers");
  });
  request->Send();
  Pump(request);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.front(), "headers");
  EXPECT_EQ(events.back(), "finished");
  EXPECT_EQ(request->Received(), 10);
}

TEST_F(HttpClientTest, ErrorStatusIsAFinishedAnswer) {
  server.Serve("/missing", 404, "no such file");
  auto request = HttpRequest::Get(server.Url("/missing"));
  request->Send();
  Pump(request);
  ASSERT_EQ(request->State(), HttpRequestState::Finished);
  const auto* response = request->Response();
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->statusCode, 404);
  EXPECT_EQ(response->statusText, "Not Found");
  EXPECT_EQ(response->DataAsText(), "no such file");
}

TEST_F(HttpClientTest, BodyBeyondTheBufferCapFails) {
  server.Serve("/big", 200, std::string(5000, 'x'));
  auto request = HttpRequest::Get(server.Url("/big"));
  request->SetMaxBufferedBytes(4096);
  request->Send();
  Pump(request);
  EXPECT_EQ(request->State(), HttpRequestState::Error);
  EXPECT_EQ(request->Failure(), HttpFailure::BodyTooLarge);
  EXPECT_EQ(request->Response(), nullptr);
}

TEST_F(HttpClientTest, RangeGetStreamsTheRestToTheSinkWithItsStatus) {
  std::string file(3000, '\0');
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>('a' + i % 26);
  server.ServeRanges("/file", file);

  std::mutex m;
  std::string received;
  std::vector<int> statuses;
  auto request = HttpRequest::Get(server.Url("/file"));
  request->SetRangeFrom(1000);
  request->SetStreamSink([&](int status, std::span<const uint8_t> data) {
    std::lock_guard lock(m);
    statuses.push_back(status);
    received.append(data.begin(), data.end());
  });
  std::string contentRange;
  request->SetOnHeaders([&](HttpRequest&, const engine::HttpResponse& head) { contentRange = head.Header("content-range"); });
  request->Send();
  Pump(request);
  ASSERT_EQ(request->State(), HttpRequestState::Finished);
  const auto* response = request->Response();
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->statusCode, 206);
  EXPECT_TRUE(response->data.empty());  // streamed, not held
  EXPECT_EQ(received, file.substr(1000));
  EXPECT_EQ(contentRange, "bytes 1000-2999/3000");
  for (int s : statuses) EXPECT_EQ(s, 206);
  EXPECT_EQ(server.Requests().back().Header("Range"), "bytes=1000-");

  // A range starting at the end: 416 and no body.
  received.clear();
  auto atEnd = HttpRequest::Get(server.Url("/file"));
  atEnd->SetRangeFrom(3000);
  atEnd->SetStreamSink([&](int, std::span<const uint8_t> data) { received.append(data.begin(), data.end()); });
  atEnd->Send();
  Pump(atEnd);
  ASSERT_EQ(atEnd->State(), HttpRequestState::Finished);
  ASSERT_NE(atEnd->Response(), nullptr);
  EXPECT_EQ(atEnd->Response()->statusCode, 416);
}

TEST_F(HttpClientTest, ConnectionClosedMidBodyIsAReceiveFailure) {
  server.ServeCutOff("/cut", std::string(10000, 'y'), 4000);
  auto request = HttpRequest::Get(server.Url("/cut"));
  request->Send();
  Pump(request);
  EXPECT_EQ(request->State(), HttpRequestState::Error);
  EXPECT_EQ(request->Failure(), HttpFailure::ReceiveFailed);
  EXPECT_FALSE(request->ErrorMessage().empty());
}

TEST_F(HttpClientTest, RequestTimeOutAndRefusedConnection) {
  server.ServeLate("/slow", 3000, 200, "late");
  auto slow = HttpRequest::Get(server.Url("/slow"));
  slow->SetTimeout(0.3f);
  const auto start = std::chrono::steady_clock::now();
  slow->Send();
  Pump(slow);
  EXPECT_EQ(slow->State(), HttpRequestState::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

  // A port nobody listens on: take one from a server that has stopped.
  std::string deadUrl;
  {
    TestHttpServer gone;
    deadUrl = gone.Url("/x");
  }
  auto refused = HttpRequest::Get(deadUrl);
  refused->Send();
  Pump(refused);
  EXPECT_EQ(refused->State(), HttpRequestState::Error);
  EXPECT_EQ(refused->Failure(), HttpFailure::CannotConnect);
}

// libcurl reads a limit of 0 ms as none: limits under a millisecond waited for ever (or for its
// own 300 s to connect).
TEST_F(HttpClientTest, LimitsUnderAMillisecondStillEndTheRequest) {
  server.ServeLate("/silent", 600'000, 200, "never");
  auto silent = HttpRequest::Get(server.Url("/silent"));
  silent->SetTimeout(0.0004f);
  silent->Send();
  Pump(silent);
  EXPECT_TRUE(silent->State() == HttpRequestState::TimedOut ||
              silent->State() == HttpRequestState::ConnectionTimedOut)
      << engine::HttpRequestStateName(silent->State());

  testing_support::FullListener full;
  HttpClient::GetHostSettings("127.0.0.1").connectTimeout = 0.0004f;
  auto unconnected = HttpRequest::Get("http://127.0.0.1:" + std::to_string(full.Port()) + "/x");
  unconnected->SetTimeout(0.0f);
  unconnected->Send();
  Pump(unconnected);
  EXPECT_EQ(unconnected->State(), HttpRequestState::ConnectionTimedOut)
      << engine::HttpRequestStateName(unconnected->State());
}

TEST_F(HttpClientTest, AbortEndsTheRequestAndStopsTheSink) {
  server.ServeLate("/slow", 3000, 200, std::string(1000, 'z'));
  int finished = 0;
  std::atomic<int> segments{0};
  auto request = HttpRequest::Get(server.Url("/slow"), [&](HttpRequest& r, const engine::HttpResponse* response) {
    ++finished;
    EXPECT_EQ(r.State(), HttpRequestState::Aborted);
    EXPECT_EQ(response, nullptr);
  });
  request->SetStreamSink([&](int, std::span<const uint8_t>) { ++segments; });
  request->Send();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  request->Abort();
  Pump(request);
  EXPECT_EQ(request->State(), HttpRequestState::Aborted);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(segments.load(), 0);
}

// The transfer has ended on the client thread and its end waits in the queue
// when the main thread aborts: the main thread still saw it running, so the
// abort wins (a stop or restart built on it must not hear the old answer).
TEST_F(HttpClientTest, AnAbortBeforeTheEndIsDispatchedWins) {
  server.Serve("/gone", 404, "no such file");
  server.Serve("/here", 200, "body");
  for (const char* path : {"/gone", "/here"}) {
    int finished = 0;
    auto request = HttpRequest::Get(server.Url(path), [&](HttpRequest& r, const engine::HttpResponse* response) {
      ++finished;
      EXPECT_EQ(r.State(), HttpRequestState::Aborted) << path;
      EXPECT_EQ(response, nullptr) << path;
    });
    request->Send();
    // Not dispatched meanwhile: the end stays queued.
    for (int i = 0; i < 2000 && server.Hits(path) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(server.Hits(path), 1) << path;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_FALSE(request->IsDone());
    request->Abort();
    Pump(request);
    EXPECT_EQ(request->State(), HttpRequestState::Aborted) << path;
    EXPECT_EQ(request->Response(), nullptr) << path;
    EXPECT_EQ(finished, 1) << path;
  }
}

TEST_F(HttpClientTest, ClearedCallbacksReportNothing) {
  server.Serve("/v", 200, "x");
  int calls = 0;
  auto request = HttpRequest::Get(server.Url("/v"), [&](HttpRequest&, const engine::HttpResponse*) { ++calls; });
  request->SetOnProgress([&](HttpRequest&, int64_t, int64_t) { ++calls; });
  request->Send();
  request->ClearCallbacks();
  Pump(request);
  EXPECT_EQ(request->State(), HttpRequestState::Finished);
  EXPECT_EQ(calls, 0);
}

// Between frames the main loop waits on the client: only a final state ends
// the wait, as soon as it is queued, and it reaches the request through Dispatch.
TEST_F(HttpClientTest, WaitingForFinishedRequestsEndsAsOneEnds) {
  HttpClient::Dispatch();  // nothing left over from earlier requests
  server.ServeStall("/stalled", std::string(100000, 'x'), 1000);
  bool headers = false;
  auto request = HttpRequest::Get(server.Url("/stalled"));
  request->SetOnHeaders([&](HttpRequest&, const engine::HttpResponse&) { headers = true; });
  request->Send();
  using Clock = std::chrono::steady_clock;
  // Headers and the first bytes arrive meanwhile; the wait runs to its end.
  auto start = Clock::now();
  EXPECT_FALSE(HttpClient::WaitForFinished(start + std::chrono::milliseconds(300)));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
  HttpClient::Dispatch();
  EXPECT_TRUE(headers);
  EXPECT_FALSE(request->IsDone());

  server.ReleaseStalls();
  start = Clock::now();
  EXPECT_TRUE(HttpClient::WaitForFinished(start + std::chrono::seconds(30)));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(request->IsDone()) << "handed over by Dispatch only";
  HttpClient::Dispatch();
  EXPECT_EQ(request->State(), HttpRequestState::Finished);
  EXPECT_EQ(request->Received(), 100000);
  // Dispatched: nothing is left to wait for.
  EXPECT_FALSE(HttpClient::WaitForFinished(Clock::now() + std::chrono::milliseconds(20)));
}

// Streamed downloads receive on threads of their own: a sink that holds up
// its transfer (a full write queue) holds up neither another download nor
// the plain requests.
TEST_F(HttpClientTest, AHeldUpSinkHoldsUpNoOtherTransfer) {
  server.Serve("/held", 200, std::string(5000, 'h'));
  server.Serve("/other", 200, std::string(7000, 'o'));
  server.Serve("/plain", 200, "plain");
  std::mutex m;
  std::condition_variable released;
  bool release = false;
  std::atomic<bool> holding{false};
  auto held = HttpRequest::Get(server.Url("/held"));
  held->SetStreamSink([&](int, std::span<const uint8_t>) {
    std::unique_lock lock(m);
    holding = true;
    released.wait_for(lock, std::chrono::seconds(5), [&] { return release; });
    holding = false;
  });
  held->Send();
  for (int i = 0; i < 2000 && !holding; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(holding);

  std::atomic<size_t> otherBytes{0};
  auto other = HttpRequest::Get(server.Url("/other"));
  other->SetStreamSink([&](int, std::span<const uint8_t> data) { otherBytes += data.size(); });
  other->Send();
  auto plain = HttpRequest::Get(server.Url("/plain"));
  plain->Send();
  Pump(other);
  Pump(plain);
  EXPECT_TRUE(holding) << "the others finished only after the held sink let go";
  EXPECT_EQ(other->State(), HttpRequestState::Finished);
  EXPECT_EQ(otherBytes.load(), 7000u);
  ASSERT_NE(plain->Response(), nullptr);
  EXPECT_EQ(plain->Response()->DataAsText(), "plain");
  {
    std::lock_guard lock(m);
    release = true;
  }
  released.notify_all();
  Pump(held);
  EXPECT_EQ(held->State(), HttpRequestState::Finished);
}

// More streams at once than the client has threads for them: they share,
// each gets its own body whole, and Shutdown ends every thread.
TEST_F(HttpClientTest, ManyStreamsAtOnceShareTheThreadsAndShutDown) {
  constexpr int kStreams = 20;
  std::vector<std::shared_ptr<HttpRequest>> requests;
  std::vector<std::string> received(kStreams);
  std::mutex m;
  for (int i = 0; i < kStreams; ++i) {
    const std::string path = "/s" + std::to_string(i);
    server.Serve(path, 200, std::string(1000 + 10 * i, static_cast<char>('a' + i)));
    auto request = HttpRequest::Get(server.Url(path));
    request->SetStreamSink([&, i](int, std::span<const uint8_t> data) {
      std::lock_guard lock(m);
      received[i].append(data.begin(), data.end());
    });
    request->Send();
    requests.push_back(std::move(request));
  }
  for (const auto& request : requests) Pump(request);
  for (int i = 0; i < kStreams; ++i) {
    EXPECT_EQ(requests[i]->State(), HttpRequestState::Finished) << i;
    EXPECT_EQ(received[i], std::string(1000 + 10 * i, static_cast<char>('a' + i))) << i;
  }
  EXPECT_EQ(HttpClient::ActiveCount(), 0u);
  HttpClient::Shutdown();
  EXPECT_FALSE(HttpClient::IsRunning());
}

TEST_F(HttpClientTest, HostSettingsFallBackToTheAllHostsEntry) {
  HttpClient::GetHostSettings("*").connectTimeout = 7.0f;
  HttpClient::GetHostSettings("*").enableHttp2 = false;
  HttpClient::GetHostSettings("cdn.example").connectTimeout = 3.0f;
  EXPECT_EQ(HttpClient::SettingsFor("https://CDN.example:8443/a/b").connectTimeout, 3.0f);
  EXPECT_EQ(HttpClient::SettingsFor("http://user@other.example/x").connectTimeout, 7.0f);
  EXPECT_FALSE(HttpClient::SettingsFor("http://other.example/").enableHttp2);
  HttpClient::ResetSettings();
  EXPECT_EQ(HttpClient::SettingsFor("http://other.example/").connectTimeout, 20.0f);
}

TEST_F(HttpClientTest, ShutdownAbortsWhatIsStillOut) {
  server.ServeLate("/slow", 3000, 200, "late");
  auto request = HttpRequest::Get(server.Url("/slow"));
  request->Send();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(HttpClient::IsRunning());
  HttpClient::Shutdown();
  EXPECT_FALSE(HttpClient::IsRunning());  // the thread joined, libcurl released
  HttpClient::Shutdown();                 // a second one has nothing to do
  HttpClient::Dispatch();
  EXPECT_EQ(request->State(), HttpRequestState::Aborted);
  EXPECT_EQ(HttpClient::ActiveCount(), 0u);

  // The client and libcurl start again on the next request.
  server.Serve("/v", 200, "again");
  auto next = HttpRequest::Get(server.Url("/v"));
  next->Send();
  Pump(next);
  const auto* response = next->Response();
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->DataAsText(), "again");
  EXPECT_TRUE(HttpClient::IsRunning());
}

}  // namespace

namespace {

// The local cache: what it keeps, how long, how much, and the GETs it answers.
class HttpCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::HttpCache::SetClock([this] { return now; });
  }
  void TearDown() override {
    HttpClient::SetLocalCache(nullptr);
    engine::HttpCache::SetClock(nullptr);
  }
  static engine::HttpResponse Answer(int status, std::string body, std::string cacheControl = {}) {
    engine::HttpResponse r;
    r.statusCode = status;
    r.data.assign(body.begin(), body.end());
    if (!cacheControl.empty()) r.headers.emplace_back("cache-control", cacheControl);
    return r;
  }
  engine::HttpCache::Clock::time_point now{};
  TestHttpServer server;
};

TEST_F(HttpCacheTest, KeepsSuccessesWhileYoungAndDropsTheOldestPastItsSize) {
  engine::HttpCache cache(std::chrono::seconds(10), 10);
  cache.Store("a", Answer(200, "aaaa"));
  cache.Store("err", Answer(404, "x"));
  cache.Store("private", Answer(200, "p", "private, no-store"));
  cache.Store("big", Answer(200, std::string(11, 'b')));
  EXPECT_EQ(cache.Count(), 1u) << "errors, no-store and what alone passes the size are not kept";
  cache.Store("b", Answer(200, "bbbb"));
  cache.Store("c", Answer(200, "cccc"));
  EXPECT_EQ(cache.Find("a"), nullptr) << "the oldest went past 10 bytes";
  ASSERT_NE(cache.Find("b"), nullptr);
  EXPECT_EQ(cache.Find("b")->DataAsText(), "bbbb");
  EXPECT_EQ(cache.Bytes(), 8u);
  now += std::chrono::seconds(10);
  EXPECT_EQ(cache.Find("b"), nullptr) << "as old as the limit";
  EXPECT_EQ(cache.Count(), 1u);
  EXPECT_TRUE(cache.Remove("c"));
  EXPECT_FALSE(cache.Remove("c"));
  EXPECT_EQ(cache.Bytes(), 0u);
}

TEST_F(HttpCacheTest, AnInstalledCacheAnswersPlainGetsAndKeepsTheTag) {
  server.Serve("/v", 200, "from the server");
  auto get = [&] {
    auto request = HttpRequest::Get(server.Url("/v"));
    request->SetTag(std::string("mine"));
    request->Send();
    Pump(request);
    return request;
  };
  EXPECT_FALSE(get()->FromCache()) << "no cache until one is installed";
  HttpClient::SetLocalCache(std::make_shared<engine::HttpCache>(std::chrono::seconds(60), 1 << 20));
  EXPECT_FALSE(get()->FromCache());
  auto cached = get();
  EXPECT_TRUE(cached->FromCache());
  EXPECT_EQ(cached->Response()->DataAsText(), "from the server");
  EXPECT_EQ(std::any_cast<std::string>(cached->Tag()), "mine");
  EXPECT_EQ(server.Hits("/v"), 2);
  // A ranged GET and a POST go to the server.
  auto ranged = HttpRequest::Get(server.Url("/v"));
  ranged->SetRangeFrom(2);
  ranged->Send();
  Pump(ranged);
  EXPECT_FALSE(ranged->FromCache());
  EXPECT_EQ(server.Hits("/v"), 3);
}

}  // namespace
