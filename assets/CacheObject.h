// CacheObject: base of every entry of a timed object cache: its name, its
// reference count, when the count last fell to zero, and its key in the
// cache's free list. An entry whose count falls to zero is not released at
// once: it joins the free list and the cache releases it after the cache
// time, under memory pressure or on a clear. A new reference takes it off the
// free list again. Main thread.
#pragma once

#include <cstdint>
#include <string>

namespace Lumora::GameFramework {

class ICacheObjectManager;

class CacheObject {
 public:
  virtual ~CacheObject() = default;

  // "name:count", or empty for an entry without a name.
  virtual std::string ToString() const;
  virtual const std::string& Name() const { return m_name; }
  virtual void SetName(std::string name) { m_name = std::move(name); }
  // True when the count is 0; kinds may add conditions.
  virtual bool IsCanUnload() const { return m_reference == 0; }
  // Stores the owner and the name; the release time becomes now.
  virtual void Init(ICacheObjectManager* manager, std::string name);
  // Forgets owner, count, release time, name and free-list key (back to the pool).
  virtual void Clear();
  // Called by the cache's timed pass before it releases anything.
  virtual void Update() {}
  // True when released with immediate, or unused for strictly more than cacheTime seconds of real time.
  virtual bool IsTimeout(int cacheTime) const;
  // One more reference; an entry at 0 leaves the free list first.
  virtual void Increment();
  // One reference less; at 0 the entry joins the free list (to go at the next pass when immediate).
  virtual void Decrement(bool immediate);
  // Releases what the entry holds; nothing in the base.
  virtual void Unload(bool /*immediate*/) {}

  uint32_t FreeKey() const { return m_freeKey; }
  void SetFreeKey(uint32_t key) { m_freeKey = key; }
  int32_t Reference() const { return m_reference; }
  // At 0 the entry joins the free list; below 0 the count error is logged and nothing else changes.
  void CheckCanUnload(bool immediate);

 protected:
  ICacheObjectManager* m_manager = nullptr;
  int32_t m_reference = 0;
  // Seconds of real time since start-up when the count last fell to zero; -1: release at once.
  double m_releaseTime = 0.0;

 private:
  std::string m_name;
  uint32_t m_freeKey = 0;
};

}  // namespace Lumora::GameFramework
