// CacheModule: timed release of cached objects. Registered by the module
// framework; for now it takes part in the module life cycle (ready once
// initialised) and keeps the caches that register with it.
#pragma once

#include <algorithm>
#include <vector>

#include "assets/ICacheObjectManager.h"
#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class CacheModule : public Lumora::GameFramework::ModuleBase<CacheModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.CacheModule")

 public:
  // --- Least stand-in until the cache module proper: the registration of
  // --- the timed object caches (policy, memory checks and share releases
  // --- come with it).
  // Passes the time-clear switch to the cache, then keeps it before the first
  // registered cache of a higher priority value (after those of equal value).
  void AddManager(ICacheObjectManager* manager) {
    manager->SetTimeClearEnable(m_enableTimeClear);
    auto at = std::upper_bound(m_managers.begin(), m_managers.end(), manager,
                               [](const ICacheObjectManager* a, const ICacheObjectManager* b) {
                                 return static_cast<int>(a->GetPriority()) < static_cast<int>(b->GetPriority());
                               });
    m_managers.insert(at, manager);
  }
  // A cache that goes away before the module takes itself out.
  void RemoveManager(ICacheObjectManager* manager) { std::erase(m_managers, manager); }
  const std::vector<ICacheObjectManager*>& Managers() const { return m_managers; }

 private:
  std::vector<ICacheObjectManager*> m_managers;
  bool m_enableTimeClear = true;
  // --- end of the stand-in
};

}  // namespace Lumora::GameFramework
