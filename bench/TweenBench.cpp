// Benchmarks of the tweens, each against a reference in the same run
// ("ratio" is ours over the reference's time, in the thread's processor
// time):
// - EvaluateEase over every ease number and 1,000,000 values of t, against
//   the same equations called directly;
// - one runner update of 10,000 live MoveLocal tweens, against a flat loop
//   doing the same clamp, blend and local-position write; "allocations" is
//   what the timed updates allocate (0 expected);
// - starting and cancelling 1,000 tweens per frame on warm pools, with the
//   runner's update that recycles them; "allocations" per frame (0 expected).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "BenchSupport.h"
#include "SmokeRun.h"
#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TweenMath.h"
#include "fx/tween/ExTween.h"

namespace bench_support {
size_t AllocationCount();  // FastStringBench.cpp counts every operator new of the program
}

namespace {

using engine::TweenMath;
using engine::Vector3;
using TweenEx::ExTween;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kTimes = 1000000;
constexpr int kEases = 39;

// The equation of one ease number, called directly.
template <typename F>
float SumOver(const std::vector<float>& ts, F&& f) {
  float sum = 0.0f;
  for (float t : ts) sum += f(t);
  return sum;
}

float DirectSum(int n, const std::vector<float>& ts) {
  const float o = 1.0f, p = 0.3f;
  switch (n) {
    case 2: return SumOver(ts, [](float t) { return TweenMath::EaseOutQuad(t); });
    case 3: return SumOver(ts, [](float t) { return TweenMath::EaseInQuad(t); });
    case 4: return SumOver(ts, [](float t) { return TweenMath::EaseInOutQuad(t); });
    case 5: return SumOver(ts, [](float t) { return TweenMath::EaseInCubic(t); });
    case 6: return SumOver(ts, [](float t) { return TweenMath::EaseOutCubic(t); });
    case 7: return SumOver(ts, [](float t) { return TweenMath::EaseInOutCubic(t); });
    case 8: return SumOver(ts, [](float t) { return TweenMath::EaseInQuart(t); });
    case 9: return SumOver(ts, [](float t) { return TweenMath::EaseOutQuart(t); });
    case 10: return SumOver(ts, [](float t) { return TweenMath::EaseInOutQuart(t); });
    case 11: return SumOver(ts, [](float t) { return TweenMath::EaseInQuint(t); });
    case 12: return SumOver(ts, [](float t) { return TweenMath::EaseOutQuint(t); });
    case 13: return SumOver(ts, [](float t) { return TweenMath::EaseInOutQuint(t); });
    case 14: return SumOver(ts, [](float t) { return TweenMath::EaseInSine(t); });
    case 15: return SumOver(ts, [](float t) { return TweenMath::EaseOutSine(t); });
    case 16: return SumOver(ts, [](float t) { return TweenMath::EaseInOutSine(t); });
    case 17: return SumOver(ts, [](float t) { return TweenMath::EaseInExpo(t); });
    case 18: return SumOver(ts, [](float t) { return TweenMath::EaseOutExpo(t); });
    case 19: return SumOver(ts, [](float t) { return TweenMath::EaseInOutExpo(t); });
    case 20: return SumOver(ts, [](float t) { return TweenMath::EaseInCirc(t); });
    case 21: return SumOver(ts, [](float t) { return TweenMath::EaseOutCirc(t); });
    case 22: return SumOver(ts, [](float t) { return TweenMath::EaseInOutCirc(t); });
    case 23: return SumOver(ts, [](float t) { return TweenMath::EaseInBounce(t); });
    case 24: return SumOver(ts, [](float t) { return TweenMath::EaseOutBounce(t); });
    case 25: return SumOver(ts, [](float t) { return TweenMath::EaseInOutBounce(t); });
    case 26: return SumOver(ts, [o](float t) { return TweenMath::EaseInBack(t, o); });
    case 27: return SumOver(ts, [o](float t) { return TweenMath::EaseOutBack(t, o); });
    case 28: return SumOver(ts, [o](float t) { return TweenMath::EaseInOutBack(t, o); });
    case 29: return SumOver(ts, [o, p](float t) { return TweenMath::EaseInElastic(t, o, p); });
    case 30: return SumOver(ts, [o, p](float t) { return TweenMath::EaseOutElastic(t, o, p); });
    case 31: return SumOver(ts, [o, p](float t) { return TweenMath::EaseInOutElastic(t, o, p); });
    case 32: return SumOver(ts, [](float t) { return TweenMath::EaseSpring(t); });
    case 33: {
      const engine::AnimationCurve& c = TweenMath::ShakeCurve();
      return SumOver(ts, [&c](float t) { return c.Evaluate(t); });
    }
    case 34: {
      const engine::AnimationCurve& c = TweenMath::PunchCurve();
      return SumOver(ts, [&c](float t) { return c.Evaluate(t); });
    }
    default: return SumOver(ts, [](float t) { return t; });
  }
}

void BM_EvaluateEaseVsDirect(benchmark::State& state) {
  std::vector<float> ts(kTimes);
  for (int i = 0; i < kTimes; ++i) ts[static_cast<size_t>(i)] = static_cast<float>(i) / (kTimes - 1);
  double oursTime = 0.0, referenceTime = 0.0;
  for (auto _ : state) {
    double start = ThreadSeconds();
    float ours = 0.0f;
    for (int n = 0; n < kEases; ++n) {
      for (float t : ts) ours += TweenMath::EvaluateEase(n, t, 1.0f, 0.3f, nullptr);
    }
    benchmark::DoNotOptimize(ours);
    oursTime += ThreadSeconds() - start;
    start = ThreadSeconds();
    float direct = 0.0f;
    for (int n = 0; n < kEases; ++n) direct += DirectSum(n, ts);
    benchmark::DoNotOptimize(direct);
    referenceTime += ThreadSeconds() - start;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["dispatch_ms"] = oursTime / n * 1e3;
  state.counters["direct_ms"] = referenceTime / n * 1e3;
  state.counters["ratio"] = oursTime / referenceTime;
}
BENCHMARK(BM_EvaluateEaseVsDirect)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Iterations(3));

constexpr int kLive = 10000;

void BM_RunnerUpdateVsFlatLoop(benchmark::State& state) {
  bench_support::TempFolder dir("tweens");
  bench_support::BenchEngine engine(dir.Path(), R"({"Release": 1})");
  ExTween* runner = ExTween::Instance();
  runner->Reserve(kLive);
  std::vector<engine::Transform*> ours, flat;
  for (int i = 0; i < kLive; ++i) {
    ours.push_back(engine::GameObject::Create("ours")->transform());
    flat.push_back(engine::GameObject::Create("flat")->transform());
  }
  // Long enough that none completes while measured.
  for (engine::Transform* t : ours) ExTween::MoveLocal(t->gameObject(), Vector3(100, 50, 25), 1e9f);
  struct Flat {
    engine::Transform* t;
    Vector3 start, target;
    float dt, time;
  };
  std::vector<Flat> reference;
  for (engine::Transform* t : flat) reference.push_back({t, t->LocalPosition(), Vector3(100, 50, 25), 0.0f, 1e9f});
  const float dt = engine::Time::DeltaTime();
  runner->Update();  // warm
  const size_t allocationsBefore = bench_support::AllocationCount();
  double oursTime = 0.0, referenceTime = 0.0;
  for (auto _ : state) {
    double start = ThreadSeconds();
    runner->Update();
    oursTime += ThreadSeconds() - start;
    start = ThreadSeconds();
    for (Flat& f : reference) {
      f.dt += dt;
      const float k = std::clamp(f.dt / f.time, 0.0f, 1.0f);
      f.t->SetLocalPosition(f.start + (f.target - f.start) * k);
    }
    referenceTime += ThreadSeconds() - start;
  }
  const size_t allocations = bench_support::AllocationCount() - allocationsBefore;
  const double n = static_cast<double>(state.iterations());
  state.counters["update_us"] = oursTime / n * 1e6;
  state.counters["flat_us"] = referenceTime / n * 1e6;
  state.counters["ratio"] = oursTime / referenceTime;
  state.counters["allocations"] = static_cast<double>(allocations);
  if (runner->tweens().size() != static_cast<size_t>(kLive)) state.SkipWithError("tweens ended while measured");
}
BENCHMARK(BM_RunnerUpdateVsFlatLoop)->Unit(benchmark::kMicrosecond);

constexpr int kPerFrame = 1000;

void BM_StartAndCancelOnWarmPools(benchmark::State& state) {
  bench_support::TempFolder dir("tweens");
  bench_support::BenchEngine engine(dir.Path(), R"({"Release": 1})");
  ExTween* runner = ExTween::Instance();
  runner->Reserve(kPerFrame);
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < kPerFrame; ++i) objects.push_back(engine::GameObject::Create("tweened"));
  auto frame = [&] {
    for (engine::GameObject* go : objects) ExTween::Cancel(ExTween::MoveLocal(go, Vector3(1, 2, 3), 1.0f)->id());
    runner->Update();  // removes and recycles them
  };
  frame();  // warm the pools
  const size_t allocationsBefore = bench_support::AllocationCount();
  for (auto _ : state) frame();
  const size_t allocations = bench_support::AllocationCount() - allocationsBefore;
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["made"] = static_cast<double>(runner->TweenRtPosPool.MadeCount() + runner->ImplementPool.MadeCount());
  state.SetItemsProcessed(state.iterations() * kPerFrame);
}
BENCHMARK(BM_StartAndCancelOnWarmPools)->Unit(benchmark::kMicrosecond);

}  // namespace
