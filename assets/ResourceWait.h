// ResourceWait: the waiting instance requests of ResourceModule: per template
// path a list of waiters in arrival order, the ids of live requests, and one
// queue of paths per priority whose asynchronous waiters are served by
// Update within the per-frame budget (ConfigData::InstantiatePreFrame). A
// path sits in the queue of the request that opened its list; later
// requests for it are served in that queue's turn. Callbacks run inside
// SetLoadResult and Update and may issue, release or cancel requests.
// Main thread.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "assets/CacheObjectManager.h"
#include "assets/LoadPriority.h"
#include "assets/ResourceCache.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Lumora::GameFramework {

class ResourceWait {
 public:
  using LoadHandler = std::function<void(engine::GameObject* go, const std::any& param)>;
  // Serves one request (the entry may be null after a failed load).
  using ExecuteHandler = std::function<void(const std::string& path, ResourceCache* cache, engine::Transform* parent,
                                            const LoadHandler& onLoaded, const std::any& param)>;

  struct WaitInfo {
    int id = 0;
    engine::Ref<engine::Transform> parent;
    LoadHandler onLoaded;
    std::any param;
    bool async = true;
  };

  ResourceWait(CacheObjectManager<ResourceCache>& cache, ExecuteHandler onExecute);

  // An asynchronous request for a cached template: counted on the entry and
  // queued at its priority when it opens the path's list. Returns its id.
  int AddWait(const std::string& path, ResourceCache* entry, engine::Transform* parent, LoadHandler onLoaded,
              std::any param, LoadPriority priority);
  // A request waiting for the template's load: neither counted nor queued.
  int Add(const std::string& path, engine::Transform* parent, LoadHandler onLoaded, std::any param, bool async);
  // The template's load ended (entry null when it failed): the waiters are
  // counted on the entry, cancelled ones dropped, synchronous ones served now;
  // asynchronous ones queue the path at the load's priority.
  void SetLoadResult(ResourceCache* entry, const std::string& path, LoadPriority priority);
  // Serves the queues, HIGH first, until the budget is spent (at least one
  // waiter is looked at; cancelled ones do not count).
  void Update();

  // The request's callback will not run; its waiter is dropped in its turn.
  void Cancel(int id);
  // Every waiter and queue is forgotten; entries lose their waits.
  void CancelAll();
  // force: every waiter, id and queue forgotten. Always: the spare lists go.
  void Clear(bool force);

  bool IsLive(int id) const { return m_ids.count(id) != 0; }
  size_t WaiterCount(const std::string& path) const;
  size_t QueuedPaths(LoadPriority priority) const { return m_requests[static_cast<size_t>(priority)].size(); }

 private:
  struct WaitList {
    std::deque<WaitInfo> items;
  };

  std::shared_ptr<WaitList> ListFor(const std::string& path);
  // Takes the path's list out of the table when it is still `list`.
  void DropList(const std::string& path, std::shared_ptr<WaitList>& list);
  bool Owns(const std::string& path, const std::shared_ptr<WaitList>& list) const;
  void CheckUnload(const std::string& path);
  int NextId();

  CacheObjectManager<ResourceCache>& m_cache;
  ExecuteHandler m_onExecute;
  std::vector<std::shared_ptr<WaitList>> m_pool;
  std::unordered_map<std::string, std::shared_ptr<WaitList>> m_items;
  std::unordered_set<int> m_ids;
  std::array<std::deque<std::string>, 3> m_requests;
  int m_id = 0;
  // Raised whenever everything is forgotten at once, so that a pass that
  // ran a callback can tell its state is gone.
  uint64_t m_epoch = 0;
};

}  // namespace Lumora::GameFramework
