// Benchmarks of template instancing: 1,000 asynchronous instance requests
// over 10 cached templates served within the per-frame budget (frames taken
// and cost per frame), and an instance taken from the pool against one
// instantiated afresh. The templates are put into the module's cache
// directly, so the loading pipeline is not measured here.
#include <benchmark/benchmark.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchSupport.h"
#include "assets/ResourceModule.h"
#include "boot/ModuleManager.h"
#include "core/Debuger.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"

namespace {

using namespace Lumora::GameFramework;

constexpr int kTemplates = 10;
constexpr int kRequests = 1000;

// A template of 20 objects: a root with 19 children, each with a transform.
nlohmann::json TemplateTree(int index) {
  nlohmann::json root{{"name", "Item" + std::to_string(index)},
                      {"transform", {{"type", "Transform"}, {"localPosition", {1.0, 2.0, 0.0}}}},
                      {"children", nlohmann::json::array()}};
  for (int i = 0; i < 19; ++i) {
    root["children"].push_back({{"name", "Part" + std::to_string(i)},
                                {"transform", {{"type", "Transform"}, {"localPosition", {0.0, i * 1.0, 0.0}}}}});
  }
  return root;
}

std::string TemplatePath(int index) { return "bench/item" + std::to_string(index) + ".prefab"; }

// An engine with the template module and its cache holding 10 templates.
class InstancingWorld {
 public:
  explicit InstancingWorld(int budget)
      : m_folder("resource"),
        m_engine(m_folder.Path(), R"({"InstantiatePreFrame": )" + std::to_string(budget) + "}") {
    Debuger::LogLevel = Debuger::Level::EXCEPTION;
    ModuleManager::Instance().Add<ResourceModule>(true);
    module = ResourceModule::Instance();
    module->Init();
    for (int i = 0; i < kTemplates; ++i) {
      ResourceCache* entry = nullptr;
      module->Cache()->TryCreateItem(TemplatePath(i), entry);
      entry->Init(engine::Asset::Create<engine::Template>("Item" + std::to_string(i), TemplateTree(i)));
    }
  }
  ~InstancingWorld() { module->Clear(true); }

  // The module's update, then one engine frame.
  void Frame() {
    module->Update(1.0f / 60.0f);
    m_engine.Tick();
  }

  ResourceModule* module = nullptr;

 private:
  bench_support::TempFolder m_folder;
  bench_support::BenchEngine m_engine;
};

void BM_ThousandRequestsThroughTheBudget(benchmark::State& state) {
  InstancingWorld world(static_cast<int>(state.range(0)));
  std::vector<engine::GameObject*> served;
  served.reserve(kRequests);
  const ResourceModule::LoadHandler onLoaded = [&served](engine::GameObject* go, const std::any&) {
    served.push_back(go);
  };
  int64_t frames = 0;
  for (auto _ : state) {
    served.clear();
    for (int i = 0; i < kRequests; ++i) world.module->Load(TemplatePath(i % kTemplates), nullptr, onLoaded);
    while (served.size() < static_cast<size_t>(kRequests)) {
      world.Frame();
      ++frames;
    }
    // Destroyed rather than pooled, so that every round instantiates afresh.
    state.PauseTiming();
    for (engine::GameObject* go : served) engine::Object::DestroyImmediate(go);
    state.ResumeTiming();
  }
  const double framesPerRun = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["frames"] = framesPerRun;
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * kRequests);
}
// The budget per frame: the build's default and a larger one.
BENCHMARK(BM_ThousandRequestsThroughTheBudget)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// Each round takes an instance and gives it back: the pool serves every request.
void BM_InstanceFromThePool(benchmark::State& state) {
  InstancingWorld world(10);
  world.module->Release(world.module->Load(TemplatePath(0), nullptr), false);
  for (auto _ : state) {
    engine::GameObject* go = world.module->Load(TemplatePath(0), nullptr);
    benchmark::DoNotOptimize(go);
    world.module->Release(go, false);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstanceFromThePool)->Unit(benchmark::kMicrosecond);

// Each round destroys its instance, so every request instantiates the template.
void BM_InstanceAfresh(benchmark::State& state) {
  InstancingWorld world(10);
  for (auto _ : state) {
    engine::GameObject* go = world.module->Load(TemplatePath(0), nullptr);
    benchmark::DoNotOptimize(go);
    state.PauseTiming();
    engine::Object::DestroyImmediate(go);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstanceAfresh)->Unit(benchmark::kMicrosecond);

}  // namespace
