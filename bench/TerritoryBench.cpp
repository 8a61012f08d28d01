// The territory and the fog mask at world size, each against a plain loop:
// - parsing a block of 100,000 buildings (one frame) against reading the
//   same fields with BytePackHelper in a loop;
// - filling the territory mask (1200 wide) from 20,000 buildings over 50
//   kingdoms against writing the same rectangles into a buffer in a loop;
// - the compute fog processor against the texture processor: Init of a
//   640 × 640-chunk grid (one cell a chunk), then frames of 1,000 chunk
//   changes, each applied once.
// The *Ratio benchmarks time both sides in turns and report "ratio" = ours / plain.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "SmokeRun.h"
#include "TurnRatio.h"
#include "core/BytePackHelper.h"
#include "core/ColorExtension.h"
#include "engine/GameObject.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapSetting.h"
#include "worldmap/fog/FogProcessor.h"
#include "worldmap/territory/Territory.h"
#include "worldmap/territory/TerritoryManager.h"

namespace {

using namespace Lumora::GameFramework;

// Default widths; building n at (x0 + (n % gridWidth) × step, z0 + (n / gridWidth) × step), ids from firstId.
std::vector<uint8_t> Block(int count, int alliances, int gridWidth, uint32_t firstId = 1, int x0 = 0, int z0 = 0,
                           int step = 1) {
  std::vector<uint8_t> out;
  // Writes the lowest width bytes of v, highest byte first: put(1000, 3) gives 00 03 E8. Higher
  // bits are cut off silently, so each value must fit its width.
  auto put = [&out](uint64_t v, int width) {
    for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
  };
  put(static_cast<uint64_t>(alliances), 2);
  // The division drops a remainder, so count should be a multiple of alliances. The result goes
  // into a 2-byte field and may not exceed 65,535; the parse benchmark uses 100,000 / 20 = 5,000.
  const int per = count / alliances;
  for (int a = 0; a < alliances; ++a) {
    // After the alliance's 3-byte number come a group count of 1, the group's own byte and its
    // building count. ReadFields walks the same layout, so a change to a width here has to be made
    // there too.
    put(static_cast<uint64_t>(1000 + a), 3);
    put(1, 1);
    put(0, 1);
    put(static_cast<uint64_t>(per), 2);
    for (int i = 0; i < per; ++i) {
      // Numbers the buildings across all alliances, so ids and grid positions do not repeat within
      // a block.
      const int n = a * per + i;
      put(firstId + static_cast<uint32_t>(n), 3);
      put(static_cast<uint64_t>(x0 + (n % gridWidth) * step), 2);
      put(static_cast<uint64_t>(z0 + (n / gridWidth) * step), 2);
      put(1, 1);
    }
  }
  return out;
}

struct World {
  explicit World(int32_t width) : setting(MapType::World), config(setting) {
    // The config is built from the setting, so setting has to stay declared before config. The
    // width is filled in afterwards and must be in place before Init at the end.
    setting.width = width;
    go = engine::GameObject::Create("Territory");
    go->transform()->SetLocalScale(engine::Vector3(static_cast<float>(width), 1.0f, static_cast<float>(width)));
    mgr = go->AddComponent<TerritoryManager>();
    mask = go->AddComponent<Territory>();
    mgr->TerritoryItem = engine::Ref<Territory>(mask);
    // A batch limit far above any count used here lets the whole fill finish in one frame, which
    // Fill depends on as it ticks only once.
    mgr->FillCountPreBatch = 1 << 30;
    mask->FillCountPreBatch = 1 << 30;
    mgr->Init(setting, config);
  }
  MapSetting setting;
  MapItemConfig config;
  engine::GameObject* go = nullptr;
  TerritoryManager* mgr = nullptr;
  Territory* mask = nullptr;
};


std::filesystem::path Root() { return std::filesystem::temp_directory_path() / "cobalt-territory-bench"; }

// --- parsing ---------------------------------------------------------------------------

double Parse(World& w, const std::vector<uint8_t>& bytes) {
  // Every call sets the same kingdom 1 again, so each turn parses the full block. The building
  // count returned comes from the stored result, and the lookup relies on the kingdom having just
  // been set.
  w.mgr->SetTerritoryData(1, 600, 600, bytes);
  const TerritoryManager::KingdomData* k = nullptr;
  w.mgr->FindKingdom(1, k);
  return static_cast<double>(k->buildingIds.size());
}

double ReadFields(const std::vector<uint8_t>& bytes) {
  const std::span<const uint8_t> b = bytes;
  int index = 0;
  uint64_t sum = 0;
  // Every call moves index past the bytes it read, so the reads must stay separate statements in
  // the order of the layout. Their sum is returned so that the loop has a result that depends on
  // every field.
  const int alliances = BytePackHelper::UnpackInt(b, index, 2);
  for (int a = 0; a < alliances; ++a) {
    sum += static_cast<uint64_t>(BytePackHelper::UnpackLong(b, index, 3));
    const int groups = BytePackHelper::UnpackInt(b, index, 1);
    for (int g = 0; g < groups; ++g) {
      sum += BytePackHelper::UnpackNumber(b, index, 1);
      const int count = BytePackHelper::UnpackInt(b, index, 2);
      for (int i = 0; i < count; ++i) {
        sum += BytePackHelper::UnpackUInt(b, index, 3);
        sum += BytePackHelper::UnpackNumber(b, index, 2);
        sum += BytePackHelper::UnpackNumber(b, index, 2);
        sum += BytePackHelper::UnpackNumber(b, index, 1);
      }
    }
  }
  return static_cast<double>(sum);
}

void BM_TerritoryParseRatio(benchmark::State& state) {
  bench_support::BenchEngine engine(Root(), "{}");
  World w(1200);
  // 100 rows of 1,000 buildings, which fits inside the world's width of 1,200. The block is built
  // once, outside the timing.
  const auto bytes = Block(100000, 20, 1000);
  bench_support::TurnRatio(
      state, [&] { return Parse(w, bytes); }, [&] { return ReadFields(bytes); }, "ours_ms", "plain_ms", 1e3);
}
BENCHMARK(BM_TerritoryParseRatio)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Iterations(10));

