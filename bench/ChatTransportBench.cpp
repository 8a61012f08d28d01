// The chat transport's receiving side: 100,000 answers streamed by the chat gate over
// loopback through WebSocketClient to their callbacks (from the gate's first byte to the last
// callback), against the same bytes, in the pieces the connection raised them in, fed to a
// WebSocketReceiver alone. "ratio" is the transport's time over the receiver's: what the
// socket, the I/O thread, the main-thread hand-over and the callback lookup add.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "SmokeRun.h"
#include "engine/WebSocket.h"
#include "net/rpc/ClientEngine.h"
#include "net/rpc/WebSocketClient.h"
#include "net/rpc/WebSocketReceiver.h"
#include "tools/ChatGate.h"

namespace {

using Clock = std::chrono::steady_clock;
using com::tdnn::WebSocketClient;
using com::tdnn::proto::Answer;
using com::tdnn::proto::Quest;

constexpr int kAnswers = 100000;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void BM_ChatAnswersThroughTheTransportVsTheReceiver(benchmark::State& state) {
  chatgate::ChatGate gate(chatgate::GateOptions{});
  gate.Silent(true);
  gate.Start();
  auto client = WebSocketClient::Create(gate.Url());
  client->AsyncConnect();
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (client->Status() != WebSocketClient::ClientStatus::Connected && Clock::now() < until) {
    engine::WebSocket::Dispatch();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (client->Status() != WebSocketClient::ClientStatus::Connected) {
    state.SkipWithError("the client did not connect to the gate");
    return;
  }
  double transport = 0.0;
  double receiver = 0.0;
  size_t rounds = 0;
  for (auto _ : state) {
    ++rounds;
    // Untimed: the quests, and the gate's answers to them as one stream of bytes.
    int answered = 0;
    std::vector<uint32_t> seqs;
    seqs.reserve(kAnswers);
    for (int i = 0; i < kAnswers; ++i) {
      Quest quest("getmsg");
      client->SendQuest(quest, [&answered](std::shared_ptr<Answer>, int) { ++answered; }, 600);
      seqs.push_back(quest.SeqNum());
    }
    std::vector<uint8_t> stream;
    for (int i = 0; i < kAnswers; ++i) {
      const auto packet = chatgate::AnswerPacket(seqs[i], chatgate::Json{{"mid", i}, {"ok", true}}, false);
      stream.insert(stream.end(), packet.begin(), packet.end());
    }
    if (!gate.WaitForPackets(static_cast<size_t>(kAnswers) * rounds, std::chrono::seconds(60))) {
      state.SkipWithError("the gate did not get the quests");
      return;
    }

    auto start = Clock::now();
    gate.SendRaw(stream, std::vector<size_t>(stream.size() / (64 << 10), 64 << 10));
    while (answered < kAnswers && Seconds(start) < 60.0) engine::WebSocket::Dispatch();
    const double through = Seconds(start);
    if (answered != kAnswers) {
      state.SkipWithError("not every answer arrived");
      return;
    }

    // The receiver alone, in the transport's pieces.
    const size_t piece = WebSocketClient::SocketOptions().chunkSize;
    start = Clock::now();
    com::tdnn::WebSocketReceiver alone;
    std::shared_ptr<Quest> quest;
    std::shared_ptr<Answer> answer;
    int built = 0;
    for (size_t at = 0; at < stream.size(); at += piece) {
      alone.AddBuffer(std::span(stream).subspan(at, std::min(piece, stream.size() - at)));
      while (alone.Done(quest, answer)) built += answer ? 1 : 0;
    }
    const double direct = Seconds(start);
    benchmark::DoNotOptimize(built);

    transport += through;
    receiver += direct;
    state.SetIterationTime(through);
  }
  client->Close();
  engine::WebSocket::Shutdown();
  engine::WebSocket::Dispatch();
  gate.Stop();
  const double n = static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(kAnswers) * state.iterations());
  state.counters["transport_ms"] = transport / n * 1000.0;
  state.counters["receiver_ms"] = receiver / n * 1000.0;
  state.counters["ratio"] = transport / receiver;
}
BENCHMARK(BM_ChatAnswersThroughTheTransportVsTheReceiver)->Iterations(bench_support::Iterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
