// One process-wide pool of lists per element type. A list comes back empty and
// keeps its capacity. Ownership as in ObjectPool: a list handed out by Get is
// the caller's until it goes back through Release. Main thread only.
#pragma once

#include <vector>

#include "core/ObjectPool.h"

template <typename T>
class ListPool {
 public:
  static std::vector<T>* Get() { return Pool().Get(); }
  static void Release(std::vector<T>* toRelease) { Pool().Release(toRelease); }

 private:
  // Never destroyed, so lists may still come back while statics are torn down.
  static ObjectPool<std::vector<T>>& Pool() {
    static auto* s_listPool = new ObjectPool<std::vector<T>>(nullptr, [](std::vector<T>& list) { list.clear(); });
    return *s_listPool;
  }
};
