#include "assets/ResourceWait.h"

#include "core/ConfigData.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

ResourceWait::ResourceWait(CacheObjectManager<ResourceCache>& cache, ExecuteHandler onExecute)
    : m_cache(cache), m_onExecute(std::move(onExecute)) {}

int ResourceWait::NextId() {
  const int id = ++m_id;
  m_ids.insert(id);
  return id;
}

std::shared_ptr<ResourceWait::WaitList> ResourceWait::ListFor(const std::string& path) {
  auto it = m_items.find(path);
  if (it != m_items.end()) return it->second;
  std::shared_ptr<WaitList> list;
  if (!m_pool.empty()) {
    list = std::move(m_pool.back());
    m_pool.pop_back();
  } else {
    list = std::make_shared<WaitList>();
  }
  m_items.emplace(path, list);
  return list;
}

bool ResourceWait::Owns(const std::string& path, const std::shared_ptr<WaitList>& list) const {
  auto it = m_items.find(path);
  return it != m_items.end() && it->second == list;
}

void ResourceWait::DropList(const std::string& path, std::shared_ptr<WaitList>& list) {
  if (!Owns(path, list)) return;
  m_items.erase(path);
  // A list some outer pass still holds is not handed out again.
  if (list.use_count() == 1) {
    list->items.clear();
    m_pool.push_back(std::move(list));
  }
}

void ResourceWait::CheckUnload(const std::string& path) {
  ResourceCache* entry = m_cache.Find(path);
  if (entry && entry->IsCanUnload()) entry->CheckCanUnload(false);
}

size_t ResourceWait::WaiterCount(const std::string& path) const {
  auto it = m_items.find(path);
  return it == m_items.end() ? 0 : it->second->items.size();
}

int ResourceWait::AddWait(const std::string& path, ResourceCache* entry, engine::Transform* parent,
                          LoadHandler onLoaded, std::any param, LoadPriority priority) {
  const int id = NextId();
  ++entry->WaitCount;
  std::shared_ptr<WaitList> list = ListFor(path);
  list->items.push_back({id, parent, std::move(onLoaded), std::move(param), true});
  if (list->items.size() == 1) m_requests[static_cast<size_t>(priority)].push_back(path);
  return id;
}

int ResourceWait::Add(const std::string& path, engine::Transform* parent, LoadHandler onLoaded, std::any param,
                      bool async) {
  const int id = NextId();
  ListFor(path)->items.push_back({id, parent, std::move(onLoaded), std::move(param), async});
  return id;
}

void ResourceWait::SetLoadResult(ResourceCache* entry, const std::string& path, LoadPriority priority) {
  auto it = m_items.find(path);
  if (it == m_items.end()) {
    if (entry) CheckUnload(path);
    return;
  }
  std::shared_ptr<WaitList> list = it->second;
  const uint64_t epoch = m_epoch;
  if (entry) entry->WaitCount += static_cast<int>(list->items.size());
  size_t i = 0;
  while (i < list->items.size()) {
    if (m_ids.count(list->items[i].id) == 0) {
      list->items.erase(list->items.begin() + static_cast<std::ptrdiff_t>(i));
      if (ResourceCache* e = m_cache.Find(path)) --e->WaitCount;
      continue;
    }
    if (list->items[i].async) {
      ++i;
      continue;
    }
    WaitInfo served = std::move(list->items[i]);
    list->items.erase(list->items.begin() + static_cast<std::ptrdiff_t>(i));
    m_ids.erase(served.id);
    ResourceCache* current = m_cache.Find(path);
    if (current) --current->WaitCount;
    m_onExecute(path, current, served.parent.Get(), served.onLoaded, served.param);
    // The callback may have dropped everything, or served this list itself.
    if (m_epoch != epoch || !Owns(path, list)) return;
  }
  if (list->items.empty()) {
    DropList(path, list);
    CheckUnload(path);
  } else {
    m_requests[static_cast<size_t>(priority)].push_back(path);
  }
}

void ResourceWait::Update() {
  const int budget = ConfigData::Instance().InstantiatePreFrame;
  const uint64_t epoch = m_epoch;
  int made = 0;
  for (;;) {
    std::deque<std::string>* queue = nullptr;
    for (auto& q : m_requests) {
      if (!q.empty()) {
        queue = &q;
        break;
      }
    }
    if (!queue) return;
    while (!queue->empty()) {
      const std::string path = queue->front();
      auto it = m_items.find(path);
      if (it == m_items.end()) {
        queue->pop_front();
        continue;
      }
      std::shared_ptr<WaitList> list = it->second;
      bool stop = false;
      bool owned = true;
      while (!list->items.empty()) {
        WaitInfo waiter = std::move(list->items.front());
        list->items.pop_front();
        if (ResourceCache* entry = m_cache.Find(path)) --entry->WaitCount;
        if (m_ids.erase(waiter.id) != 0) {
          ++made;
          m_onExecute(path, m_cache.Find(path), waiter.parent.Get(), waiter.onLoaded, waiter.param);
          if (m_epoch != epoch) return;
          owned = Owns(path, list);
        }
        // Tested after each waiter, so one is always looked at.
        stop = made >= budget;
        if (stop || !owned) break;
      }
      if (owned && list->items.empty()) {
        DropList(path, list);
        CheckUnload(path);
        if (!queue->empty() && queue->front() == path) queue->pop_front();
      }
      if (stop) return;
    }
  }
}

void ResourceWait::Cancel(int id) { m_ids.erase(id); }

void ResourceWait::CancelAll() {
  ++m_epoch;
  for (auto& q : m_requests) q.clear();
  auto items = std::move(m_items);
  m_items.clear();
  for (auto& [path, list] : items) {
    if (ResourceCache* entry = m_cache.Find(path)) {
      entry->WaitCount -= static_cast<int>(list->items.size());
      if (entry->IsCanUnload()) entry->CheckCanUnload(false);
    }
  }
  m_ids.clear();
}

void ResourceWait::Clear(bool force) {
  if (force) {
    ++m_epoch;
    m_items.clear();
    m_ids.clear();
    for (auto& q : m_requests) q.clear();
  }
  m_pool.clear();
}

}  // namespace Lumora::GameFramework
