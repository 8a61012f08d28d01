// The contract of a timed object cache, as the cache module and the cached
// entries see it.
#pragma once

#include "assets/CachePriority.h"

namespace Lumora::GameFramework {

class CacheObject;

class ICacheObjectManager {
 public:
  virtual ~ICacheObjectManager() = default;
  virtual CachePriority GetPriority() const = 0;
  virtual void AddToFreeList(CacheObject* item) = 0;
  virtual void RemoveFromFreeList(CacheObject* item) = 0;
  // Seconds an unused entry is kept.
  virtual void SetCacheTime(int cacheTime) = 0;
  // Switches the timed release on or off; share releases and clears still work.
  virtual void SetTimeClearEnable(bool enable) = 0;
  // Releases the share ratio (0 to 1, rounded up) of the free list, oldest first, whatever their age.
  virtual void ClearRatio(float ratio) = 0;
};

}  // namespace Lumora::GameFramework
