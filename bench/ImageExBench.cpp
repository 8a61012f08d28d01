// The extended image's sliced polygon mesh of a tight sprite of 400
// triangles (a 10 x 20 grid; four slice lines cut it), against the engine's
// nine-slice mesh of the same image in the same run ("ratio" is ours over
// the reference's time). After a warm-up build the shared scratch lists and
// the vertex list keep their capacity: "allocations" counts what the timed
// builds still allocate (0 expected). Timed in the thread's processor time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ImageEx.h"

namespace bench_support {
size_t AllocationCount();  // FastStringBench.cpp counts every operator new of the program
}

namespace {

using namespace Lumora::GameFramework;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A 200 x 200 sprite with 40-pixel borders whose own mesh is a 10 x 20 grid of quads.
engine::Sprite* GridSprite() {
  auto* texture = engine::Texture2D::Create(256, 256, engine::TextureFormat::RGBA32, "grid");
  auto* sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 200, 200), engine::Vector2(0.5f, 0.5f), 100.0f,
                                        engine::Vector4(40, 40, 40, 40));
  std::vector<engine::Vector2> vertices;
  std::vector<std::uint16_t> triangles;
  constexpr int cols = 10, rows = 20;
  for (int y = 0; y <= rows; ++y) {
    for (int x = 0; x <= cols; ++x) vertices.emplace_back(200.0f * x / cols, 200.0f * y / rows);
  }
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const auto a = static_cast<std::uint16_t>(y * (cols + 1) + x);
      const auto b = static_cast<std::uint16_t>(a + cols + 1);
      triangles.insert(triangles.end(), {a, b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 1),
                                         static_cast<std::uint16_t>(a + 1), a});
    }
  }
  sprite->OverrideGeometry(vertices, triangles);
  return sprite;
}

template <typename T>
T* NewImage(const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name, nullptr, std::make_unique<engine::RectTransform>(), true);
  static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(engine::Vector2(300, 240));
  auto* image = go->AddComponent<T>();
  image->SetType(engine::Image::Type::Sliced);
  return image;
}

void BM_SlicedPolygonVsNineSlice(benchmark::State& state) {
  bench_support::TempFolder dir("imageex");
  bench_support::BenchEngine engine(dir.Path(), R"({"Release": 1})");
  engine::Sprite* sprite = GridSprite();
  auto* polygon = NewImage<ImageEx>("Polygon");
  polygon->SetSprite(sprite);
  polygon->SetSpriteNameProperty("grid");
  polygon->SetUsePolyMesh(true);
  auto* nine = NewImage<engine::Image>("NineSlice");
  nine->SetSprite(sprite);

  engine::VertexHelper ours, reference;
  polygon->PopulateMesh(ours);
  nine->PopulateMesh(reference);
  const size_t allocationsBefore = bench_support::AllocationCount();
  double oursTime = 0.0, referenceTime = 0.0;
  for (auto _ : state) {
    double start = ThreadSeconds();
    polygon->PopulateMesh(ours);
    benchmark::DoNotOptimize(ours.currentIndexCount());
    oursTime += ThreadSeconds() - start;
    start = ThreadSeconds();
    nine->PopulateMesh(reference);
    benchmark::DoNotOptimize(reference.currentIndexCount());
    referenceTime += ThreadSeconds() - start;
  }
  const size_t allocations = bench_support::AllocationCount() - allocationsBefore;  // before the counters' own
  const double n = static_cast<double>(state.iterations());
  state.counters["polygon_us"] = oursTime / n * 1e6;
  state.counters["nineslice_us"] = referenceTime / n * 1e6;
  state.counters["ratio"] = oursTime / referenceTime;
  state.counters["triangles"] = static_cast<double>(ours.currentIndexCount() / 3);
  state.counters["allocations"] = static_cast<double>(allocations);
  if (ours.currentIndexCount() / 3 <= 400) state.SkipWithError("the polygon mesh was not cut");
}
BENCHMARK(BM_SlicedPolygonVsNineSlice)->Unit(benchmark::kMicrosecond);

}  // namespace
