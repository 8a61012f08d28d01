#include "assets/CacheObjectManager.h"

#include "assets/CacheModule.h"
#include "core/ConfigData.h"
#include "core/RegisteredModule.h"
#include "core/TimerModule.h"

namespace Lumora::GameFramework {
namespace {

TimerModule::TimerHandler TimerKey(CacheObjectManagerBase* cache) {
  return TimerModule::TimerHandler::Keyed(cache, 0, [cache] { cache->OnTimer(); });
}

}  // namespace

CacheObjectManagerBase::CacheObjectManagerBase(CachePriority priority)
    : m_freeList([this](CacheObject* item, bool force) { return OnRemoveItem(item, force); }), m_priority(priority) {
  m_registryGeneration = ModuleRegistry::Generation();
  if (auto* cacheModule = FindRegisteredModule<CacheModule>()) {
    cacheModule->AddManager(this);
    m_cacheModule = cacheModule;
  }
  const ConfigData& config = ConfigData::Instance();
  CacheTime = config.AssetCacheTime;
  if (auto* timer = FindRegisteredModule<TimerModule>()) {
    timer->AddClock(TimerKey(this), static_cast<float>(config.AssetClearTime), 0);
    m_timerModule = timer;
  }
}

CacheObjectManagerBase::~CacheObjectManagerBase() {
  // Modules of an older registry are gone already.
  if (m_registryGeneration != ModuleRegistry::Generation()) return;
  if (m_cacheModule) static_cast<CacheModule*>(m_cacheModule)->RemoveManager(this);
  if (m_timerModule) static_cast<TimerModule*>(m_timerModule)->Remove(TimerKey(this));
}

void CacheObjectManagerBase::ClearRatio(float ratio) {
  // In single precision, as the cache module computes its ratios: 10 x 0.1 is exactly 1 there.
  const int n = static_cast<int>(std::ceil(static_cast<float>(m_freeList.Count()) * ratio));
  if (n > 0) m_freeList.Walk(n);
}

void CacheObjectManagerBase::OnTimer() {
  if (!m_enableTimeClear) return;
  UpdateItems();
  Clear(true, false);
}

}  // namespace Lumora::GameFramework
