// Benchmarks of the lights: a fake-light frame with 200 registered lights
// moving (a rebuild of tiles and index texture every frame) against the same
// lights standing still (publishing only); and nightfall over 1,000 building
// lights (the tween package's delayed calls each frame) against the engine's
// empty tick. Each pair is measured in one run; the counters give the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BenchSupport.h"
#include "assets/config/GameSettingData.h"
#include "engine/GameObject.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "render/lights/BuildingWithLighting.h"
#include "render/lights/FakeLight.h"
#include "render/lights/FakeLightManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using Lumora::FakeLight::FakeLight;
using Lumora::FakeLight::FakeLightManager;
using Lumora::GameFramework::BuildingWithLighting;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_FakeLightsMovingVersusStill(benchmark::State& state) {
  constexpr int kFrames = 100;
  bench_support::TempFolder folder("fakelights");
  bench_support::BenchEngine world(folder.Path(), "{}");
  engine::Shader::Create(FakeLightManager::kBuildShader);
  std::vector<FakeLight*> lights;
  for (int i = 0; i < 200; ++i) {
    auto* go = engine::GameObject::Create("light");
    go->transform()->SetPosition({static_cast<float>(i % 20) * 12.0f, 0.0f, static_cast<float>(i / 20) * 12.0f});
    auto* l = go->AddComponent<FakeLight>();
    l->priority = i % 7;
    lights.push_back(l);
  }
  engine::GameObject::Create("manager")->AddComponent<FakeLightManager>();
  world.Tick();
  double moving = 0.0, still = 0.0;
  float offset = 0.0f;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      offset = offset > 1.0f ? 0.0f : offset + 0.01f;
      lights[0]->transform()->SetPosition({offset, 0.0f, 0.0f});
      world.Tick();
    }
    moving += Seconds(Clock::now() - start);
    start = Clock::now();
    for (int f = 0; f < kFrames; ++f) world.Tick();
    still += Seconds(Clock::now() - start);
  }
  const double frames = static_cast<double>(state.iterations()) * kFrames;
  state.counters["moving_over_still"] = moving / still;
  state.counters["moving_us"] = moving * 1e6 / frames;
  state.counters["still_us"] = still * 1e6 / frames;
}
BENCHMARK(BM_FakeLightsMovingVersusStill)->Unit(benchmark::kMillisecond);

void BM_NightfallOverBuildingsVersusEmptyTick(benchmark::State& state) {
  constexpr int kFrames = 120;  // two seconds: every delay and blink ends
  bench_support::TempFolder folder("nightfall");
  bench_support::BenchEngine world(folder.Path(), "{}");
  // Lights are allowed at every quality level here.
  Lumora::GameFramework::GameSettingData::Instance().LightingQualityLevel =
      Lumora::GameFramework::QualitySettingLevel::VERY_LOW;
  for (int i = 0; i < 1000; ++i) {
    auto* go = engine::GameObject::Create("building");
    go->SetActive(false);
    auto* b = go->AddComponent<BuildingWithLighting>();
    b->target = go->AddComponent<engine::MeshRenderer>();
    b->lights = {{engine::Color(1, 1, 0, 1), true}};
    go->SetActive(true);
  }
  world.Tick();
  double nightfall = 0.0, empty = 0.0;
  bool night = false;
  for (auto _ : state) {
    night = !night;
    BuildingWithLighting::SwitchLight(night, false);
    auto start = Clock::now();
    for (int f = 0; f < kFrames; ++f) world.Tick();
    nightfall += Seconds(Clock::now() - start);
    start = Clock::now();
    for (int f = 0; f < kFrames; ++f) world.Tick();
    empty += Seconds(Clock::now() - start);
  }
  const double frames = static_cast<double>(state.iterations()) * kFrames;
  state.counters["nightfall_over_empty"] = nightfall / empty;
  state.counters["nightfall_us"] = nightfall * 1e6 / frames;
  state.counters["empty_us"] = empty * 1e6 / frames;
}
BENCHMARK(BM_NightfallOverBuildingsVersusEmptyTick)->Unit(benchmark::kMillisecond);

}  // namespace
