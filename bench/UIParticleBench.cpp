// Benchmark of the UI particles' captured-mesh update: 20 graphics of 1,000
// live world-space particles each in one pre-render pass (bake, gamma
// conversion in linear colour space, vertex transform, hand-over to the
// canvas renderer), against a flat loop doing the same vertex transform and
// gamma conversion over the same particles into kept buffers, timed in turns
// in one run. "ratio" is the pass's time over the loop's (goal: at most
// 1.5); "allocations" counts what the timed passes still allocate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BenchSupport.h"
#include "core/Color32Extensions.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/QualitySettings.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "fx/gpuanim/UIParticleGPU.h"

namespace bench_support {
size_t AllocationCount();  // FastStringBench.cpp counts every operator new of the program
}

namespace {

using Lumora::GameFramework::Color32Extensions;
using Lumora::GameFramework::UIParticleGPU;
using engine::Vector3;

void BM_UIParticleCapturedMeshPass(benchmark::State& state) {
  bench_support::TempFolder dir("uiparticle");
  bench_support::BenchEngine engine(dir.Path(), R"({"Release": 1})");
  engine::QualitySettings::SetActiveColorSpace(engine::ColorSpace::Linear);
  engine::GameObject* root =
      engine::GameObject::Create("Canvas", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->SetWorldCamera(engine::GameObject::Create("Camera")->AddComponent<engine::Camera>());
  constexpr int kGraphics = 20, kParticles = 1000;
  std::vector<UIParticleGPU*> graphics;
  for (int g = 0; g < kGraphics; ++g) {
    engine::GameObject* go = engine::GameObject::Create("P", root->transform());
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main().SetPlayOnAwake(false);
    ps->main().SetSimulationSpace(engine::ParticleSystemSimulationSpace::World);
    ps->main().SetMaxParticles(kParticles);
    ps->Emit(kParticles);
    go->AddComponent<engine::ParticleSystemRenderer>();
    graphics.push_back(go->AddComponent<UIParticleGPU>());
  }
  std::vector<Vector3> vertices(static_cast<size_t>(kParticles) * 4);
  std::vector<engine::Color> colors(vertices.size());
  // Warm: the bake's, the conversion's and the mesh's arrays take turns,
  // so every one of them has its room after two passes.
  UIParticleGPU::UpdateMeshes();
  UIParticleGPU::UpdateMeshes();
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{}, reference{};
  const size_t allocationsBefore = bench_support::AllocationCount();
  float sink = 0.0f;
  for (auto _ : state) {
    auto t0 = Clock::now();
    UIParticleGPU::UpdateMeshes();
    auto t1 = Clock::now();
    for (UIParticleGPU* g : graphics) {
      const engine::Matrix4x4 m = g->transform()->WorldToLocalMatrix();
      size_t v = 0;
      for (const auto& p : g->m_ParticleSystem->particles()) {
        const float h = p.startSize * 0.5f;
        const engine::Color32 c(Color32Extensions::LinearToGamma(p.startColor.r),
                                Color32Extensions::LinearToGamma(p.startColor.g),
                                Color32Extensions::LinearToGamma(p.startColor.b), p.startColor.a);
        for (const Vector3 corner : {Vector3(-h, -h, 0), Vector3(-h, h, 0), Vector3(h, h, 0), Vector3(h, -h, 0)}) {
          vertices[v] = m.MultiplyPoint3x4(p.position + corner);
          colors[v++] = engine::Color(c);
        }
      }
      sink += vertices[0].x + colors[0].r;
    }
    auto t2 = Clock::now();
    ours += t1 - t0;
    reference += t2 - t1;
  }
  const size_t allocations = bench_support::AllocationCount() - allocationsBefore;
  benchmark::DoNotOptimize(sink);
  engine::QualitySettings::SetActiveColorSpace(engine::ColorSpace::Gamma);
  const double n = static_cast<double>(state.iterations());
  state.counters["pass_us"] = std::chrono::duration<double, std::micro>(ours).count() / n;
  state.counters["flat_us"] = std::chrono::duration<double, std::micro>(reference).count() / n;
  state.counters["ratio"] = std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(reference).count();
  state.counters["allocations"] = static_cast<double>(allocations) / n;
}
BENCHMARK(BM_UIParticleCapturedMeshPass)->Unit(benchmark::kMicrosecond);

}  // namespace
