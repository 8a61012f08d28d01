// Ours against a reference, timed in turns with the order swapped every
// iteration so that neither always runs second on a warm cache; the medians
// of both (as oursKey and referenceKey, in `scale` units a second: 1e3 for
// milliseconds) and their "ratio".
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace bench_support {

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

template <typename Ours, typename Reference>
void TurnRatio(benchmark::State& state, Ours&& ours, Reference&& reference, const char* oursKey,
               const char* referenceKey, double scale) {
  using Clock = std::chrono::steady_clock;
  const auto run = [](auto& f) {
    if constexpr (std::is_void_v<decltype(f())>) {
      f();
    } else {
      benchmark::DoNotOptimize(f());
    }
  };
  std::vector<double> a, b;
  bool oursFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool runOurs = (turn == 0) == oursFirst;
      const auto start = Clock::now();
      if (runOurs) {
        run(ours);
      } else {
        run(reference);
      }
      (runOurs ? a : b).push_back(std::chrono::duration<double>(Clock::now() - start).count() * scale);
    }
    oursFirst = !oursFirst;
  }
  const double oursMedian = Median(a);
  const double referenceMedian = Median(b);
  state.counters[oursKey] = oursMedian;
  state.counters[referenceKey] = referenceMedian;
  state.counters["ratio"] = oursMedian / referenceMedian;
}

}  // namespace bench_support
