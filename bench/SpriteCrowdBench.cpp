// Instanced sprite crowds: one frame step of the sprite animation module
// with 10,000 sprites of 10 materials (10 blocks of 1000, one recorded draw
// each) against a flat loop that advances the same times, picks the same
// frames and fills the same matrices and per-instance arrays before the same
// draws. BM_SpriteCrowdRatio times both in turns and reports "ratio" =
// module / flat (goal: at most 2) and "allocations", what a module frame
// still allocates once warm (goal: 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "core/ConstDefine.h"
#include "core/Util.h"
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "fx/sprite/RenderAnimModule.h"

namespace bench_support {
size_t AllocationCount();  // FastStringBench.cpp counts every operator new of the program
}

namespace {

using namespace Lumora::GameFramework;

constexpr int kMaterials = 10;
// Also the size of the flat loop's arrays and the stride into its sprite list: sprite i of
// material m is at m * kPerMaterial + i.
constexpr int kPerMaterial = 1000;
constexpr float kDt = 1.0f / 30.0f;

class Crowd {
 public:
  Crowd() : m_folder("spritecrowd"), m_engine(m_folder.Path(), "{}") {
    mesh = new engine::Mesh("Quad");
    module.InitData(std::make_shared<SpriteAnimConfig>(), mesh, true);
    for (int m = 0; m < kMaterials; ++m) {
      auto figure = std::make_shared<SpriteAnimData>();
      figure->key = "figure";
      // Every figure has the same key but a material of its own, and it is the material that
      // splits the crowd into 10 draws.
      figure->material = engine::Material::Create("crowd", nullptr);
      figure->skin.key = "figure";
      // The 64 frames lie side by side, each 1/64 of the width, so frame 16 starts at u = 0.25.
      // The atlas index alternates between 0 and 1 to make that array vary as well.
      for (int i = 0; i < 64; ++i) {
        SpriteAnimData::SpriteInfo info;
        info.atlasIndex = i % 2;
        info.uv = engine::Vector4(static_cast<float>(i) / 64.0f, 0, 1.0f / 64.0f, 1);
        figure->skin.sprites.push_back(info);
      }
      SpriteAnimData::AnimData* walk = figure->AddItem("walk", 1.0f, true);
      // Eight clips of 8 frames cover the 64 sprites without overlap: clip 3 runs from frame 24 to
      // 31. Odd clips have the flag in front set. The clips are complete before any sprite is
      // given the figure.
      for (int d = 0; d < 8; ++d) walk->clips.push_back({d % 2 == 1, d * 8, d * 8 + 7, 8});
      figures.push_back(figure);
      for (int i = 0; i < kPerMaterial; ++i) {
        auto anim = module.AddSprite(figure);
        // Lays each thousand out as 10 rows of 100: sprite 457 stands at (57, 4).
        anim->SetPosition(static_cast<float>(i % 100), static_cast<float>(i / 100), 0);
        // Speeds run from 0.5 to 1.499, so the sprites drift apart instead of all changing frame
        // together.
        anim->SetSpeed(0.5f + 0.001f * static_cast<float>(i));
        anim->Play("walk", true);
        // 37 and 360 share no factor, so any 360 sprites in a row get 360 different angles.
        anim->SetAngle(static_cast<float>((i * 37) % 360));
      }
    }
    // The flat loop's copy of the same state.
    for (const auto& anim : module.spriteList) {
      // The copy keeps the order of spriteList. Flat relies on that order being 1,000 sprites of
      // one material after another, since it takes the material of a whole draw from the block's
      // first sprite.
      FlatSprite f;
      f.time = anim->m_animTime;
      f.speed = anim->m_PlaySpeed;
      f.clip = anim->animClip;
      f.skin = anim->animSkin;
      f.position = anim->m_position;
      f.scale = anim->Scale;
      f.color = anim->m_Color;
      f.mirror = anim->isMirror;
      f.material = anim->Material();
      flat.push_back(f);
    }
    Module();  // warm: every block and array in place
  }
  ~Crowd() {
    // Members are destroyed in reverse order, so the engine, declared after the module, would be
    // gone before the module's own destructor ran. Cleaning up here happens while the engine is
    // still alive, and the module lets go of the mesh before it is destroyed.
    module.Clean();
    engine::Object::DestroyImmediate(mesh);
  }

  size_t Module() {
    engine::Graphics::BeginFrame();
    module.Update(kDt);
    return engine::Graphics::InstancedDraws().size();
  }

