// Per-frame costs of the module registry and the two timer services.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "boot/ModuleManager.h"
#include "common/ProcessReset.h"
#include "core/ExTimer.h"
#include "core/ObjectPool.h"
#include "core/TimerModule.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

using namespace Lumora::GameFramework;

// Times four pieces of work apart from each other: updating a fully started module registry, a
// frame in which 10,000 timers fire, the add, update and remove of one clock, and a get and
// release on an object pool. The first two run on a quiet engine with a scripted clock after a
// process reset; the others need only local objects. Setup and teardown stay outside the measured
// loops.
engine::EngineOptions QuietOptions() {
  engine::Logger::SetStderrEnabled(false);
  engine::EngineOptions options;
  options.usePreferences = false;
  options.clock = std::make_shared<engine::ScriptedClock>();
  return options;
}

void BM_ModuleManagerUpdate(benchmark::State& state) {
  testing_support::ResetClientProcess();
  {
    // The engine lives in an inner block so that it is gone before the second process reset.
    engine::Engine engine(QuietOptions());
    ModuleManager& mgr = ModuleManager::Instance();
    mgr.InitFullModules();
    mgr.Init();
    std::string name;
    mgr.IsAllInit(name);
    mgr.StartGame();
    for (auto _ : state) mgr.Update();
    state.counters["modules"] = static_cast<double>(mgr.Count());
    mgr.ShutDown();
  }
  testing_support::ResetClientProcess();
}
BENCHMARK(BM_ModuleManagerUpdate);

struct Node final : ICoTimer {
  float period;
  int fired = 0;
  explicit Node(float p) : period(p) {}
  float CoTime() const override { return period; }
  void OnCoTimer(float) override { ++fired; }
};

void BM_ExTimerTenThousandTimers(benchmark::State& state) {
  testing_support::ResetClientProcess();
  engine::Engine engine(QuietOptions());
  // ExTimer is given raw pointers, so each Node has its own allocation: growing the vector moves
  // the owners, not the nodes.
  std::vector<std::unique_ptr<Node>> nodes;
  for (int i = 0; i < 10000; ++i) {
    nodes.push_back(std::make_unique<Node>(1.0f / 60.0f));
    ExTimer::Add(nodes.back().get());
  }
  // One tick of a frame: every timer fires.
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 10000);
  // nodes is destroyed before engine, so the registrations pointing into it are dropped first.
  ExTimer::Clear();
}
BENCHMARK(BM_ExTimerTenThousandTimers)->Unit(benchmark::kMicrosecond);

void BM_TimerModuleChurn(benchmark::State& state) {
  TimerModule timers;
  std::vector<int> owners(64);
  size_t i = 0;
  for (auto _ : state) {
    // The key is an element's address, so i = 64 returns to owners[0], whose clock was removed 64
    // iterations earlier.
    auto h = TimerModule::TimerHandler::Keyed(&owners[i % owners.size()], 0, [] {});
    timers.AddClock(h, 1.0f, 0);
    timers.Update(0.016f);
    timers.Remove(h);
    ++i;
  }
}
BENCHMARK(BM_TimerModuleChurn);

struct Pooled {
  int value = 0;
};

void BM_ObjectPoolGetRelease(benchmark::State& state) {
  ObjectPool<Pooled> pool(nullptr, nullptr);
  for (auto _ : state) {
    Pooled* p = pool.Get();
    benchmark::DoNotOptimize(p);
    pool.Release(p);
  }
}
BENCHMARK(BM_ObjectPoolGetRelease);

}  // namespace
