// Pools of reusable objects: ObjectPool<T>, a stack of spare objects with
// optional actions on hand-out and give-back, and StaticObjectPool<T>, one
// process-wide ObjectPool<T> per type. Main thread only.
//
// Ownership: the pool owns its spare objects and deletes them on Clear and
// when it is destroyed. Get hands the object over: while handed out it belongs
// to the caller (the pool does not track it), and Release hands it back.
// Objects given to Release must come from Get or from `new T`.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Debuger.h"

template <typename T>
class ObjectPool {
 public:
  using Action = std::function<void(T&)>;

  ObjectPool() = default;
  // Either action may be empty.
  ObjectPool(Action actionOnGet, Action actionOnRelease)
      : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
  ObjectPool(ObjectPool&&) = default;
  ObjectPool& operator=(ObjectPool&&) = default;

  // Objects created and not yet dropped by a Clear, handed out or spare.
  int countAll = 0;

  // The most recently released spare object, or a new one.
  T* Get() {
    T* element;
    if (!m_Stack.empty()) {
      element = m_Stack.back().release();
      m_Stack.pop_back();
    } else {
      element = new T();
      ++countAll;
    }
    if (m_ActionOnGet) m_ActionOnGet(*element);
    return element;
  }

  // Takes the object back. Giving back the object that is already on top is
  // reported and ignored: it is spare already, so it is neither reset again
  // nor pushed a second time. Null is ignored.
  void Release(T* element) {
    if (element == nullptr) return;
    if (!m_Stack.empty() && m_Stack.back().get() == element) {
      Lumora::GameFramework::Debuger::LogError(
          "Internal error. Trying to destroy object that is already released to pool.");
      return;
    }
    std::unique_ptr<T> owned(element);
    if (m_ActionOnRelease) m_ActionOnRelease(*owned);
    m_Stack.push_back(std::move(owned));
  }

  // Deletes every spare object. countAll becomes 0 when reset, else drops by
  // the number of spare objects.
  void Clear(bool reset) { Clear(Action(), reset); }
  // The same, handing each spare object to onDispose (most recently released
  // first) just before it is deleted.
  void Clear(const Action& onDispose, bool reset) {
    countAll = reset ? 0 : countAll - static_cast<int>(m_Stack.size());
    while (!m_Stack.empty()) {
      std::unique_ptr<T> element = std::move(m_Stack.back());
      m_Stack.pop_back();
      if (onDispose) onDispose(*element);
    }
  }

 private:
  std::vector<std::unique_ptr<T>> m_Stack;
  Action m_ActionOnGet;
  Action m_ActionOnRelease;
};

template <typename T>
class StaticObjectPool {
 public:
  static T* Get() {
    if (!ms_pool) ms_pool = std::make_unique<ObjectPool<T>>();
    return ms_pool->Get();
  }
  // Before the first Get there is no pool to keep the element: it is deleted.
  static void Release(T* element) {
    if (ms_pool) {
      ms_pool->Release(element);
    } else {
      delete element;
    }
  }
  static void Clear() {
    if (ms_pool) ms_pool->Clear(true);
  }

 private:
  static inline std::unique_ptr<ObjectPool<T>> ms_pool;
};
