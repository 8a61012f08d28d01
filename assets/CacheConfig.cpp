/*
 * Reads the cache settings per quality level and picks the level that applies to this device. The
 * position in datas is the level. GetLevel gives an index for GetData, which answers null when
 * there is no such entry.
 */
#include "assets/CacheConfig.h"

#include <algorithm>

#include "assets/config/QualityLevelState.h"
#include "core/Helper.h"
#include "core/NativeHelper.h"

namespace Lumora::GameFramework {

void CacheConfig::MemoryData::Transfer(engine::Serializer& s) {
  s.Field("Max", Max);
  s.Field("Limit", Limit);
}

void CacheConfig::Data::Transfer(engine::Serializer& s) {
  s.Field("AssetCacheTime", AssetCacheTime);
  s.Field("MemoryCheckStep", MemoryCheckStep);
  s.Field("MemoryRange", MemoryRange);
  s.Field("RatioRange", RatioRange);
  s.Field("Memory_Android", Memory_Android);
  s.Field("Memory_iOS", Memory_iOS);
}

void CacheConfig::Transfer(engine::Serializer& s) {
  s.Field("Enabled", Enabled);
  s.Field("datas", datas);
}

CacheConfig CacheConfig::FromData(const engine::Json& data) {
  CacheConfig config;
  ReadRecord(data, config);
  return config;
}

const CacheConfig::Data* CacheConfig::GetData(int level) const {
  if (level < 0 || level >= static_cast<int>(datas.size())) return nullptr;
  return &datas[static_cast<size_t>(level)];
}

// Taking the smaller value means memory can lower the level chosen by quality but not raise it.
int CacheConfig::GetLevel() const { return std::min(QualityLevelState::QualityLevel(), GetLevelLimit()); }

int CacheConfig::GetLevelLimit() const {
  const int64_t total = Helper::B2M(NativeHelper::GetTotalMemory());
  for (int i = static_cast<int>(datas.size()) - 1; i >= 0; --i) {
    // Searched from the highest level down, so Limit should rise with the level. With limits 0,
    // 3000 and 6000, a total of 4000 gives level 1; a total of exactly 6000 also gives 1, as the
    // comparison is strict.
    if (datas[static_cast<size_t>(i)].Memory().Limit < total) return i;
  }
  // Also reached when datas is empty, in which case GetData(0) returns null.
  return 0;
}

}  // namespace Lumora::GameFramework
