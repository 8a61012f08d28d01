// Instanced trees: rebuilding the batches of 50,000 trees (100 chunks of
// 500, so 100 draw calls, recorded) against a plain loop composing the same
// 50,000 transform matrices; BM_MapInstancingRatio times both in turns and
// reports "ratio" = rebuild / plain. BM_MapInstancingSteadyFrame draws
// frames without change and counts the rebuilds they cost (none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

#include "BenchSupport.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "worldmap/core/MapInstancingTree.h"

namespace {

using namespace Lumora::GameFramework;

// Runs one 10 by 10 field of tree chunks through the instancing tree and measures a full rebuild,
// a hand-written matrix loop, the two in alternation, and frames in which nothing changes. Forest
// owns the engine, the callbacks, the item lists and the tree, and its constructor makes the first
// draw, so that build stays outside the timed loops. Rebuild marks the tree dirty before drawing,
// while Plain walks the same item lists without touching the tree. The recorded draws live in
// static engine state, so they are read while a Forest still exists.
constexpr int kChunks = 100;
constexpr int kPerChunk = 500;

// Smallest set of callbacks the tree can run on: one prefab for every item id, no water mesh or
// material, and every grid reported visible.
class Owner final : public IInstancingItemManager {
 public:
  bool EnableFade() const override { return true; }
  float FadeSpeed() const override { return 15.0f; }
  engine::GameObject* LoadItem(uint8_t) override { return prefab; }
  void UnloadItem(uint8_t) override {}
  engine::Mesh* LoadWaterMesh() override { return nullptr; }
  void UnloadWaterMesh() override {}
  MapTerrainType GetTerrainType(int32_t, int32_t) override { return MapTerrainType::Center; }
  engine::Material* GetWaterMaterial(MapTerrainType) override { return nullptr; }
  bool IsGridVisible(float, float) override { return true; }
  engine::GameObject* prefab = nullptr;
};

class Forest {
 public:
  // m_folder is declared before m_engine, so its path exists by the time the engine is constructed
  // from it.
  Forest() : m_folder("mapinstancing"), m_engine(m_folder.Path(), "{}") {
    auto* texture = engine::Texture2D::Create(256, 256);
    // 64 by 128 pixels at 64 pixels per unit make a tree 1 unit wide and 2 high, which Plain
    // mirrors with its 2.0f * s.
    auto* sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 64, 128), engine::Vector2(0.5f, 0.0f), 64.0f);
    m_owner.prefab = engine::GameObject::Create("tree");
    m_owner.prefab->transform()->SetLocalEulerAngles(engine::Vector3(30, 0, 0));
    m_owner.prefab->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite);
    for (int c = 0; c < kChunks; ++c) {
      std::vector<MapItemData> items;
      for (int i = 0; i < kPerChunk; ++i) {
        // Items fill 25 columns row by row: item 499 gets 24 and 19, inside the 25-cell spacing of
        // the chunks. The remainders 90 and 70 keep the next two values within int8_t.
        items.emplace_back(1, static_cast<uint8_t>(i % 25), static_cast<uint8_t>(i / 25), static_cast<int8_t>(i % 90),
                           static_cast<int8_t>(i % 70), 0.8f + 0.001f * static_cast<float>(i % 300), 1.9f);
      }
      m_lists.push_back(std::move(items));
    }
    tree.Init(&m_owner);
    tree.SetMaxScale(1.6f);
    // Pointers into m_lists are taken only after the last push_back, since growth would move the
    // lists. Chunk 57 starts at (175, 125).
    for (int c = 0; c < kChunks; ++c) tree.AddChunk(c, (c % 10) * 25, (c / 10) * 25, &m_lists[static_cast<size_t>(c)]);
    tree.Draw();
  }
  // Members are destroyed in reverse order, so tree, declared first, goes last. Disposing of it
  // here happens while the owner, lists and engine still exist.
  ~Forest() { tree.Dispose(); MapInstancingBase::ClearBatchPool(); }

  size_t Rebuild() {
    tree.SetDirty();
    engine::Graphics::BeginFrame();
    tree.Draw();
    return engine::Graphics::InstancedDraws().size();
  }

  // The same 50,000 matrices, composed in a plain loop.
  size_t Plain() {
    // The same 30 degree tilt as the prefab's, computed once because all trees share it.
    const engine::Quaternion r = engine::Quaternion::Euler(30, 0, 0);
    size_t n = 0;
    for (int c = 0; c < kChunks; ++c) {
      for (const MapItemData& item : m_lists[static_cast<size_t>(c)]) {
        const float s = std::min(1.0f, 1.6f) * item.scale;
        // dx and dz count hundredths of a cell, so a dx of 50 shifts the tree by 0.5.
        const engine::Vector3 p(static_cast<float>((c % 10) * 25 + item.x) + item.dx * 0.01f, 0.0f,
                                static_cast<float>((c / 10) * 25 + item.z) + item.dz * 0.01f);
        // The buffer holds one chunk's worth, so matrix 500 overwrites slot 0.
        m_matrices[n % m_matrices.size()] = engine::Matrix4x4::TRS(p, r, engine::Vector3(s, 2.0f * s, s));
        ++n;
      }
    }
    benchmark::DoNotOptimize(m_matrices.data());
    return n;
  }

  MapInstancingTree tree;

 private:
  bench_support::TempFolder m_folder;
  bench_support::BenchEngine m_engine;
  Owner m_owner;
  std::vector<std::vector<MapItemData>> m_lists;
  std::vector<engine::Matrix4x4> m_matrices = std::vector<engine::Matrix4x4>(kPerChunk);
};

