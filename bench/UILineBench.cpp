// UILine rebuilding 1,000 highlighted curves of 16 samples (cached after the
// first build) against the same 15,000 quads written straight into a vertex
// list from precomputed corners, side by side in one run ("ratio" is ours
// over the reference's time; the goal is at most 2). Thread processor time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "ui/UILine.h"

namespace {

using namespace Lumora::GameFramework;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_UILineCurvesVsPlainQuads(benchmark::State& state) {
  bench_support::TempFolder dir("uiline");
  bench_support::BenchEngine engine(dir.Path(), R"({"Release": 1})");
  engine::GameObject* go =
      engine::GameObject::Create("Lines", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* line = go->AddComponent<UILine>();
  constexpr int kLines = 1000;
  UILine::GroupData group;
  group.m_name = "all";
  for (int i = 0; i < kLines; ++i) {
    UILine::LineData data;
    const float y = static_cast<float>(i);
    data.m_points[0] = engine::Vector2(0, y);
    data.m_points[1] = engine::Vector2(300, y);
    data.m_tangents[0] = engine::Vector2(100, y + 50);
    data.m_tangents[1] = engine::Vector2(200, y - 50);
    data.m_isCurve = true;
    data.m_curvePointNub = 16;
    line->m_lineList.push_back(data);
    group.m_ids.push_back(i);
  }
  line->m_groupList.push_back(group);
  line->InitLineGroupState({"all"}, {});

  engine::VertexHelper ours, reference;
  line->PopulateMesh(ours);
  // The reference: the same vertices, copied quad by quad.
  const std::vector<engine::UIVertex> corners = ours.vertices();
  double oursTime = 0.0, referenceTime = 0.0;
  for (auto _ : state) {
    double start = ThreadSeconds();
    line->PopulateMesh(ours);
    benchmark::DoNotOptimize(ours.currentVertCount());
    oursTime += ThreadSeconds() - start;
    start = ThreadSeconds();
    reference.Clear();
    for (size_t q = 0; q + 3 < corners.size(); q += 4) {
      const engine::UIVertex quad[4] = {corners[q], corners[q + 1], corners[q + 2], corners[q + 3]};
      reference.AddQuad(quad);
    }
    benchmark::DoNotOptimize(reference.currentVertCount());
    referenceTime += ThreadSeconds() - start;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["uiline_us"] = oursTime / n * 1e6;
  state.counters["quads_us"] = referenceTime / n * 1e6;
  state.counters["ratio"] = oursTime / referenceTime;
  state.counters["quads"] = static_cast<double>(ours.currentVertCount() / 4);
  if (ours.currentVertCount() != kLines * 15 * 4) state.SkipWithError("the curves were not drawn");
}
BENCHMARK(BM_UILineCurvesVsPlainQuads)->Unit(benchmark::kMicrosecond);

}  // namespace
