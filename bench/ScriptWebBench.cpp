// The scripts' web paths against their bare engine pieces, frames unthrottled:
// - 10,000 small text messages from the loopback peer to a Lua handler through
//   WebSocketProxy, against a bare Beast client reading them on this thread;
// - 1,000 small HttpGets through the task routines, against HttpClient's
//   direct in-memory GET of the same file, both 4 at a time.
// "ratio" is the scripts' path over the bare one.
#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "BenchSupport.h"
#include "SmokeRun.h"
#include "core/TaskManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/WebSocket.h"
#include "facade/LuaBinder.h"
#include "facade/LuaHelper.h"
#include "luabind/State.h"
#include "tools/ChatGate.h"
#include "tools/DevServer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMessages = 10000;
constexpr int kGets = 1000;
// GETs in flight at once: the dev server's listen queue is short, and a
// connect dropped there waits for the kernel's SYN retries.
constexpr int kWave = 4;

// Reading the steady clock afresh on each call lets the same helper measure a finished span and
// serve as the deadline test inside the waiting loops.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Sends the messages from the gate's side; true when all were handed over.
void Flood(chatgate::ChatGate& gate) {
  // Without a connection argument the text goes to the newest connection, so this reaches the bare
  // client only because that one connected after the proxy. The strings are built here just as in
  // the proxied loop, so both sides pay for the formatting.
  for (int i = 0; i < kMessages; ++i) gate.SendText("message " + std::to_string(i));
}

void BM_ProxyTextToLuaVsBareBeast(benchmark::State& state) {
  chatgate::ChatGate gate(chatgate::GateOptions{});
  gate.Silent(true);
  gate.Start();
  // The Lua state is declared after the gate and so is destroyed before it. WS must be set before
  // the script runs, because the script's last line opens the proxy with it.
  cobalt::lua::State lua;
  Lumora::GameFramework::LuaBinder::Bind(lua);
  lua.SetGlobal("WS", gate.Url());
  lua.DoString(R"(
    local P = Lumora.GameFramework.WebSocketProxy
    heard, opened = 0, false
    proxy = P.New()
    proxy:SetOpenHandler(P.OpenHandler(function() opened = true end))
    proxy:SetMessageHandler(P.MessageHandler(function(m) heard = heard + 1 end))
    proxy:Open(WS)
  )", "=bench");
  // The open handler runs from Dispatch on this thread, so waiting without calling it would never
  // see opened change. Ten seconds bound the wait, and a failure leaves before the timed loop
  // starts.
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (!lua.GetGlobal<bool>("opened") && Clock::now() < until) engine::WebSocket::Dispatch();
  if (!lua.GetGlobal<bool>("opened")) {
    state.SkipWithError("the proxy did not connect");
    return;
  }
  namespace beast = boost::beast;
  boost::asio::io_context io;
  boost::asio::ip::tcp::resolver resolver(io);
  beast::websocket::stream<boost::asio::ip::tcp::socket> bare(io);
  // This connection is made only after the proxy reports open. The timed loop addresses the proxy
  // as connection 1 and the bare client as the latest, so swapping the two connects would send
  // each flood to the wrong reader.
  boost::asio::connect(bare.next_layer(), resolver.resolve("127.0.0.1", std::to_string(gate.Port())));
  bare.handshake("127.0.0.1", "/");

  double proxied = 0.0;
  double direct = 0.0;
  int rounds = 0;
  for (auto _ : state) {
    ++rounds;
    // The proxy's connection is the gate's first; the bare client is the latest.
    auto start = Clock::now();
    // The clock is already running, so the proxied time covers building and sending the texts as
    // well as their delivery to the Lua handler.
    for (int i = 0; i < kMessages; ++i) gate.SendText("message " + std::to_string(i), 1);
    // The Lua counter is not reset between rounds, so the target is cumulative: in round 3 the
    // loop waits for heard to reach 30,000.
    const int want = kMessages * rounds;
    while (lua.GetGlobal<int>("heard") < want && Seconds(start) < 60.0) engine::WebSocket::Dispatch();
    const double through = Seconds(start);
    if (lua.GetGlobal<int>("heard") < want) {
      state.SkipWithError("not every message reached the handler");
      return;
    }
    start = Clock::now();
    Flood(gate);
    beast::flat_buffer buffer;
    for (int i = 0; i < kMessages; ++i) {
      // Each read blocks until one whole message has arrived, so exactly kMessages reads drain the
      // flood. The buffer is emptied after each one, as read appends to what is already there.
      bare.read(buffer);
      buffer.consume(buffer.size());
    }
    const double alone = Seconds(start);
    proxied += through;
    direct += alone;
    // Only the proxied span becomes the benchmark's own time. The bare span is summed apart and
    // shows up in the counters.
    state.SetIterationTime(through);
  }
  boost::system::error_code ec;
  // The error_code overload keeps a failed closing handshake from throwing out of the benchmark.
  bare.close(beast::websocket::close_code::normal, ec);
  lua.DoString("proxy:Close()", "=bench");
  // The proxy is closed from Lua first, then the sockets are shut down, and one more Dispatch runs
  // while the Lua state and its handlers still exist. The gate stops last.
  engine::WebSocket::Shutdown();
  engine::WebSocket::Dispatch();
  gate.Stop();
  const double n = static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(kMessages) * state.iterations());
  state.counters["proxy_ms"] = proxied / n * 1000.0;
  state.counters["beast_ms"] = direct / n * 1000.0;
  // Both sums cover the same rounds, so the round count cancels out and the totals can be divided
  // directly.
  state.counters["ratio"] = proxied / direct;
}
BENCHMARK(BM_ProxyTextToLuaVsBareBeast)->Iterations(bench_support::Iterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

class TaskHost final : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "BenchTaskHost"; }
};

