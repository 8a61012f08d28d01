// CacheConfig: the per-level cache settings "config/cache_config.asset" the
// cache module applies: cache time, memory-check period, the memory range
// (fractions of the row's memory budget) over which memory checks release a
// rising share of every cache's free list, and the device memory a row needs.
// One row per cache level, lowest first. Read with
// LoadModule::LoadAssetImmediate and kept as a copy.
#pragma once

#include <cstdint>
#include <vector>

#include "core/DataRecord.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class CacheConfig {
 public:
  static constexpr const char* kAssetPath = "config/cache_config.asset";

  struct MemoryData {
    int32_t Max = 0;    // MiB: the budget MemoryRange refers to
    int32_t Limit = 0;  // MiB: a device needs more total memory than this to use the row
    void Transfer(engine::Serializer& s);
  };

  struct Data {
    int32_t AssetCacheTime = 10;   // seconds an unreferenced asset stays cached
    int32_t MemoryCheckStep = 10;  // seconds between memory checks
    // Fractions of MaxMemory: below x a check releases nothing; at or above y everything unreferenced.
    engine::Vector2 MemoryRange;
    // The share released rises linearly from x at the lower bound towards y at the upper one.
    engine::Vector2 RatioRange;
    MemoryData Memory_Android;
    MemoryData Memory_iOS;

    const MemoryData& Memory() const { return Memory_Android; }
    int32_t MaxMemory() const { return Memory().Max; }
    void Transfer(engine::Serializer& s);
  };

  // Off: the build's cache time and no memory checks.
  bool Enabled = true;
  std::vector<Data> datas;

  // The row at that level, or null.
  const Data* GetData(int level) const;
  // The smaller of the engine's quality index and GetLevelLimit().
  int GetLevel() const;
  // The last row whose memory limit is below the device's total memory (in
  // whole MiB); 0 when none is.
  int GetLevelLimit() const;

  static CacheConfig FromData(const engine::Json& data);
  void Transfer(engine::Serializer& s);
};

}  // namespace Lumora::GameFramework
