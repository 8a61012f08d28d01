// Benchmark of the pinball path text scanner: a 1 MiB path text (a header
// and about 100,000 numbers in five-value points) read by
// PinBallUI::AnalyzePathData, against std::from_chars over the same numbers
// already split into their texts, timed in turns in one run. "ratio" is the
// scanner's time over the reference's (goal: at most 2).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "ui/PinBallUI.h"

namespace {

using Lumora::GameFramework::PinBallUI;

std::string MakePathText() {
  std::string text = "time=12.5,enter=1,exit=2,hit1=3,hit2=4,paths={";
  for (int i = 0; text.size() < (1u << 20); ++i) {
    const int k = i / 5;
    switch (i % 5) {
      case 0: text += fmt::format("{:.3f}", k * 0.001); break;
      case 1: text += std::to_string(k % 9); break;
      case 2: text += fmt::format("{:.2f}", (k % 640) * 0.37); break;
      case 3: text += fmt::format("{:.2f}", (k % 960) * -0.53); break;
      default: text += fmt::format("{:.1f}", (k * 7) % 360 + 0.5); break;
    }
    text += ',';
  }
  text += "0,0,0,0,0}";
  return text;
}

void BM_PinBallPathScan(benchmark::State& state) {
  const std::string text = MakePathText();
  const size_t open = text.find('{');
  std::vector<std::string_view> parts;
  for (size_t from = open + 1;;) {
    const size_t comma = text.find(',', from);
    const size_t end = comma == std::string::npos ? text.size() - 1 : comma;
    parts.emplace_back(text.data() + from, end - from);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{};
  Clock::duration reference{};
  PinBallUI::PathData data;
  std::string error;
  std::vector<float> values;
  values.reserve(parts.size());
  for (auto _ : state) {
    auto t0 = Clock::now();
    const bool ok = PinBallUI::AnalyzePathData(text, 100.0f, data, error);
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(data.points.data());
    values.clear();
    for (std::string_view p : parts) {
      float v = 0.0f;
      std::from_chars(p.data(), p.data() + p.size(), v);
      values.push_back(v);
    }
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(values.data());
    ours += t1 - t0;
    reference += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["points"] = static_cast<double>(data.points.size());
  state.counters["scan_us"] = std::chrono::duration<double, std::micro>(ours).count() / n;
  state.counters["from_chars_us"] = std::chrono::duration<double, std::micro>(reference).count() / n;
  state.counters["ratio"] = std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(reference).count();
}
BENCHMARK(BM_PinBallPathScan)->Unit(benchmark::kMillisecond);

}  // namespace