void BM_HttpGetRoutinesVsDirectGet(benchmark::State& state) {
  bench_support::TempFolder folder("scriptweb");
  bench_support::Write(folder.Path() / "content" / "small.txt", bench_support::Bytes("small answer"));
  devserver::Options options;
  options.root = folder.Path() / "content";
  devserver::DevServer server(options);
  server.Start();
  const std::string url = server.Base() + "/small.txt";
  bench_support::BenchEngine engine(folder.Path(), R"({"Release": 1})");
  engine::GameObject* go = engine::GameObject::Create("BenchTaskHost");
  // TaskManager gets a component on a live object as its host, so the object and the engine have
  // to exist before this call. The Tick that follows runs one frame before anything is timed.
  Lumora::GameFramework::TaskManager::Instance().Init(go->AddComponent<TaskHost>());
  engine.Tick();

  double routines = 0.0;
  double direct = 0.0;
  for (auto _ : state) {
    int answered = 0;
    auto start = Clock::now();
    // The outer loop has no step of its own, as the inner loop advances sent by 4. kGets should
    // stay a multiple of kWave: 1,000 makes 250 full waves, while 1,001 would send 1,004.
    for (int sent = 0; sent < kGets && Seconds(start) < 60.0;) {
      for (int i = 0; i < kWave; ++i, ++sent) {
        Lumora::GameFramework::LuaHelper::HttpGet(url, [&answered](const std::string&) { ++answered; });
      }
      while (answered < sent && Seconds(start) < 60.0) engine.Tick();
    }
    const double through = Seconds(start);
    // The 60 second limit can end either loop early, so the count is checked before the time is
    // recorded.
    if (answered < kGets) {
      state.SkipWithError(("not every routine answered: " + std::to_string(answered) + " of " +
                           std::to_string(kGets) + " after " + std::to_string(through) + " s")
                              .c_str());
      return;
    }
    int done = 0;
    start = Clock::now();
    // The vector holds a reference to every request until the round ends. Reserving the full count
    // up front keeps its growth out of the timed span.
    std::vector<std::shared_ptr<engine::HttpRequest>> requests;
    requests.reserve(kGets);
    for (int sent = 0; sent < kGets && Seconds(start) < 60.0;) {
      for (int i = 0; i < kWave; ++i, ++sent) {
        auto request =
            engine::HttpRequest::Get(url, [&done](engine::HttpRequest&, const engine::HttpResponse*) { ++done; });
        // Send only starts the request. The callback that raises done comes through
        // HttpClient::Dispatch, which the wait below calls directly instead of ticking whole
        // engine frames.
        request->Send();
        requests.push_back(std::move(request));
      }
      while (done < sent && Seconds(start) < 60.0) engine::HttpClient::Dispatch();
    }
    const double alone = Seconds(start);
    routines += through;
    direct += alone;
    state.SetIterationTime(through);
  }
  // The client is shut down and dispatched once more while the server is still up, and the server
  // stops after that.
  engine::HttpClient::Shutdown();
  engine::HttpClient::Dispatch();
  server.Stop();
  const double n = static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(kGets) * state.iterations());
  state.counters["routines_ms"] = routines / n * 1000.0;
  state.counters["direct_ms"] = direct / n * 1000.0;
  state.counters["ratio"] = routines / direct;
}
BENCHMARK(BM_HttpGetRoutinesVsDirectGet)->Iterations(bench_support::Iterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
