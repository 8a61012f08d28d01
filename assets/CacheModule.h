// CacheModule: the policy above the timed object caches. Every cache (bundle
// entries, atlases, template instances) registers here when it is made; the
// module sets their cache time, switches their timed release, and under
// memory pressure asks each for a share of its free list, one cache per
// frame from the highest priority value down (Resource, Atlas, AssetBundle),
// so bundles are considered after what holds them has let go. The numbers
// come from "config/cache_config.asset", one row per cache level, read again
// when the quality setting level changes. A low-memory notification raises
// Lua event 7 and releases every free list, at most once a second.
// Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "assets/ICacheObjectManager.h"
#include "core/ModuleBase.h"
#include "luabind/Delegate.h"

namespace Lumora::GameFramework {

class CacheConfig;

class CacheModule : public ModuleBase<CacheModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.CacheModule")

 public:
  // Receives every ratio passed to ClearCacheRatio.
  using ClearHandler = std::function<void(float ratio)>;

  // Raises the scripts' low-memory event. The Lua layer, above this one,
  // fills it in when it registers; until then low memory only clears caches.
  static inline void (*raiseLowMemoryEvent)() = nullptr;

  // Subscribes to quality setting changes for the module's life.
  CacheModule();
  ~CacheModule() override;

  // The memory check's timer goes and the clear handlers are forgotten; the
  // caches stay registered.
  void UnInit() override;
  // The build's cache time, then the configuration.
  void StartGame() override;
  // Tells the next cache of a share release in progress.
  void Update(float dt) override;

  // Passes the time-clear switch to the cache, then keeps it before the first
  // registered cache of a higher priority value (after those of equal value).
  void AddManager(ICacheObjectManager* manager);
  // A cache that goes away before the module takes itself out.
  void RemoveManager(ICacheObjectManager* manager);
  const std::vector<ICacheObjectManager*>& Managers() const { return m_managers; }

  // Whether caches release timed-out entries (and memory checks run).
  bool EnableTimeClear() const { return m_enableTimeClear; }
  void SetEnableTimeClear(bool enable);

  void AddClearHandler(ClearHandler onClear) { m_onClearHandler.Add(std::move(onClear)); }
  void RemoveClearHandler(const ClearHandler& onClear) { m_onClearHandler.Remove(onClear); }

  // Starts a release of that share (0 to 1) of every cache's free list, one
  // cache per following Update; one still in progress starts over.
  void ClearCacheRatio(float ratio);

  // The configuration's switch once it is read.
  bool EnableCache() const { return m_enableCache; }
  // Seconds, the cache time in force.
  int AssetCacheTime() const { return m_assetCacheTime; }
  // Sets the cache time of the module and of every registered cache.
  void SetAssetCacheTime(int seconds);

  // The engine's low-memory notification: Lua event 7, then every free list
  // released; notifications within a second of the last handled one are ignored.
  void OnLowMemory();

  // The memory policy in force (bytes; diagnostics and tests).
  int64_t MemoryRangeMin() const { return m_memoryRangeMin; }
  int64_t MemoryRangeMax() const { return m_memoryRangeMax; }
  // Caches still to be told of the share release in progress.
  int PendingClears() const { return m_indexClear; }

 private:
  void LoadConfig();
  void OnConfigLoaded(const CacheConfig* config);
  void OnQualityChanged();
  void OnMemoryCheck();
  void RemoveMemoryCheck();

  std::vector<ICacheObjectManager*> m_managers;  // ascending priority value
  cobalt::lua::Multicast<void(float)> m_onClearHandler;
  bool m_enableTimeClear = true;
  bool m_enableCache = false;
  int m_assetCacheTime = 10;
  int64_t m_memoryRangeMin = 0;
  int64_t m_memoryRangeMax = 0;
  float m_ratioRangeMin = 0.0f;
  float m_factor = 1.0f;
  float m_clearRatio = 0.0f;
  int m_indexClear = 0;
  float m_lastLowMemoryTime;
  bool m_memoryCheckRunning = false;
  int m_qualityListener = 0;
};

}  // namespace Lumora::GameFramework
