// Reading a world-sized map (1200 × 1200 cells, 20,000 chunk entries over
// two layers, one terrain block of a few items each) through the map
// readers: the setting, the mask, the item file with its chunk index, then
// every chunk block by seeking the kept terrain reader. Against reading the
// same four files into memory alone. BM_MapConfigRatio times both in turns
// and reports "ratio" = readers / plain reads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "BenchSupport.h"
#include "tools/CobaltPack.h"
#include "tools/MapPack.h"
#include "worldmap/core/MapConfigHelper.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapSetting.h"

namespace {

using namespace Lumora::GameFramework;
namespace mf = cobaltpack::mapfile;
namespace fs = std::filesystem;

// Writes the map into <folder>/Assets/Editor/world/config.
void WriteWorld(const fs::path& folder) {
  mf::MapDescription m;
  m.width = 1200;
  m.cameraZoomMin = 5;
  m.cameraZoomMax = 40;
  m.itemScaleMin = 0.5f;
  m.itemScaleMax = 2.5f;
  m.areas = {{0, 500, 700, 500, 700}, {1, 300, 900, 300, 900}, {2, 100, 1100, 100, 1100}};
  m.layers = {{0, false, 12, 100, 0, 3}, {1, false, 12, 100, 0, 2}};
  m.lodSizes = {10, 20, 30};
  for (int id = 0; id < 1200 * 1200; id += 7) m.SetCell(id % 1200, id / 1200, static_cast<uint8_t>(id % 10));
  for (int i = 0; i < 200; ++i) m.prefabCodes.push_back(10 * i + (i % 9) + 1);
  m.treeRules = {{3, 0.3f, 1, 4, {1, 2, 3}}};
  m.forests = {{5, {{1, 0.5f, 0.5f, 1}, {2, 1.5f, 0.5f, 1}}}};
  for (uint8_t key = 1; key < 50; ++key) m.attaches.push_back({key, {{1, 0.5f, 0.5f, 1}}});
  for (uint8_t key = 1; key < 50; ++key) m.scales.emplace_back(key, 1.5f);
  for (int layer = 0; layer < 2; ++layer) {
    for (int id = 0; id < 10000; ++id) {
      const auto k = static_cast<uint8_t>(1 + id % 199);
      m.chunks.push_back({layer, id, {{k, 1, 2, 0, 0}, {k, 5, 7, 1, -1}}, {{k, 3, 3}}, {{0, 6, 6}}, {}});
    }
  }
  const mf::MapFiles files = mf::WriteMap(m);
  const fs::path config = folder / MapHelper::GetConfigDir(MapType::World);
  fs::create_directories(config);
  cobaltpack::WriteFile(config / "setting.bytes", files.setting);
  cobaltpack::WriteFile(config / "mask.bytes", files.mask);
  cobaltpack::WriteFile(config / "item.bytes", files.item);
  cobaltpack::WriteFile(config / "terrain.bytes", files.terrain);
}

size_t ReadThroughReaders() {
  MapSetting setting(MapType::World);
  setting.Load();
  MapItemConfig config(setting);
  config.Load();
  size_t items = 0;
  MapItemChunkConfig block;
  // Chunk by chunk in id order, as a camera sweeping the map shows them.
  for (int layer = 0; layer < 2; ++layer) {
    for (int id = 0; id < 10000; ++id) {
      MapItemChunk* chunk = nullptr;
      if (!config.FindItemChunk(static_cast<MapItemLayerType>(layer), id, chunk)) continue;
      MapConfigHelper::ReadTerrainChunk(block, *config.ChunkReader(), chunk->Position);
      items += block.Items.size() + block.Simples.size() + block.Trees.size();
    }
  }
  config.Dispose();
  return items;
}

size_t ReadIntoMemory() {
  size_t bytes = 0;
  for (const char* name : {"setting", "mask", "item", "terrain"}) {
    std::ifstream in(MapHelper::GetConfigPath(MapType::World, name, ".bytes"), std::ios::binary);
    const std::vector<char> all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bytes += all.size();
    benchmark::DoNotOptimize(all.data());
  }
  return bytes;
}

class WorldFiles {
 public:
  WorldFiles() : m_folder("mapconfig"), m_cwd(fs::current_path()) {
    testing_support::ResetClientProcess();
    Debuger::LogLevel = Debuger::Level::DISABLE;
    WriteWorld(m_folder.Path());
    fs::current_path(m_folder.Path());
  }
  ~WorldFiles() {
    fs::current_path(m_cwd);
    testing_support::ResetClientProcess();
  }

 private:
  bench_support::TempFolder m_folder;
  fs::path m_cwd;
};

void BM_MapConfigReaders(benchmark::State& state) {
  WorldFiles files;
  for (auto _ : state) benchmark::DoNotOptimize(ReadThroughReaders());
}
BENCHMARK(BM_MapConfigReaders)->Unit(benchmark::kMillisecond);

void BM_MapConfigPlainRead(benchmark::State& state) {
  WorldFiles files;
  for (auto _ : state) benchmark::DoNotOptimize(ReadIntoMemory());
}
BENCHMARK(BM_MapConfigPlainRead)->Unit(benchmark::kMillisecond);

// Both in turns, the order swapped every iteration; medians, so a time slice
// lost to another process weighs on neither side.
void BM_MapConfigRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  WorldFiles files;
  std::vector<double> readers, plain;
  bool readersFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool runReaders = (turn == 0) == readersFirst;
      const auto start = Clock::now();
      benchmark::DoNotOptimize(runReaders ? ReadThroughReaders() : ReadIntoMemory());
      (runReaders ? readers : plain).push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    readersFirst = !readersFirst;
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double readersMs = median(readers);
  const double plainMs = median(plain);
  state.counters["readers_ms"] = readersMs;
  state.counters["plain_ms"] = plainMs;
  state.counters["ratio"] = readersMs / plainMs;
}
BENCHMARK(BM_MapConfigRatio)->Unit(benchmark::kMillisecond);

}  // namespace
