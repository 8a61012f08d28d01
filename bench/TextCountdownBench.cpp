// Benchmark of the full countdown text: 1,000 TextCountdownFull controls
// updated once a frame with a day clock ("123d 01:02:03", written through a
// pooled string of 16 units), against assigning each control a ready string
// of the same 16 units, side by side in one run. "ratio" is the countdown's
// time over the reference's; heap allocations are counted on both sides
// (this program counts every allocation, see FastStringBench.cpp), and
// "countdown_own_allocs" (the difference per update) is what the countdown
// itself allocates once its pools are warm: 0 expected. Timed in the
// thread's processor time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <time.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "lua/LuaEventMgr.h"
#include "luabind/LuaFunction.h"
#include "ui/TextCountdown.h"
#include "ui/TextEx.h"

namespace bench_support {
size_t AllocationCount();
}

namespace {

using namespace Lumora::GameFramework;

constexpr int kControls = 1000;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

TextEx* NewText(engine::Font* font) {
  engine::GameObject* go =
      engine::GameObject::Create("Countdown", nullptr, std::make_unique<engine::RectTransform>(), true);
  static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(engine::Vector2(240.0f, 40.0f));
  auto* text = go->AddComponent<TextEx>();
  text->SetFont(font);
  text->SetFontSize(20);
  return text;
}

// What the countdown shows for t seconds, padded as its pool hands it out.
std::string Ready(int t) {
  const CountdownTime c = CountdownTime::Split(t);
  std::string s = fmt::format("{}d {:02}:{:02}:{:02}", c.day, c.hour, c.minute, c.second);
  s.resize(16, '\0');
  return s;
}

void BM_TextCountdownFullFrameVsReadyString(benchmark::State& state) {
  bench_support::TempFolder dir("countdown");
  bench_support::BenchEngine engine(dir.Path(), R"({"Release": 1})");
  LuaEventMgr::Instance().RegisterFunc(
      LuaEventDefine::GET_I18N_DAY_TIME_FORMAT,
      LuaFunction::FromNative([](const LuaFunction::Arguments&) { return std::any(std::string("{0}d {1}")); }));
  engine::Font* font = engine::Font::Load("Arial");

  std::vector<TextCountdownFull*> countdowns;
  std::vector<TextEx*> plain;
  for (int i = 0; i < kControls; ++i) {
    countdowns.push_back(TextCountdownFull::CreateTextCountdown(NewText(font)));
    plain.push_back(NewText(font));
  }
  constexpr int kStart = 123 * 86400 + 3723;
  // Two ready texts a control, alternating, so that every assignment is a change.
  std::vector<std::string> ready[2];
  for (int i = 0; i < kControls; ++i) {
    ready[0].push_back(Ready(kStart - i));
    ready[1].push_back(Ready(kStart - i - 1));
  }
  // Warm: the pools, the glyphs, each control's strings.
  for (int frame = 0; frame < 4; ++frame) {
    for (int i = 0; i < kControls; ++i) {
      countdowns[static_cast<size_t>(i)]->SetTextWithDayHourMinuteSecond(kStart - i - frame, false);
      plain[static_cast<size_t>(i)]->SetText(ready[frame & 1][static_cast<size_t>(i)]);
    }
  }

  double ours = 0.0;
  double reference = 0.0;
  size_t ourAllocs = 0;
  size_t referenceAllocs = 0;
  int frame = 0;
  for (auto _ : state) {
    size_t allocs = bench_support::AllocationCount();
    double start = ThreadSeconds();
    for (int i = 0; i < kControls; ++i) {
      countdowns[static_cast<size_t>(i)]->SetTextWithDayHourMinuteSecond(kStart - i - frame, false);
    }
    ours += ThreadSeconds() - start;
    ourAllocs += bench_support::AllocationCount() - allocs;

    allocs = bench_support::AllocationCount();
    start = ThreadSeconds();
    const std::vector<std::string>& texts = ready[frame & 1];
    for (int i = 0; i < kControls; ++i) plain[static_cast<size_t>(i)]->SetText(texts[static_cast<size_t>(i)]);
    reference += ThreadSeconds() - start;
    referenceAllocs += bench_support::AllocationCount() - allocs;
    // The count stays within the day, so the text keeps its length.
    frame = (frame + 1) % 50;
  }
  const double updates = static_cast<double>(state.iterations()) * kControls;
  state.counters["countdown_ns"] = ours / updates * 1e9;
  state.counters["ready_ns"] = reference / updates * 1e9;
  state.counters["ratio"] = ours / reference;
  state.counters["countdown_allocs"] = static_cast<double>(ourAllocs) / updates;
  state.counters["ready_allocs"] = static_cast<double>(referenceAllocs) / updates;
  state.counters["countdown_own_allocs"] =
      (static_cast<double>(ourAllocs) - static_cast<double>(referenceAllocs)) / updates;
  state.counters["units"] = static_cast<double>(countdowns.front()->cachedString().size());
}
BENCHMARK(BM_TextCountdownFullFrameVsReadyString)->Unit(benchmark::kMillisecond);

}  // namespace
