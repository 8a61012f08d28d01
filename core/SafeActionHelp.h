// One-shot callbacks by integer key: a callback is stored before an
// asynchronous platform call and invoked once with the call's result.
// Main thread only; the table is not locked.
#pragma once

#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"

namespace Lumora::GameFramework {

class SafeActionHelp {
 public:
  // Element 0 of actionInfo is the callback, a std::function<void(T)> for the T that
  // InvokeFunction<T> is later called with; the rest travels along untouched.
  // Returns the new key: keys start at 1 and are never reused in a run.
  static int32_t AddFunction(std::vector<std::any> actionInfo);
  static void RemoveFunction(int32_t key);
  // The last key issued, 0 before the first.
  static int32_t GetCurrentKey() { return m_incrementKey; }
  static bool ContainKey(int32_t key) { return m_dictKeyAction.contains(key); }
  // The stored array, or false when the key is absent. The pointer lives until the
  // entry is removed.
  static bool FindFunctionObject(int32_t key, std::vector<std::any>*& data);

  // Calls the stored callback with value, at most once: the key is removed whether
  // the callback ran, was of another type or threw (its message goes to the engine's
  // error log). An absent key does nothing.
  template <typename T>
  static void InvokeFunction(int32_t key, T value);

 private:
  static int32_t m_incrementKey;
  static std::unordered_map<int32_t, std::vector<std::any>> m_dictKeyAction;
};

template <typename T>
void SafeActionHelp::InvokeFunction(int32_t key, T value) {
  auto it = m_dictKeyAction.find(key);
  if (it == m_dictKeyAction.end()) return;
  try {
    // Taken out before the call: the callback may add or remove entries.
    const std::any first = it->second.at(0);
    if (const auto* action = std::any_cast<std::function<void(T)>>(&first); action && *action) {
      (*action)(std::move(value));
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
  } catch (...) {
    engine::Debug::LogError("SafeActionHelp: unknown exception");
  }
  m_dictKeyAction.erase(key);
}

}  // namespace Lumora::GameFramework
