#include "assets/CacheObjectManager.h"

#include "assets/CacheModule.h"
#include "core/ConfigData.h"
#include "core/ModuleManager.h"
#include "core/TimerModule.h"

namespace Lumora::GameFramework {
namespace {

// The registered module of that kind, without the registry's miss message:
// a cache made where the module does not exist simply goes without it.
template <typename M>
M* FindModule() {
  if (!ModuleManager::Exists()) return nullptr;
  ModuleManager& registry = ModuleManager::Instance();
  for (size_t i = 0; i < registry.Count(); ++i) {
    if (registry.At(i)->FullTypeName() == M::kFullName) return dynamic_cast<M*>(registry.At(i));
  }
  return nullptr;
}

TimerModule::TimerHandler TimerKey(CacheObjectManagerBase* cache) {
  return TimerModule::TimerHandler::Keyed(cache, 0, [cache] { cache->OnTimer(); });
}

}  // namespace

CacheObjectManagerBase::CacheObjectManagerBase(CachePriority priority)
    : m_freeList([this](CacheObject* item, bool force) { return OnRemoveItem(item, force); }), m_priority(priority) {
  m_registryGeneration = ModuleRegistryGeneration();
  if (auto* cacheModule = FindModule<CacheModule>()) {
    cacheModule->AddManager(this);
    m_cacheModule = cacheModule;
  }
  const ConfigData& config = ConfigData::Instance();
  CacheTime = config.AssetCacheTime;
  if (auto* timer = FindModule<TimerModule>()) {
    timer->AddClock(TimerKey(this), static_cast<float>(config.AssetClearTime), 0);
    m_timerModule = timer;
  }
}

CacheObjectManagerBase::~CacheObjectManagerBase() {
  // Modules of an older registry are gone already.
  if (m_registryGeneration != ModuleRegistryGeneration()) return;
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
