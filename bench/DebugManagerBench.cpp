// The debug manager's log listener in a RELEASE configuration (where it runs
// too: crash reports are formatted in every build) against a listener that
// only counts, over the same 100,000 log lines: warnings, and errors that
// repeat in runs of ten among five messages ("ratio" is ours over the
// reference's time, both in the thread's processor time; goal within 1.5x).
#include <benchmark/benchmark.h>

#include <time.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "devtools/DebugManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace {

using Lumora::GameFramework::DebugManager;

constexpr int kLines = 100000;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Line {
  engine::LogType type;
  std::string text;
};

std::vector<Line> MakeLines() {
  std::vector<Line> lines;
  lines.reserve(kLines);
  for (int i = 0; i < kLines; ++i) {
    if (i % 2 == 0) {
      lines.push_back({engine::LogType::Warning, "slow frame " + std::to_string(i % 7)});
    } else {
      lines.push_back({engine::LogType::Error, "NullReferenceException in handler " + std::to_string((i / 20) % 5)});
    }
  }
  return lines;
}

void WriteAll(const std::vector<Line>& lines) {
  for (const Line& l : lines) engine::Logger::Write(l.type, l.text);
}

void BM_DebugManagerListeningVsCountingListener(benchmark::State& state) {
  bench_support::TempFolder dir("debugmanager");
  bench_support::BenchEngine engine(dir.Path(), R"({"Release": "RELEASE"})");
  const std::vector<Line> lines = MakeLines();
  double ours = 0.0;
  double reference = 0.0;
  int reports = 0;
  int counted = 0;
  for (auto _ : state) {
    engine::GameObject* host = engine::GameObject::Create("Main");
    DebugManager* manager = host->AddComponent<DebugManager>();
    engine.Tick();  // Start: the listener subscribes
    double start = ThreadSeconds();
    WriteAll(lines);
    ours += ThreadSeconds() - start;
    reports += manager->ReportCount();
    engine::GameObject::DestroyImmediate(host);
    engine::Logger::Write(engine::LogType::Log, "");  // the orphaned listener takes itself off

    const int id = engine::Logger::AddListener([&counted](const engine::LogEntry&) { ++counted; });
    start = ThreadSeconds();
    WriteAll(lines);
    reference += ThreadSeconds() - start;
    engine::Logger::RemoveListener(id);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["manager_ms"] = ours / n * 1e3;
  state.counters["counting_ms"] = reference / n * 1e3;
  state.counters["ratio"] = ours / reference;
  state.counters["reports_per_run"] = reports / n;
  state.counters["counted_per_run"] = counted / n;
}
BENCHMARK(BM_DebugManagerListeningVsCountingListener)->Unit(benchmark::kMillisecond);

}  // namespace
