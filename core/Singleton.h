// Plain lazily created singleton base for managers that are not modules.
// Main thread only; there is no lock.
#pragma once

#include <memory>

namespace Lumora::GameFramework {

template <typename T>
class Singleton {
 public:
  // Created with T's parameterless constructor on first access.
  static T& Instance() {
    if (!ms_instance) ms_instance.reset(new T());
    return *ms_instance;
  }
  static bool Exists() { return ms_instance != nullptr; }
  // Tests start each case from a fresh instance.
  static void DestroyInstance() { ms_instance.reset(); }

 protected:
  Singleton() = default;
  ~Singleton() = default;

 private:
  friend std::default_delete<T>;
  static inline std::unique_ptr<T> ms_instance;
};

}  // namespace Lumora::GameFramework
