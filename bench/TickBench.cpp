// One frame over many updating components: the cost the frame loop itself adds.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace {

class Spinner final : public engine::Behaviour {
 public:
  float angle = 0.0f;

 protected:
  void Update() override { angle += 1.0f; }
};

void BM_TickUpdatingComponents(benchmark::State& state) {
  engine::Logger::SetStderrEnabled(false);
  engine::EngineOptions options;
  options.usePreferences = false;
  options.clock = std::make_shared<engine::ScriptedClock>();
  engine::Engine engine(options);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::GameObject::Create("s")->AddComponent<Spinner>();
  engine.Tick(1.0f / 60.0f);  // starts
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
  engine::Logger::SetStderrEnabled(true);
}
BENCHMARK(BM_TickUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
