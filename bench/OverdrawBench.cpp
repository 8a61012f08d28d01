// Benchmark of one overdraw measurement of a 1280 x 720 camera drawing
// three overlapping quads: the render with the overdraw replacement shader
// into the measurement texture, the per-tile reduction kernel and the
// read-back of one float per tile, the steps the overdraw monitor's item
// takes; against a plain sum of the red channel over the same texture,
// timed in turns in the same run ("ratio").
#include <benchmark/benchmark.h>

#include <span>
#include <vector>

#include "BenchSupport.h"
#include "TurnRatio.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/ComputeBuffer.h"
#include "engine/GameObject.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/DiagnosticShaders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"

namespace {

using engine::DiagnosticShaders;

void BM_OverdrawMeasurementVersusPlainSum(benchmark::State& state) {
  bench_support::TempFolder folder("overdraw");
  bench_support::BenchEngine world(folder.Path(), "{}");
  engine::Screen::SetResolution(1280, 720);
  auto* go = engine::GameObject::Create("Main");
  go->transform()->SetPosition(engine::Vector3(0.0f, 0.0f, -10.0f));
  auto* camera = go->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(0.5f);
  camera->SetEnabled(false);
  const float aspect = 1280.0f / 720.0f;
  for (const float w : {aspect, aspect * 0.5f, aspect * 0.25f}) {
    auto* quad = engine::GameObject::Create("Quad");
    quad->transform()->SetLocalScale(engine::Vector3(w, 1.0f, 1.0f));
    quad->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::BuiltinMeshes::Get("Quad.fbx"));
    quad->AddComponent<engine::MeshRenderer>();
  }
  engine::Shader* overdraw = engine::Shader::Create(DiagnosticShaders::kOverdrawShader);
  auto* reduction = engine::ComputeShader::Create(DiagnosticShaders::kReductionShader, {"CSMain"});
  auto* texture = engine::RenderTexture::New(1280, 720, 24, engine::RenderTextureFormat::ARGB32);
  texture->SetEnableRandomWrite(true);
  texture->Create();
  const int xGroups = (1280 + 7) / 8, yGroups = (720 + 7) / 8;
  const size_t tiles = static_cast<size_t>(xGroups) * static_cast<size_t>(yGroups);
  auto* buffer = engine::ComputeBuffer::Create(static_cast<int>(tiles), 4);
  const std::vector<float> zeros(tiles, 0.0f);
  std::vector<float> result(tiles, 0.0f);
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
  camera->SetTargetRenderTexture(texture);
  const int kernel = reduction->FindKernel("CSMain");
  reduction->SetInt("BufferSizeX", xGroups);
  reduction->SetTexture(kernel, "Overdraw", texture);
  reduction->SetBuffer(kernel, "Output", buffer);

  double measured = 0.0;
  const auto measure = [&] {
    camera->RenderWithShader(overdraw, "RenderType");
    buffer->SetData(std::span<const float>(zeros));
    reduction->Dispatch(kernel, xGroups, yGroups, 1);
    buffer->GetData(std::span<float>(result));
    double sum = 0.0;
    for (const float v : result) sum += v;
    measured = sum;
    return sum;
  };
  const auto plainSum = [&] {
    unsigned long long sum = 0;
    for (const engine::Color32& c : texture->PixelBuffer()) sum += c.r;
    return sum;
  };
  bench_support::TurnRatio(state, measure, plainSum, "measure_ms", "plain_sum_ms", 1e3);
  state.counters["fragments"] = measured;
}
BENCHMARK(BM_OverdrawMeasurementVersusPlainSum)->Unit(benchmark::kMillisecond);

}  // namespace