// --- filling -----------------------------------------------------------------------------

double Fill(World& w, bench_support::BenchEngine& engine) {
  // Marks the mask as out of date, so every turn does a complete fill again.
  w.mgr->SetDirty();
  w.mask->Refresh();  // zeroes, then waits a frame
  engine.Tick();      // the whole fill
  return static_cast<double>(w.mask->Mask()->uploadCount());
}

struct Rect {
  int32_t x, z;
  uint8_t c;
};

// The same 7 × 7 squares, first come first served, into a plain buffer.
double WriteRects(std::vector<Color24>& buffer, const std::vector<Rect>& rects, int32_t width) {
  // Cleared on every call; otherwise the second turn would find its squares already taken and
  // write nothing.
  ColorExtension::ResetValue(buffer);
  for (const Rect& r : rects) {
    for (int32_t z = r.z; z < r.z + 7; ++z) {
      for (int32_t x = r.x; x < r.x + 7; ++x) {
        Color24& p = buffer[static_cast<size_t>(x + z * width)];
        // Red 0 means the cell is free, so the first rectangle to reach it keeps it. That requires
        // a nonzero r.c, and the benchmark passes 40.
        if (p.r == 0) p = {r.c, 1, 0};
      }
    }
  }
  return static_cast<double>(buffer[5000].r);
}

