// The garden at its largest (256 × 256 cells, every other cell of a
// checkered layout a tree): the full tree fill (FillFullTree: the layout's
// words, the mask's FillTrees, InitTreeSurround) against a plain loop over
// the same bits into a plain pixel array and list; and GetClosestTree with
// every tree locked from a corner (the spiral's worst case, every cell
// visited) against a brute-force scan of all cells. The *Ratio benchmarks
// time both in turns and report "ratio" = garden / reference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <vector>

#include "BenchSupport.h"
#include "TurnRatio.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/render/MeshFilter.h"
#include "garden/GardenConfig.h"
#include "garden/GardenFog.h"
#include "garden/GardenItemManager.h"
#include "garden/GardenMapController.h"
#include "garden/GardenMask.h"
#include "tools/CobaltPack.h"
#include "tools/GardenPack.h"
#include "worldmap/core/MapHelper.h"

namespace {

using namespace Lumora::GameFramework;
namespace gf = cobaltpack::gardenfile;
namespace fs = std::filesystem;
constexpr int32_t kWidth = 256;

bool LayoutTree(int32_t x, int32_t z) { return ((x / 3 + z / 3) & 1) == 0; }

// A written garden, an engine and the scene after its set-up.
class GardenWorld {
 public:
  GardenWorld() : m_cwd(fs::current_path()) {
    fs::current_path(m_folder.Path());
    gf::GardenDescription g;
    g.mapWidth = kWidth;
    g.chunkWidth = 16;
    for (int32_t id = 0; id < 256; ++id) g.chunks.push_back({id, {}, {}, {}});
    for (int32_t z = 0; z < kWidth; ++z) {
      for (int32_t x = 0; x < kWidth; ++x) {
        if (LayoutTree(x, z)) g.treeCells.push_back(x + z * kWidth);
      }
    }
    const gf::GardenFiles files = gf::WriteGarden(g);
    for (const char* name : {"item", "terrain"}) {
      const fs::path path = MapHelper::GetConfigPath(MapType::Garden, name, ".bytes");
      fs::create_directories(path.parent_path());
      cobaltpack::WriteFile(path, name[0] == 'i' ? files.item : files.terrain);
    }
    m_engine = std::make_unique<bench_support::BenchEngine>(m_folder.Path(), "{}");
    auto* root = engine::GameObject::Create("Garden");
    auto* managers = engine::GameObject::Create("Managers");
    auto* items = managers->AddComponent<GardenItemManager>();
    auto* fog = managers->AddComponent<GardenFog>();
    auto* maskObject = engine::GameObject::Create("Mask");
    auto* renderer = maskObject->AddComponent<engine::MeshRenderer>();
    texture = engine::Texture2D::Create(kWidth, kWidth, engine::TextureFormat::RGB24, "mask");
    for (size_t i = 0; i < texture->GetPixelData().size(); i += 3) texture->GetPixelData()[i] = 1;
    auto* material = engine::Material::Create("mask", engine::Shader::Create("Garden/Mask"));
    material->SetTexture("_MaskTex", texture);
    renderer->SetSharedMaterial(material);
    mask = maskObject->AddComponent<GardenMask>();
    mask->TargetRenderer = engine::Ref<engine::MeshRenderer>(renderer);
    controller = root->AddComponent<GardenMapController>();
    controller->config.ItemManager = engine::Ref<GardenItemManager>(items);
    controller->config.Mask = engine::Ref<GardenMask>(mask);
    controller->config.Fog = engine::Ref<GardenFog>(fog);
    m_engine->Tick();
    tree = controller->ItemConfig()->GridTreeMask;
  }
  ~GardenWorld() {
    m_engine.reset();
    fs::current_path(m_cwd);
  }

  GardenMapController* controller = nullptr;
  GardenMask* mask = nullptr;
  engine::Texture2D* texture = nullptr;
  std::vector<uint8_t> tree;

