// The chat client's push path: 100,000 distinct pushes decoded and handed through the master
// processor (filter, message build, the game's processor, the posted callback) to a counting
// game processor, against decoding the same packets alone ("ratio": what the handling adds).
// And the duplicate filter's cost per new message with 1,000,000 live entries against 1,000
// ("ratio" near 1: expiry reads the front of a time index, not the whole cache).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "SmokeRun.h"
#include "net/chat/DuplicatedMessageFilter.h"
#include "net/chat/RTMCallbackQueue.h"
#include "net/chat/RTMMasterProcessor.h"
#include "net/rpc/Message.h"
#include "net/rpc/WebSocketReceiver.h"

namespace {

using Clock = std::chrono::steady_clock;
using com::tdnn::common::ValueMap;
using com::tdnn::proto::Answer;
using com::tdnn::proto::Quest;
using namespace com::tdnn::rtm;

// Encodes all pushes once into a single byte stream, which each iteration decodes twice through
// the same Decode helper: first with every quest handed to the master processor's handler, then
// with a bare counter. The game processor's count shows whether each push came through. The filter
// benchmark fills a new filter to a given size and times only the messages added after that, once
// for a large and once for a small cache.
constexpr int kPushes = 100000;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

class CountingProcessor final : public RTMQuestProcessor {
 public:
  void PushMessage(std::shared_ptr<RTMMessage>) override { ++count; }
  int count = 0;
};

std::vector<uint8_t> PushStream() {
  std::vector<uint8_t> stream;
  for (int i = 0; i < kPushes; ++i) {
    // Sequence numbers start at 1, and each push has its own mid, so the duplicate filter has no
    // reason to drop one.
    Quest quest("pushmsg", false, static_cast<uint32_t>(i + 1),
                ValueMap{{"from", int64_t{9}}, {"to", int64_t{5}}, {"mid", int64_t{i}}, {"mtype", 1},
                         {"msg", "hello there"}, {"attrs", ""}, {"mtime", int64_t{1700000000000}}});
    const auto raw = quest.Raw();
    stream.insert(stream.end(), raw.begin(), raw.end());
  }
  return stream;
}

// Feeds the stream in pieces of 8,192 bytes, so 20,000 bytes would arrive as 8,192, 8,192 and
// 3,616. Packets can straddle two pieces, and the receiver is kept across them to join the parts.
template <typename Fn>
void Decode(const std::vector<uint8_t>& stream, Fn&& onQuest) {
  com::tdnn::WebSocketReceiver receiver;
  std::shared_ptr<Quest> quest;
  std::shared_ptr<Answer> answer;
  constexpr size_t piece = 8u << 10;
  for (size_t at = 0; at < stream.size(); at += piece) {
    receiver.AddBuffer(std::span(stream).subspan(at, std::min(piece, stream.size() - at)));
    // One piece can complete several packets or none, so the receiver is drained until it reports
    // nothing more.
    while (receiver.Done(quest, answer)) {
      if (quest) onQuest(quest);
    }
  }
}

void BM_PushesThroughTheMasterProcessorVsDecodingAlone(benchmark::State& state) {
  const std::vector<uint8_t> stream = PushStream();
  double handled = 0.0, decoded = 0.0;
  for (auto _ : state) {
    // Both processors are new in each iteration: the stream repeats the same ids, which a filter
    // kept from the last pass would take for duplicates.
    auto game = std::make_shared<CountingProcessor>();
    auto master = std::make_shared<RTMMasterProcessor>();
    master->SetProcessor(game);
    // Matches the "to" field of the pushes.
    master->SetUid(5);
    const auto handler = master->GetWebSocketQuestProcessDelegate("pushmsg");
    auto start = Clock::now();
    Decode(stream, [&](const std::shared_ptr<Quest>& q) { handler(q); });
    const double through = Seconds(start);
    // Empties the queue of the callbacks this pass posted, after the clock is read, so they
    // neither count in the time nor pile up over iterations.
    RTMCallbackQueue::Clear();
    if (game->count != kPushes) {
      state.SkipWithError("not every push was delivered");
      return;
    }
    int seen = 0;
    start = Clock::now();
    Decode(stream, [&](const std::shared_ptr<Quest>&) { ++seen; });
    const double alone = Seconds(start);
    benchmark::DoNotOptimize(seen);
    handled += through;
    decoded += alone;
    state.SetIterationTime(through);
  }
  const double n = static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(kPushes) * state.iterations());
  state.counters["handled_ms"] = handled / n * 1000.0;
  state.counters["decoded_ms"] = decoded / n * 1000.0;
  state.counters["ratio"] = handled / decoded;
}
BENCHMARK(BM_PushesThroughTheMasterProcessorVsDecodingAlone)->Iterations(bench_support::Iterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

// Nanoseconds per new message with `live` entries already cached (all in the window).
double FilterCost(int64_t live) {
  DuplicatedMessageFilter filter;
  // The fill uses 1 as first argument and the timed loop 2, so the timed messages are new to the
  // filter although their ids start at 0 again.
  for (int64_t i = 0; i < live; ++i) filter.CheckP2PMessage(1, i);
  constexpr int64_t kNew = 100000;
  const auto start = Clock::now();
  for (int64_t i = 0; i < kNew; ++i) benchmark::DoNotOptimize(filter.CheckP2PMessage(2, i));
  // Seconds to nanoseconds per message: 0.02 s for 100,000 messages gives 200.
  return Seconds(start) / static_cast<double>(kNew) * 1e9;
}

void BM_DuplicateFilterWithAMillionEntriesVsAThousand(benchmark::State& state) {
  double large = 0.0, small = 0.0;
  for (auto _ : state) {
    const double big = FilterCost(1000000);
    const double little = FilterCost(1000);
    large += big;
    small += little;
    // Turns the cost per message back into seconds for the whole timed loop, so 200 ns becomes
    // 0.02 s; filling the filter is left out. The 100,000 must stay equal to kNew in FilterCost.
    state.SetIterationTime(big * 1e-9 * 100000);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ns_per_new_1M"] = large / n;
  state.counters["ns_per_new_1K"] = small / n;
  state.counters["ratio"] = large / small;
}
BENCHMARK(BM_DuplicateFilterWithAMillionEntriesVsAThousand)->Iterations(bench_support::Iterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
