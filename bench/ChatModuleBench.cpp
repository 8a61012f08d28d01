// The chat queries' answer path and the chat module's drain. A 1,000-row history answer read
// from its bytes and built into messages by BuildHistoryMessageResult, against decoding its
// map alone ("ratio": what building the messages adds). And ChatModule::UpdateCallback raising
// 100 history events of 20 messages in a frame, against the same 100 LuaEventMgr calls made
// directly with the same arguments ("ratio": what the queue and the records add).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "SmokeRun.h"
#include "boot/ModuleManager.h"
#include "common/ProcessReset.h"
#include "facade/LuaBinder.h"
#include "lua/LuaEventMgr.h"
#include "luabind/ExportedArg.h"
#include "luabind/State.h"
#include "net/chat/ChatModule.h"
#include "net/chat/RTMClient.h"
#include "net/rpc/Message.h"
#include "net/rpc/MsgUnpacker.h"

namespace {

using Clock = std::chrono::steady_clock;
using com::tdnn::common::Value;
using com::tdnn::common::ValueList;
using com::tdnn::common::ValueMap;
using namespace com::tdnn::rtm;
using namespace Lumora::GameFramework;

// Runs each chat path and its baseline one after the other in the same iteration, on input
// prepared before the timing starts, and sums the two times separately. The first benchmark works
// from one encoded answer body, the second from one shared message list and parameter object.
// Manual time reports the full path only, while the counters give averages per answer or per frame
// and the quotient of the sums. The event benchmark needs a reset process, the registered module
// and a bound Lua state before it raises anything.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Encodes a whole answer and cuts off its first 16 bytes, so that what remains can go straight to
// MsgUnpacker. Rows are positional lists, and the fifth field is true where i % 10 is 9, which
// makes 100 such rows in 1,000.
std::vector<uint8_t> HistoryAnswerBody(int rows) {
  ValueList msgs;
  for (int i = 0; i < rows; ++i) {
    msgs.push_back(Value(ValueList{Value(int64_t{1000} + i), Value(int64_t{77}), Value(30), Value(int64_t{5000} + i),
                                   Value(i % 10 == 9), Value("a chat line of ordinary length"), Value(""),
                                   Value(int64_t{1700000000000})}));
  }
  com::tdnn::proto::Answer answer(1, false,
                                  ValueMap{{"num", rows},
                                           {"lastid", int64_t{2000}},
                                           {"begin", int64_t{1}},
                                           {"end", int64_t{2}},
                                           {"msgs", std::move(msgs)}});
  const std::vector<uint8_t> raw = answer.Raw();
  return std::vector<uint8_t>(raw.begin() + 16, raw.end());  // header and sequence number
}

void BM_HistoryAnswerBuiltVsItsMapDecodedAlone(benchmark::State& state) {
  const std::vector<uint8_t> body = HistoryAnswerBody(1000);
  constexpr int kRounds = 50;
  double built = 0.0, decoded = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    int kept = 0;
    for (int r = 0; r < kRounds; ++r) {
      // Unpacking again in every round puts the decoding cost into this time as well as into the
      // baseline. A ratio of 1.5 would therefore mean that building the messages adds half of the
      // decoding time.
      const com::tdnn::proto::Answer answer(1, false, com::tdnn::msgpack::MsgUnpacker::Unpack(body));
      kept += RTMClient::BuildHistoryMessageResult(42, answer).count;
    }
    const double through = Seconds(start);
    // Of 1,000 rows the 100 with a true fifth field are expected to be left out, so 50 rounds must
    // keep 45,000. The test comes after the clock is read and is not timed.
    if (kept != 900 * kRounds) {
      state.SkipWithError("the history kept the wrong rows");
      return;
    }
    start = Clock::now();
    size_t entries = 0;
    for (int r = 0; r < kRounds; ++r) entries += com::tdnn::msgpack::MsgUnpacker::Unpack(body).Size();
    const double alone = Seconds(start);
    // Uses the sum, so the compiler cannot drop the baseline loop as dead code.
    benchmark::DoNotOptimize(entries);
    built += through;
    decoded += alone;
    // Divided by the rounds, so the reported time is that of one answer, not of 50.
    state.SetIterationTime(through / kRounds);
  }
  const double n = static_cast<double>(state.iterations()) * kRounds;
  state.counters["built_us"] = built / n * 1e6;
  state.counters["decoded_us"] = decoded / n * 1e6;
  state.counters["ratio"] = built / decoded;
}
BENCHMARK(BM_HistoryAnswerBuiltVsItsMapDecodedAlone)->Iterations(bench_support::Iterations(3))->UseManualTime()->Unit(benchmark::kMicrosecond);

// One addition per event keeps the Lua work small and equal on both sides. The eight parameters
// line up with the eight arguments of the direct CallFunc below.
constexpr const char* kHandler = R"(
  seen = 0
  LuaHelper.RegisterFunc(804, function(count, lastId, desc, b, e, msgs, code, other)
    seen = seen + count
  end)
)";

void BM_UpdateCallbackVsDirectEventCalls(benchmark::State& state) {
  testing_support::ResetClientProcess();
  ModuleManager::Instance().Add<ChatModule>(true);
  ChatModule* module = ChatModule::Instance();
  {
    // The Lua state belongs to the inner block, so it is closed before the process reset at the
    // end.
    cobalt::lua::State lua;
    LuaBinder::Bind(lua);
    lua.DoString(kHandler, "=bench");
    // The list and the parameter object are built once and shared by all events, so neither timed
    // loop includes building messages.
    auto messages = std::make_shared<HistoryMessageList>();
    for (int i = 0; i < 20; ++i) {
      auto m = std::make_shared<HistoryMessage>();
      m->stringMessage = "a chat line";
      messages->push_back(std::move(m));
    }
    auto other = std::make_shared<ChatProxy::HistoryOtherParam>(2, 42, 20, 0, 0);
    constexpr int kFrames = 50;
    double drained = 0.0, direct = 0.0;
    for (auto _ : state) {
      auto start = Clock::now();
      for (int f = 0; f < kFrames; ++f) {
        // A frame's 100 events are all queued before the single UpdateCallback, and both the
        // queueing and the draining are timed.
        for (int i = 0; i < 100; ++i) module->AddHistoryCallback(20, 7, true, 1, 2, messages, 0, other);
        module->UpdateCallback();
      }
      const double through = Seconds(start);
      LuaEventMgr& events = LuaEventMgr::Instance();
      start = Clock::now();
      for (int f = 0; f < kFrames; ++f) {
        for (int i = 0; i < 100; ++i) {
          // Integer widths are spelled out, because plain literals would all be passed as int.
          events.CallFunc(LuaEventDefine::CHAT_HISTORY_CALLBACK, int32_t{20}, int64_t{7}, true, int64_t{1},
                          int64_t{2}, cobalt::lua::Exported(messages), int32_t{0}, cobalt::lua::Exported(other));
        }
      }
      const double alone = Seconds(start);
      drained += through;
      direct += alone;
      state.SetIterationTime(through / kFrames);
    }
    const double n = static_cast<double>(state.iterations()) * kFrames;
    state.counters["frame_us"] = drained / n * 1e6;
    state.counters["direct_us"] = direct / n * 1e6;
    state.counters["ratio"] = drained / direct;
    // Listeners go while the Lua state that defined the handler is still open.
    LuaEventMgr::Instance().RemoveAllListeners();
  }
  testing_support::ResetClientProcess();
}
BENCHMARK(BM_UpdateCallbackVsDirectEventCalls)->Iterations(bench_support::Iterations(3))->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