void BM_MapInstancingRebuild(benchmark::State& state) {
  Forest forest;
  for (auto _ : state) benchmark::DoNotOptimize(forest.Rebuild());
  state.counters["draws"] = static_cast<double>(engine::Graphics::InstancedDraws().size());
}
BENCHMARK(BM_MapInstancingRebuild)->Unit(benchmark::kMillisecond);

void BM_MapInstancingPlainMatrices(benchmark::State& state) {
  Forest forest;
  for (auto _ : state) benchmark::DoNotOptimize(forest.Plain());
}
BENCHMARK(BM_MapInstancingPlainMatrices)->Unit(benchmark::kMillisecond);

void BM_MapInstancingRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Forest forest;
  std::vector<double> rebuild, plain;
  bool rebuildFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      // First iteration: rebuild, then plain. The flag then flips, so the second runs plain first
      // and neither side keeps the advantage of its position.
      const bool runRebuild = (turn == 0) == rebuildFirst;
      const auto start = Clock::now();
      benchmark::DoNotOptimize(runRebuild ? forest.Rebuild() : forest.Plain());
      (runRebuild ? rebuild : plain).push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    rebuildFirst = !rebuildFirst;
  }
  auto median = [](std::vector<double>& v) {
    // Only the middle element is put in place; with 4 samples that is index 2, the upper of the
    // two middle ones.
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double rebuildMs = median(rebuild);
  const double plainMs = median(plain);
  state.counters["rebuild_ms"] = rebuildMs;
  state.counters["plain_ms"] = plainMs;
  state.counters["ratio"] = rebuildMs / plainMs;
}
BENCHMARK(BM_MapInstancingRatio)->Unit(benchmark::kMillisecond);

void BM_MapInstancingSteadyFrame(benchmark::State& state) {
  Forest forest;
  // Read after the constructor's draw, so the initial build is not counted.
  const long long before = forest.tree.RebuildCount();
  for (auto _ : state) {
    engine::Graphics::BeginFrame();
    forest.tree.Draw();
  }
  state.counters["rebuilds"] = static_cast<double>(forest.tree.RebuildCount() - before);
}
BENCHMARK(BM_MapInstancingSteadyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
