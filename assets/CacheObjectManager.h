// CacheObjectManager<T>: a timed object cache of T entries by name. Entries
// come from a pool and go back to it (cleared) when released. An entry whose
// count is 0 waits on the free list; a timer pass every
// ConfigData.AssetClearTime seconds releases those unused for more than
// CacheTime seconds (ConfigData.AssetCacheTime at first); the cache module
// sets the time, switches the timed pass and asks for share releases under
// memory pressure. A forced clear releases referenced entries too.
//
// Ownership: the cache owns its entries; the pointers it hands out stay
// valid until the entry is released (the entry is then cleared and reused).
// Main thread.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/CacheFreeList.h"
#include "assets/CacheObject.h"
#include "assets/ICacheObjectManager.h"
#include "core/ObjectPool.h"

namespace Lumora::GameFramework {

// What every cache shares whatever its entry kind: the free list, the
// settings, and the registration with the cache and timer modules.
class CacheObjectManagerBase : public ICacheObjectManager {
 public:
  CacheObjectManagerBase(const CacheObjectManagerBase&) = delete;
  CacheObjectManagerBase& operator=(const CacheObjectManagerBase&) = delete;

  CachePriority GetPriority() const override { return m_priority; }
  void AddToFreeList(CacheObject* item) override { m_freeList.Add(item); }
  void RemoveFromFreeList(CacheObject* item) override { m_freeList.Remove(item); }
  void SetCacheTime(int cacheTime) override { CacheTime = cacheTime; }
  void SetTimeClearEnable(bool enable) override { m_enableTimeClear = enable; }
  void ClearRatio(float ratio) override;
  // timeout without force: the timed release; neither: every free entry now;
  // force: every entry, referenced or not, and the pool.
  virtual void Clear(bool timeout, bool force) = 0;

  bool IsTimeClearEnabled() const { return m_enableTimeClear; }
  int FreeCount() const { return m_freeList.Count(); }
  // The timed pass (run by the timer module's clock).
  void OnTimer();

  int CacheTime = 10;

 protected:
  explicit CacheObjectManagerBase(CachePriority priority);
  ~CacheObjectManagerBase() override;
  virtual void UpdateItems() = 0;
  virtual bool OnRemoveItem(CacheObject* item, bool force) = 0;

  CacheFreeList m_freeList;
  CachePriority m_priority;
  bool m_enableTimeClear = true;

 private:
  void* m_cacheModule = nullptr;  // the modules this cache registered with,
  void* m_timerModule = nullptr;  // valid while the registry generation holds
  uint64_t m_registryGeneration = 0;
};

template <typename T>
class CacheObjectManager : public CacheObjectManagerBase {
 public:
  // Told after the cache released an entry (before it is cleared).
  using RemoveHandler = std::function<void(T* item)>;

  explicit CacheObjectManager(CachePriority priority = CachePriority::Normal)
      : CacheObjectManagerBase(priority), m_pool({}, [](T& item) { item.Clear(); }) {}
  // The entries go without their Unload: this runs late (at exit, or when the
  // owner goes), when what they would release may be gone already.
  ~CacheObjectManager() override { m_freeList.Clear(); }

  // The existing entry and false; else a new one (count 0, not free) and true.
  bool TryCreateItem(const std::string& name, T*& item) {
    if (auto it = m_items.find(name); it != m_items.end()) {
      item = it->second.get();
      return false;
    }
    std::unique_ptr<T> made(m_pool.Get());
    made->Init(this, name);
    item = made.get();
    m_items.emplace(name, std::move(made));
    return true;
  }
  bool FindItem(const std::string& name, T*& item) const {
    auto it = m_items.find(name);
    item = it == m_items.end() ? nullptr : it->second.get();
    return item != nullptr;
  }
  T* Find(const std::string& name) const {
    T* item = nullptr;
    FindItem(name, item);
    return item;
  }
  size_t Count() const { return m_items.size(); }

  void SetRemoveHandler(RemoveHandler onRemove) { m_onRemove = std::move(onRemove); }

  void Clear(bool timeout, bool force) override {
    if (!force) {
      if (timeout) {
        m_freeList.Walk();
      } else {
        if (m_freeList.Count() > 0) m_freeList.Walk(m_freeList.Count());
        m_pool.Clear(false);
      }
      return;
    }
    m_freeList.Clear();
    auto items = std::move(m_items);
    m_items.clear();
    for (auto& [name, item] : items) Unload(item.get(), true, true);
    for (auto& [name, item] : items) item->Clear();
    items.clear();
    m_pool.Clear(true);
  }

 protected:
  void UpdateItems() override {
    for (auto& [name, item] : m_items) item->Update();
  }
  bool OnRemoveItem(CacheObject* item, bool force) override {
    if (!item->IsCanUnload()) return false;
    if (!force && !item->IsTimeout(CacheTime)) return false;
    RemoveItem(static_cast<T*>(item), true);
    return true;
  }

 private:
  void RemoveItem(T* item, bool callback) {
    Unload(item, callback, false);
    auto it = m_items.find(item->Name());
    if (it == m_items.end() || it->second.get() != item) return;
    T* raw = it->second.release();
    m_items.erase(it);
    m_pool.Release(raw);
  }
  void Unload(T* item, bool callback, bool immediate) {
    item->Unload(immediate);
    if (callback && m_onRemove) m_onRemove(item);
  }

  std::unordered_map<std::string, std::unique_ptr<T>> m_items;
  ObjectPool<T> m_pool;
  RemoveHandler m_onRemove;
};

}  // namespace Lumora::GameFramework