void BM_TerritoryFillRatio(benchmark::State& state) {
  bench_support::BenchEngine engine(Root(), "{}");
  World w(1200);
  std::vector<Rect> rects;
  for (int k = 0; k < 50; ++k) {
    // Spreads the kingdoms' origins 2 cells apart in 5 rows of 10: kingdom 23 starts at (16, 14).
    // Their 7-wide squares therefore overlap, while buildings of one kingdom, 11 apart, do not.
    const int x0 = 10 + (k % 10) * 2, z0 = 10 + (k / 10) * 2;
    // Ids start at k * 400 + 1, so kingdom 1 begins at 401 and no id is used twice.
    w.mgr->SetTerritoryData(k + 1, 600, 600, Block(400, 4, 100, static_cast<uint32_t>(k * 400 + 1), x0, z0, 11));
    // The 3 taken off centres the square on its building: one at x = 10 covers 7 to 13. The
    // largest x is 28 + 99 * 11 + 3 = 1120, still inside the 1,200-wide buffer, which WriteRects
    // does not check.
    for (int n = 0; n < 400; ++n) rects.push_back({x0 + (n % 100) * 11 - 3, z0 + (n / 100) * 11 - 3, 40});
  }
  std::vector<Color24> buffer(1200 * 1200);
  bench_support::TurnRatio(
      state, [&] { return Fill(w, engine); }, [&] { return WriteRects(buffer, rects, 1200); }, "ours_ms", "plain_ms",
      1e3);
}
BENCHMARK(BM_TerritoryFillRatio)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Iterations(10));

// --- fog processors --------------------------------------------------------------------------

engine::ComputeShader* FogShader(const std::string& path) { return engine::ComputeShader::Create(path, {"CSMain"}); }

double RunProcessor(FogProcessor& p, std::vector<uint32_t>& words) {
  constexpr int32_t kLine = 640;
  p.Init(kLine, 1, words);
  for (int32_t cz = 0; cz < kLine; ++cz) {
    for (int32_t cx = 0; cx < kLine; ++cx) p.SetChunkMask(cx, cz, false);
  }
  p.Apply();
  // The fixed seed gives both processors the same sequence of changes. The unsigned multiplication
  // below wraps at 32 bits, which is well defined.
  uint32_t x = 12345;
  for (int frame = 0; frame < 10; ++frame) {
    for (int i = 0; i < 1000; ++i) {
      x = x * 1664525u + 1013904223u;
      const int32_t cx = static_cast<int32_t>(x % kLine), cz = static_cast<int32_t>((x >> 10) % kLine);
      const size_t k = static_cast<size_t>(cx + cz * kLine);
      // Eight chunks share a word, 4 bits each, and this flips the third bit of one of them: chunk
      // 10 is in word 1, shifted by 8, so the word is XORed with 0x400.
      words[k / 8] ^= 4u << (4 * (k % 8));
      // The mask is true while any of the chunk's four bits is clear: 15 becomes 11 on the first
      // flip and gives true, and a second flip brings back 15 and false.
      p.SetChunkMask(cx, cz, ((words[k / 8] >> (4 * (k % 8))) & 15u) != 15u);
    }
    p.Apply();
  }
  p.Dispose();
  return static_cast<double>(words[3]);
}

void BM_FogProcessorRatio(benchmark::State& state) {
  bench_support::BenchEngine engine(Root(), "{}");
  // The loader is a static hook, so it is set before the first processor is made and cleared once
  // the timing is over, leaving nothing behind for other benchmarks.
  FogComputeShaderProcessor::loadShader = FogShader;
  // One word for 8 chunks makes 51,200 words, and all bits set means every chunk starts at 15.
  std::vector<uint32_t> words(640 * 640 / 8, 0xFFFFFFFFu);
  bench_support::TurnRatio(
      state,
      [&] {
        // A new processor for each turn, so that Init and Dispose are part of the time on both
        // sides.
        FogComputeShaderProcessor p;
        return RunProcessor(p, words);
      },
      [&] {
        FogTextureProcessor p;
        return RunProcessor(p, words);
      },
      "ours_ms", "plain_ms", 1e3);
  FogComputeShaderProcessor::loadShader = nullptr;
}
BENCHMARK(BM_FogProcessorRatio)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Iterations(6));

}  // namespace
