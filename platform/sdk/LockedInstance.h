// The SDK's process-wide objects: created on first use, double-checked under
// their own lock so that any thread may ask; dropped by the process reset.
#pragma once

#include <atomic>
#include <mutex>

namespace qbgame::Internal {

template <typename T>
class LockedInstance {
 public:
  static T& Get() {
    T* instance = s_instance.load(std::memory_order_acquire);
    if (!instance) {
      std::lock_guard lock(s_locker);
      instance = s_instance.load(std::memory_order_relaxed);
      if (!instance) {
        instance = new T();
        s_instance.store(instance, std::memory_order_release);
      }
    }
    return *instance;
  }
  static T* Existing() { return s_instance.load(std::memory_order_acquire); }
  // While no other thread uses it.
  static void Reset() {
    std::lock_guard lock(s_locker);
    delete s_instance.exchange(nullptr);
  }

 private:
  static inline std::atomic<T*> s_instance{nullptr};
  static inline std::mutex s_locker;
};

}  // namespace qbgame::Internal
