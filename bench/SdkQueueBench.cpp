// The SDK's callback queue: a burst of 1,000 callbacks from 4 platform
// threads, each one the proxy's entry (a masked log line and the enqueue),
// drained in one frame into a delegate; against the same actions through a
// plain mutex-guarded std::deque, drained the same way.
#include <benchmark/benchmark.h>

#include <barrier>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/ProcessReset.h"
#include "engine/Log.h"
#include "platform/sdk/QbAndroidWrappers.h"
#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/SdkJson.h"

namespace {

constexpr int kThreads = 4;
// Must divide evenly by kThreads, since each producer runs kBurst / kThreads calls (1000 / 4 =
// 250). A remainder would be dropped and the final count check would fail.
constexpr int kBurst = 1000;
const std::string kText = R"({"callback_function_name":"OnPaymentPurchaseSuccess","product_id":"gem_1","through_cargo":"c"})";

struct Counting : qbgame::QbPaymentDelegate {
  // A plain int is enough, because the queued actions run on the draining thread and not on the
  // producers.
  int purchases = 0;
  void OnInitializeSuccess(qbgame::QbProductList) override {}
  void OnInitializeError(std::shared_ptr<qbgame::QbError>) override {}
  void OnPurchaseSuccess(const std::string&, const std::string&) override { ++purchases; }
  void OnPurchaseError(std::shared_ptr<qbgame::QbError>) override {}
};

// Four producers that run one burst share each time the main thread asks.
class Producers {
 public:
  // Both barriers count one party more than there are producers, the extra one being the thread
  // that calls Burst. The threads start in the constructor body, when all the members they use are
  // already built.
  explicit Producers(std::function<void()> produceOne)
      : m_produce(std::move(produceOne)), m_start(kThreads + 1), m_done(kThreads + 1) {
    for (int t = 0; t < kThreads; ++t) {
      m_threads.emplace_back([this] {
        for (;;) {
          m_start.arrive_and_wait();
          // Read only after the start barrier, which orders it after the destructor's write, so
          // the flag needs no atomic.
          if (m_stop) return;
          for (int i = 0; i < kBurst / kThreads; ++i) m_produce();
          m_done.arrive_and_wait();
        }
      });
    }
  }
  // The flag has to be set before arriving at the barrier: the producers are parked there and look
  // at it as soon as they are released. They leave without touching m_done, so only the start
  // barrier is met here.
  ~Producers() {
    m_stop = true;
    m_start.arrive_and_wait();
    for (auto& t : m_threads) t.join();
  }
  // Returns once all four shares are queued, so the drain that follows sees the whole burst and
  // never races with a producer.
  void Burst() {
    m_start.arrive_and_wait();
    m_done.arrive_and_wait();
  }

 private:
  std::function<void()> m_produce;
  std::barrier<> m_start;
  std::barrier<> m_done;
  bool m_stop = false;
  std::vector<std::thread> m_threads;
};

void Quiet() {
  engine::Logger::SetStderrEnabled(false);
  engine::Logger::SetFilter(engine::LogType::Warning);
  testing_support::ResetClientProcess();
}

void BM_SdkCallbackBurst(benchmark::State& state) {
  Quiet();
  Counting delegate;
  // Declared after the delegate, so its destructor joins the threads before the delegate goes
  // away.
  Producers producers([&delegate] {
    qbgame::Android::CallbackDispatch::Enter(
        "QbPaymentCNAndroid", kText,
        [&delegate](const std::string& text) { qbgame::Android::CallbackDispatch::Payment(delegate, text); });
  });
  for (auto _ : state) {
    producers.Burst();
    qbgame::QbSdkUtils::Instance().ExcuitMainThreadCallback();
  }
  // The delegate counts across all iterations: 5 iterations must give 5,000 purchases.
  if (delegate.purchases != kBurst * static_cast<int>(state.iterations())) state.SkipWithError("callbacks lost");
  state.SetItemsProcessed(state.iterations() * kBurst);
  testing_support::ResetClientProcess();
}

void BM_SdkCallbackBurstMutexDeque(benchmark::State& state) {
  Quiet();
  Counting delegate;
  std::mutex mutex;
  std::deque<std::function<void()>> queue;
  // The masked line is built as an argument, so its cost is paid on this side too, whatever the
  // log filter then does with it.
  Producers producers([&] {
    // The same work as the proxy's entry, on a plain queue.
    qbgame::LogD("synMainThread QbPaymentCNAndroid action in：" + qbgame::Internal::MaskJsonText(kText));
    // The text is copied into each action, so every queued entry owns its string.
    std::function<void()> action = [&delegate, text = kText] {
      qbgame::Android::CallbackDispatch::Payment(delegate, text);
    };
    std::lock_guard lock(mutex);
    queue.push_back(std::move(action));
  });
  for (auto _ : state) {
    producers.Burst();
    // The lock covers only the empty test and the pop. The action runs after the inner scope has
    // released it, and the break on an empty queue releases it as well.
    for (;;) {
      std::function<void()> action;
      {
        std::lock_guard lock(mutex);
        if (queue.empty()) break;
        action = std::move(queue.front());
        queue.pop_front();
      }
      action();
    }
  }
  if (delegate.purchases != kBurst * static_cast<int>(state.iterations())) state.SkipWithError("callbacks lost");
  state.SetItemsProcessed(state.iterations() * kBurst);
  testing_support::ResetClientProcess();
}

}  // namespace

// Wall time is used because much of the work happens on the producer threads, while the main
// thread waits at a barrier.
BENCHMARK(BM_SdkCallbackBurst)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SdkCallbackBurstMutexDeque)->Unit(benchmark::kMicrosecond)->UseRealTime();
