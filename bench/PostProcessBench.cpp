// Benchmark of the post-processing stack: a frame of a camera running the
// stack with its three default effects (FXAA, bloom, the final stage)
// against the same camera's frame without the stack, measured in one run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchSupport.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Shader.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/effects/TdBloom.h"
#include "render/postprocess/effects/TdFXAA3.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_PostProcessStackFrameVersusPlainFrame(benchmark::State& state) {
  constexpr int kFrames = 200;
  bench_support::TempFolder folder("postfx");
  bench_support::BenchEngine world(folder.Path(), "{}");
  engine::Shader::Create(TdFXAA3::kShaderName);
  engine::Shader::Create(TdBloom::kShaderName);
  auto* object = engine::GameObject::Create("Main Camera");
  object->AddComponent<engine::Camera>();
  auto* manager = object->AddComponent<PostProcessManager>();
  manager->SetPostResolution({1080, 2340, 0});
  world.Tick();
  double stack = 0.0;
  double plain = 0.0;
  for (auto _ : state) {
    manager->SetEnabled(true);
    world.Tick();
    auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) world.Tick();
    stack += Seconds(Clock::now() - start);
    manager->SetEnabled(false);
    world.Tick();
    start = Clock::now();
    for (int i = 0; i < kFrames; ++i) world.Tick();
    plain += Seconds(Clock::now() - start);
  }
  state.counters["stack_over_plain"] = stack / plain;
  state.counters["stack_us"] = stack * 1e6 / (static_cast<double>(state.iterations()) * kFrames);
  state.counters["plain_us"] = plain * 1e6 / (static_cast<double>(state.iterations()) * kFrames);
  state.counters["leaks"] = engine::RenderTexture::TemporaryLeakCount();
}
BENCHMARK(BM_PostProcessStackFrameVersusPlainFrame)->Unit(benchmark::kMillisecond);

}  // namespace
