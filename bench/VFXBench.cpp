// Benchmarks of the effect module, each reported as a ratio measured in one
// run: a request, an update and an unload of a loaded template (served from
// its instance pool) against instantiating a fresh copy of the same template;
// and a quality change rebalancing 1,000 shown budgeted effects against a
// plain walk giving each of their settings SetVFXQualityDecrement(0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchSupport.h"
#include "boot/ModuleManager.h"
#include "core/Debuger.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "fx/vfx/VFXModule.h"
#include "fx/vfx/VFXQualitySetting.h"
#include "fx/vfx/VFXRecords.h"

namespace {

using namespace Lumora::GameFramework;
using namespace Lumora::VFX;
using Clock = std::chrono::steady_clock;

// An effect of 12 objects: a quality setting on the root, a particle system
// with its renderer and cap on each child, every child switched by level.
nlohmann::json EffectTree(const std::string& name) {
  nlohmann::json components = nlohmann::json::array();
  nlohmann::json children = nlohmann::json::array();
  nlohmann::json targets = nlohmann::json::array();
  nlohmann::json levels = nlohmann::json::array();
  for (int i = 0; i < 11; ++i) {
    const int id = 100 + i;
    children.push_back({{"name", "Part" + std::to_string(i)},
                        {"components",
                         {{{"type", "ParticleSystem"}, {"rateOverTime", 10}},
                          {{"type", "ParticleSystemRenderer"}},
                          {{"type", "VFXQualityMaxParticles"}, {"id", id}, {"MaxParticles", {10, 20, 30}}}}}});
    targets.push_back({{"ref", id}});
    levels.push_back(1 + i % 3);
  }
  components.push_back({{"type", "VFXQualitySetting"},
                        {"vfxType", 1},
                        {"importanceLevel", 2},
                        {"qualityLevelParticleCounts", {10, 20, 30}},
                        {"itemTargets", targets},
                        {"itemLevels", levels}});
  return {{"name", name}, {"components", components}, {"children", children}};
}

// An engine with the effect module on a loader that answers at once.
class EffectWorld {
 public:
  EffectWorld() : m_folder("vfx"), m_engine(m_folder.Path(), "{}") {
    Debuger::LogLevel = Debuger::Level::EXCEPTION;
    VFXModule::AssetLoader loader;
    loader.load = [](const std::string& path, CallbackDefine::LoadHandler onLoaded, std::any param, bool) {
      engine::Object* tpl = engine::Asset::Create<engine::Template>(path, EffectTree("Effect"));
      onLoaded(std::any(tpl), param);
    };
    loader.unload = [](const std::string&) {};
    VFXModule::SetAssetLoader(std::move(loader));
    ModuleManager::Instance().Add<VFXModule>(true);
    module = VFXModule::Instance();
  }

  // A budget nothing exceeds, so that every effect is shown.
  void Unlimited() { VFXModule::ChangeBudgetConfig(1 << 30, 1 << 30, 1 << 30); }
  void Frame() {
    module->Update(1.0f / 60.0f);
    m_engine.Tick();
  }

  VFXModule* module = nullptr;

 private:
  bench_support::TempFolder m_folder;
  bench_support::BenchEngine m_engine;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_VFXPooledRequestVersusFreshCopy(benchmark::State& state) {
  constexpr int kRounds = 200;
  EffectWorld world;
  world.Unlimited();
  const int first = VFXModule::LoadVFX("fx/bench.prefab", nullptr, true);
  world.module->Update(0.0f);
  VFXModule::UnloadVFX(first);
  engine::GameObject* prototype = world.module->FindAsset("fx/bench.prefab")->gameObject();
  double pooled = 0.0;
  double fresh = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
      const int id = VFXModule::LoadVFX("fx/bench.prefab", nullptr, true);
      world.module->Update(0.0f);
      VFXModule::UnloadVFX(id);
    }
    pooled += Seconds(Clock::now() - start);

    std::vector<engine::GameObject*> copies;
    copies.reserve(kRounds);
    start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
      engine::GameObject* copy = engine::Instantiate(prototype, nullptr);
      copy->SetActive(true);
      copies.push_back(copy);
    }
    fresh += Seconds(Clock::now() - start);
    state.PauseTiming();
    for (engine::GameObject* copy : copies) engine::Object::DestroyImmediate(copy);
    state.ResumeTiming();
  }
  state.counters["fresh_over_pooled"] = fresh / pooled;
  state.counters["pooled_us"] = pooled * 1e6 / (static_cast<double>(state.iterations()) * kRounds);
  state.counters["fresh_us"] = fresh * 1e6 / (static_cast<double>(state.iterations()) * kRounds);
}
BENCHMARK(BM_VFXPooledRequestVersusFreshCopy)->Unit(benchmark::kMillisecond);

void BM_VFXQualityRebalanceVersusPlainWalk(benchmark::State& state) {
  constexpr int kEffects = 1000;
  EffectWorld world;
  world.Unlimited();
  std::vector<int> ids;
  for (int i = 0; i < kEffects; ++i) ids.push_back(VFXModule::LoadVFX("fx/bench.prefab", nullptr, true));
  // Instantiated without a time limit by a budget change.
  world.Unlimited();
  std::vector<VFXQualitySetting*> settings;
  for (int id : ids) settings.push_back(world.module->FindTask(id)->qualitySetting.Get());
  double rebalance = 0.0;
  double walk = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    world.module->OnQualityLevelChanged();
    rebalance += Seconds(Clock::now() - start);
    start = Clock::now();
    for (VFXQualitySetting* setting : settings) setting->SetVFXQualityDecrement(0);
    walk += Seconds(Clock::now() - start);
  }
  state.counters["shown"] = world.module->budgetSubModule().InstantiateCount();
  state.counters["rebalance_over_walk"] = rebalance / walk;
  state.counters["rebalance_us"] = rebalance * 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VFXQualityRebalanceVersusPlainWalk)->Unit(benchmark::kMillisecond);

}  // namespace
