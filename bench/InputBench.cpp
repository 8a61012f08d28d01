// The hot-key pass against its reference in the same run ("ratio" is ours
// over the reference's time, both in the thread's processor time): the
// InputManager pass over 200 three-key press chords, the first two keys of
// each held so that every chord is read to its last key, against a plain
// loop of Input.GetKeyDown / GetKeyUp over the same 600 keys.
#include <benchmark/benchmark.h>

#include <time.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "ui/InputManager.h"

namespace {

using Lumora::GameFramework::InputManager;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double Since(double start) { return ThreadSeconds() - start; }

void BM_HotKeyPass200ChordsVsKeyLoop(benchmark::State& state) {
  bench_support::TempFolder dir("hotkeys");
  bench_support::BenchEngine engine(dir.Path(), R"({"Release": 1})");
  auto* manager = engine::GameObject::Create("Entry")->AddComponent<InputManager>();
  // Keys 32..281 (the printable, keypad and arrow range), three per chord.
  std::vector<engine::KeyCode> keys;
  int fired = 0;
  for (int i = 0; i < 200; ++i) {
    std::vector<int> chord;
    for (int k = 0; k < 3; ++k) chord.push_back(32 + (i * 3 + k) % 250);
    for (int code : chord) keys.push_back(static_cast<engine::KeyCode>(code));
    manager->AddHotKey("hk" + std::to_string(i), chord, [&fired] { ++fired; }, true);
    engine::Input::InjectKeyDown(static_cast<engine::KeyCode>(chord[0]));
    engine::Input::InjectKeyDown(static_cast<engine::KeyCode>(chord[1]));
  }
  engine.Tick();
  engine.Tick();

  double ours = 0.0;
  double reference = 0.0;
  for (auto _ : state) {
    double start = ThreadSeconds();
    manager->CheckHotKeys();
    ours += Since(start);

    start = ThreadSeconds();
    int seen = 0;
    for (engine::KeyCode key : keys) {
      seen += engine::Input::GetKeyUp(key) ? 1 : 0;
      seen += engine::Input::GetKeyDown(key) ? 1 : 0;
    }
    benchmark::DoNotOptimize(seen);
    reference += Since(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pass_us"] = ours / n * 1e6;
  state.counters["loop_us"] = reference / n * 1e6;
  state.counters["ratio"] = ours / reference;
  state.counters["fired"] = fired;
}
BENCHMARK(BM_HotKeyPass200ChordsVsKeyLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
