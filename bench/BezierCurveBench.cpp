// Benchmark of the curve lookup by ratio: 1,000 movers on one 100-segment
// curve, each with its own cursor and pace, one lookup each per frame (the
// ratio grows a little every frame and starts over at the end), against a
// binary search of the same ratio table with the same interpolation, timed
// in turns in one run. "ratio" is the cursor walk's time over the binary
// search's (goal: at most 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "worldmap/motion/BezierCurve.h"

namespace {

using Lumora::GameFramework::BezierCurve;
using engine::Vector3;

BezierCurve MakeCurve() {
  BezierCurve curve;
  curve.Points.clear();
  for (int i = 0; i <= 300; ++i) {
    BezierCurve::Point p;
    const float x = static_cast<float>(i);
    p.Position = Vector3(x, 0.0f, (i % 3 == 0) ? 0.0f : ((i % 6 < 3) ? 1.5f : -1.5f));
    curve.Points.push_back(p);
  }
  curve.Points.pop_back();  // 300 control points: 100 segments, closed
  curve.Refresh();
  return curve;
}

BezierCurve::CurvePoint BinarySearch(const std::vector<BezierCurve::CurvePoint>& points, float ratio) {
  if (!(ratio > 0.0f)) return points.front();
  if (ratio >= 1.0f) return points.back();
  auto it = std::upper_bound(points.begin(), points.end(), ratio,
                             [](float r, const BezierCurve::CurvePoint& p) { return r < p.Ratio; });
  const size_t d = static_cast<size_t>(it - points.begin()) - 1;
  const auto& a = points[d];
  const auto& b = points[d + 1];
  const float span = b.Ratio - a.Ratio;
  const float u = span > 0.0f ? std::clamp((ratio - a.Ratio) / span, 0.0f, 1.0f) : 0.0f;
  BezierCurve::CurvePoint out;
  out.Position = Vector3::LerpUnclamped(a.Position, b.Position, u);
  out.Angle = a.Angle + (b.Angle - a.Angle) * u;
  out.Speed = a.Speed + (b.Speed - a.Speed) * u;
  out.AnchorIndex = a.AnchorIndex;
  return out;
}

void BM_CurveRatioLookup(benchmark::State& state) {
  BezierCurve curve = MakeCurve();
  const auto& table = curve.CurvePoints();
  constexpr int kMovers = 1000;
  std::vector<int> cursors(kMovers, 0);
  std::vector<float> ratios(kMovers);
  std::vector<float> paces(kMovers);
  for (int i = 0; i < kMovers; ++i) {
    ratios[i] = static_cast<float>(i) / kMovers;
    paces[i] = 1.0f / (600.0f + static_cast<float>(i % 97) * 20.0f);  // 10 s to 40 s a lap at 60 frames
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{};
  Clock::duration reference{};
  float sink = 0.0f;
  for (auto _ : state) {
    for (int i = 0; i < kMovers; ++i) {
      ratios[i] += paces[i];
      if (ratios[i] > 1.0f) ratios[i] -= 1.0f;
    }
    auto t0 = Clock::now();
    for (int i = 0; i < kMovers; ++i) sink += curve.GetCurvePointRatio(cursors[i], ratios[i]).Position.x;
    auto t1 = Clock::now();
    for (int i = 0; i < kMovers; ++i) sink += BinarySearch(table, ratios[i]).Position.x;
    auto t2 = Clock::now();
    ours += t1 - t0;
    reference += t2 - t1;
  }
  benchmark::DoNotOptimize(sink);
  const double n = static_cast<double>(state.iterations());
  state.counters["curve_points"] = static_cast<double>(table.size());
  state.counters["cursor_us"] = std::chrono::duration<double, std::micro>(ours).count() / n;
  state.counters["binary_us"] = std::chrono::duration<double, std::micro>(reference).count() / n;
  state.counters["ratio"] = std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(reference).count();
}
BENCHMARK(BM_CurveRatioLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