  size_t Flat() {
    engine::Graphics::BeginFrame();
    for (int m = 0; m < kMaterials; ++m) {
      for (int i = 0; i < kPerMaterial; ++i) {
        auto& f = flat[static_cast<size_t>(m * kPerMaterial + i)];
        // Keeps the time in [0, 1): 0.98 at speed 1 becomes 1.0133 and wraps to 0.0133. Staying
        // below 1 is what keeps the frame index inside the clip.
        f.time = std::fmod(f.time + f.speed * kDt, 1.0f);
        // For a clip that starts at 24 with 8 frames, time 0.5 gives 24 + 4 = 28, and 0.99 gives
        // 24 + 7 = 31, the last frame.
        const int frame = f.clip->startIndex + static_cast<int>(f.time * static_cast<float>(f.clip->length));
        const auto& info = f.skin->sprites[static_cast<size_t>(frame)];
        const size_t slot = static_cast<size_t>(i);
        Util::SetTRSHorizontal(m_matrices[slot], f.position, f.mirror ? ConstDefine::Forward() : ConstDefine::Back(),
                               f.scale);
        m_index[slot] = static_cast<float>(info.atlasIndex);
        m_uv[slot] = info.uv;
        m_color[slot] = engine::Vector4(f.color.r, f.color.g, f.color.b, f.color.a);
      }
      // The arrays are rewritten for every material and handed over before the draw that uses
      // them. The uv rectangles travel under the name _Position.
      m_block.SetFloatArray("_Index", m_index.data(), m_index.size());
      m_block.SetVectorArray("_Position", m_uv.data(), m_uv.size());
      m_block.SetVectorArray("_Color", m_color.data(), m_color.size());
      engine::Graphics::DrawMeshInstanced(mesh, 0, flat[static_cast<size_t>(m * kPerMaterial)].material,
                                          m_matrices.data(), kPerMaterial, &m_block, engine::ShadowCastingMode::Off,
                                          false);
    }
    return engine::Graphics::InstancedDraws().size();
  }

  RenderAnimModule module;
  engine::Mesh* mesh = nullptr;

 private:
  // The clip, skin and material are plain pointers that own nothing; the figures vector keeps the
  // shared figures alive as long as the crowd.
  struct FlatSprite {
    float time = 0.0f;
    float speed = 1.0f;
    const SpriteAnimData::AnimClip* clip = nullptr;
    const SpriteAnimData::SpriteSkinItem* skin = nullptr;
    engine::Vector3 position;
    engine::Vector3 scale;
    engine::Color color;
    bool mirror = false;
    engine::Material* material = nullptr;
  };
  bench_support::TempFolder m_folder;
  bench_support::BenchEngine m_engine;
  std::vector<std::shared_ptr<SpriteAnimData>> figures;
  std::vector<FlatSprite> flat;
  std::array<engine::Matrix4x4, kPerMaterial> m_matrices{};
  std::array<float, kPerMaterial> m_index{};
  std::array<engine::Vector4, kPerMaterial> m_uv{};
  std::array<engine::Vector4, kPerMaterial> m_color{};
  engine::MaterialPropertyBlock m_block;
};

void BM_SpriteCrowdModule(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) benchmark::DoNotOptimize(crowd.Module());
  // Read after the loop, so it is the draw count of the last frame and not a sum.
  state.counters["draws"] = static_cast<double>(engine::Graphics::InstancedDraws().size());
}
BENCHMARK(BM_SpriteCrowdModule)->Unit(benchmark::kMillisecond);

void BM_SpriteCrowdFlat(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) benchmark::DoNotOptimize(crowd.Flat());
}
BENCHMARK(BM_SpriteCrowdFlat)->Unit(benchmark::kMillisecond);

void BM_SpriteCrowdRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Crowd crowd;
  std::vector<double> mod, flat;
  mod.reserve(1 << 16);
  flat.reserve(1 << 16);
  size_t moduleAllocations = 0;
  bool moduleFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      // Swaps the order on every iteration: module then flat, next time flat then module. Neither
      // side is always the one that runs on the caches the other left behind.
      const bool runModule = (turn == 0) == moduleFirst;
      const size_t allocationsBefore = bench_support::AllocationCount();
      const auto start = Clock::now();
      benchmark::DoNotOptimize(runModule ? crowd.Module() : crowd.Flat());
      const auto end = Clock::now();
      // The count is taken before the sample is stored, so an allocation by the sample vectors
      // would not be charged to the module.
      if (runModule) moduleAllocations += bench_support::AllocationCount() - allocationsBefore;
      (runModule ? mod : flat).push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    moduleFirst = !moduleFirst;
  }
  auto median = [](std::vector<double>& v) {
    // Only the middle element is put in its place, which is cheaper than a full sort but reorders
    // the samples. With an even count this is the upper of the two middle values: of 4 samples,
    // the third smallest.
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double moduleMs = median(mod);
  const double flatMs = median(flat);
  state.counters["module_ms"] = moduleMs;
  state.counters["flat_ms"] = flatMs;
  state.counters["ratio"] = moduleMs / flatMs;
  // The mod vector holds one sample for each module frame, so this is the average number of
  // allocations a frame.
  state.counters["allocations"] = static_cast<double>(moduleAllocations) / static_cast<double>(mod.size());
}
BENCHMARK(BM_SpriteCrowdRatio)->Unit(benchmark::kMillisecond);

}  // namespace
