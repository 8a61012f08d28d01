#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

#include "common/EngineFixture.h"
#include "common/TestHttpServer.h"
#include "engine/AsyncOperation.h"
#include "engine/HttpClient.h"
#include "engine/RequestOwner.h"
#include "engine/WebRequest.h"

namespace {

using engine::HttpRequest;
using engine::HttpRequestState;
using engine::RequestOwner;
using testing_support::TestHttpServer;

// The engine's frames dispatch the client's queue and pump the operations.
class RequestOwnerTest : public testing_support::EngineTest {
 protected:
  bool StepUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // A request whose answer comes only after 3 s, counting every callback.
  std::shared_ptr<HttpRequest> SlowRequest(int& calls) {
    auto request =
        HttpRequest::Get(server.Url("/slow"), [&calls](HttpRequest&, const engine::HttpResponse*) { ++calls; });
    request->SetOnHeaders([&calls](HttpRequest&, const engine::HttpResponse&) { ++calls; });
    request->SetOnProgress([&calls](HttpRequest&, int64_t, int64_t) { ++calls; });
    return request;
  }
  void SetUp() override {
    EngineTest::SetUp();
    server.ServeLate("/slow", 3000, 200, "late");
    server.Serve("/quick", 200, "quick");
  }
  TestHttpServer server;
};

TEST_F(RequestOwnerTest, EveryWayOfDroppingARunningRequestClearsItsCallbacksAndAbortsIt) {
  using Owner = std::optional<RequestOwner<HttpRequest>>;
  const std::pair<const char*, std::function<void(Owner&)>> drops[] = {
      {"Reset", [](Owner& o) { o->Reset(); }},
      {"another request", [this](Owner& o) { *o = HttpRequest::Get(server.Url("/quick")); }},
      {"an owner moved over it", [](Owner& o) { *o = RequestOwner<HttpRequest>(); }},
      {"destruction", [](Owner& o) { o.reset(); }},
  };
  for (const auto& [how, drop] : drops) {
    int calls = 0;
    const std::shared_ptr<HttpRequest> request = SlowRequest(calls);
    Owner owner(std::in_place, request);
    (*owner)->Send();
    EXPECT_TRUE(owner->InFlight()) << how;
    drop(owner);
    ASSERT_TRUE(StepUntil([&] { return request->IsDone(); })) << how;
    // Aborted, not answered: the answer would come only after 3 s.
    EXPECT_EQ(request->State(), HttpRequestState::Aborted) << how;
    EXPECT_EQ(calls, 0) << how << ": not even the abort is reported";
  }
}

TEST_F(RequestOwnerTest, ReleaseHandsTheRequestOutUnabortedAndUnheard) {
  int calls = 0;
  RequestOwner<HttpRequest> owner(
      HttpRequest::Get(server.Url("/quick"), [&calls](HttpRequest&, const engine::HttpResponse*) { ++calls; }));
  owner->Send();
  const std::shared_ptr<HttpRequest> request = owner.Release();
  EXPECT_FALSE(owner);
  ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
  EXPECT_EQ(request->State(), HttpRequestState::Finished);
  EXPECT_EQ(calls, 0);

  // Held to its end, the same request reports; dropping an ended one aborts nothing.
  const auto watched =
      HttpRequest::Get(server.Url("/quick"), [&calls](HttpRequest&, const engine::HttpResponse*) { ++calls; });
  RequestOwner<HttpRequest> heard(watched);
  heard->Send();
  ASSERT_TRUE(StepUntil([&] { return watched->IsDone(); }));
  EXPECT_EQ(calls, 1);
  heard.Reset();
  EXPECT_EQ(watched->State(), HttpRequestState::Finished);
}

TEST_F(RequestOwnerTest, DroppedOperationsReportToNobody) {
  // Held: the operation reports once at the end of a frame.
  int reports = 0;
  RequestOwner<engine::ResourceRequest> held(engine::ResourceRequest::LoadAsync("nothing/here"));
  held->completed = [&reports](engine::AsyncOperation&) { ++reports; };
  Step();
  EXPECT_EQ(reports, 1);

  // Dropped before its frame: finished with nobody told.
  RequestOwner<engine::ResourceRequest> dropped(engine::ResourceRequest::LoadAsync("nothing/here"));
  dropped->completed = [&reports](engine::AsyncOperation&) { ++reports; };
  dropped.Reset();
  Step(2);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(engine::AsyncOperation::PendingCount(), 0u);

  // A web request operation is disposed: its transfer is aborted, not waited for.
  int calls = 0;
  auto web = engine::WebRequest::Get(server.Url("/slow"));
  web->SetOnCompleted([&calls](engine::WebRequest&) { ++calls; });
  const auto operation = engine::WebRequestAsyncOperation::Send(std::move(web));
  RequestOwner<engine::WebRequestAsyncOperation> sent(operation);
  sent->completed = [&reports](engine::AsyncOperation&) { ++reports; };
  const auto started = std::chrono::steady_clock::now();
  sent.Reset();
  Step();
  ASSERT_TRUE(StepUntil([] { return engine::HttpClient::ActiveCount() == 0; }));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_TRUE(operation->isDone());
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(calls, 0);
}

}  // namespace