 private:
  bench_support::TempFolder m_folder{"garden"};
  fs::path m_cwd;
  std::unique_ptr<bench_support::BenchEngine> m_engine;
};

double GardenFill(GardenWorld& w) {
  w.controller->FillFullTree();
  return static_cast<double>(w.controller->GetUnSurroundTrees().size());
}

// The same bits by hand: words from the mask bits, the item bytes from the
// words, then the cells not enclosed by four trees into a list.
struct PlainFill {
  std::vector<uint32_t> words;
  std::vector<uint8_t> items = std::vector<uint8_t>(kWidth * kWidth);
  std::vector<std::pair<int32_t, int32_t>> list;
};
double Plain(const std::vector<uint8_t>& bits, PlainFill& p) {
  const int32_t n = (kWidth + 31) / 32;
  p.words.assign(static_cast<size_t>(kWidth * n), 0u);
  auto bit = [&](int32_t id) { return (bits[static_cast<size_t>(id >> 3)] >> (id & 7) & 1) != 0; };
  for (int32_t z = 0; z < kWidth; ++z) {
    for (int32_t x = 0; x < kWidth; ++x) {
      if (bit(x + z * kWidth)) p.words[static_cast<size_t>(x * n + z / 32)] |= 1u << (z % 32);
    }
  }
  std::fill(p.items.begin(), p.items.end(), 0);
  for (int32_t z = 0; z < kWidth; ++z) {
    for (int32_t x = 0; x < kWidth; ++x) {
      if (bit(x + z * kWidth) && (p.words[static_cast<size_t>(x * n + z / 32)] >> (z % 32) & 1u)) {
        p.items[static_cast<size_t>(x + z * kWidth)] = 1;
      }
    }
  }
  auto isTree = [&](int32_t x, int32_t z) {
    return x >= 0 && z >= 0 && x < kWidth && z < kWidth && p.items[static_cast<size_t>(x + z * kWidth)] == 1;
  };
  p.list.clear();
  for (int32_t x = 0; x < kWidth; ++x) {
    for (int32_t z = 0; z < kWidth; ++z) {
      if (isTree(x, z) && !(isTree(x - 1, z) && isTree(x + 1, z) && isTree(x, z + 1) && isTree(x, z - 1))) {
        p.list.emplace_back(x, z);
      }
    }
  }
  return static_cast<double>(p.list.size());
}

void LockAll(GardenWorld& w) {
  w.controller->FillFullTree();
  for (int32_t z = 0; z < kWidth; ++z) {
    for (int32_t x = 0; x < kWidth; ++x) {
      if (w.mask->HasTree(x, z)) w.mask->LockTree(x, z, true);
    }
  }
}

double Closest(const GardenWorld& w) {
  int32_t ox = 0, oz = 0;
  const bool found = w.mask->GetClosestTree(0, 0, ox, oz);
  return found ? ox : -1.0;
}

// Every cell, the same test the spiral makes: a tree that is not locked, the nearest kept.
double BruteForce(const GardenWorld& w, const std::vector<uint8_t>& locks) {
  const uint8_t* bytes = w.texture->GetRawTextureData().data();
  float best = FLT_MAX;
  int32_t bx = -1;
  for (int32_t z = 0; z < kWidth; ++z) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const int32_t id = x + z * kWidth;
      const auto d = static_cast<float>(x * x + z * z);
      if (d < best && bytes[id * 3 + 1] == 1 && locks[static_cast<size_t>(id)] == 0) {
        best = d;
        bx = x;
      }
    }
  }
  return bx;
}

// The locks as one flag a cell, as the mask keeps them.
std::vector<uint8_t> Locks(const GardenWorld& w) {
  std::vector<uint8_t> locks(kWidth * kWidth, 0);
  for (int32_t z = 0; z < kWidth; ++z) {
    for (int32_t x = 0; x < kWidth; ++x) locks[static_cast<size_t>(x + z * kWidth)] = w.mask->IsLockTree(x, z) ? 1 : 0;
  }
  return locks;
}

void BM_GardenTreeFillRatio(benchmark::State& state) {
  GardenWorld w;
  PlainFill p;
  bench_support::TurnRatio(
      state, [&] { return GardenFill(w); }, [&] { return Plain(w.tree, p); }, "garden_ms", "reference_ms", 1e3);
}
BENCHMARK(BM_GardenTreeFillRatio)->Unit(benchmark::kMillisecond);

void BM_GardenClosestTreeAllLockedRatio(benchmark::State& state) {
  GardenWorld w;
  LockAll(w);
  const std::vector<uint8_t> locks = Locks(w);
  bench_support::TurnRatio(
      state, [&] { return Closest(w); }, [&] { return BruteForce(w, locks); }, "garden_ms", "reference_ms", 1e3);
}
BENCHMARK(BM_GardenClosestTreeAllLockedRatio)->Unit(benchmark::kMillisecond);

}  // namespace
