// ResourceModule: template instancing. A request names a template path, an
// optional parent, a callback and a parameter; the template is loaded once
// through LoadModule into a reference-counted cache entry (ResourceCache),
// and instances are taken from the entry's pool of released ones or newly
// instantiated. Every request gets an id by which it can be cancelled.
// Asynchronous requests are served from three priority queues within
// ConfigData::InstantiatePreFrame instances per frame. While the split assets
// are still downloading, a template not yet on the device is replaced by its
// substitute from "config/substitute_mapping.asset".
//
// Ownership: the module owns the entries, the pooled instances and the
// waiters; an instance handed out belongs to its caller until it is returned
// with Release (or destroyed: its ResourceRef then gives the entry's
// reference back). Each instance out holds one reference on its entry; an
// entry nobody holds or waits for is released after the cache time, with its
// pooled instances. Main thread.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "assets/CacheObjectManager.h"
#include "assets/LoadCallbackData.h"
#include "assets/LoadPriority.h"
#include "assets/ResourceCache.h"
#include "assets/ResourceWait.h"
#include "core/CallbackDefine.h"
#include "core/ModuleBase.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Lumora::GameFramework {

class ResourceModule : public ModuleBase<ResourceModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.ResourceModule")

 public:
  // The instance (null when the request failed) and the caller's parameter.
  using LoadHandler = ResourceWait::LoadHandler;

  // The parameter of a template load.
  struct InstanceLoadParam {
    std::string path;  // the path actually loaded (a substitute's, when replaced)
    LoadPriority priority = LoadPriority::NORMAL;
    void Reset() {
      path.clear();
      priority = LoadPriority::NORMAL;
    }
  };

  ResourceModule();
  ~ResourceModule() override;

  // Creates the cache and the waiters on the first call, drops every entry,
  // instance and waiter, and reads the substitute table (bundle and split
  // modes on).
  void Init() override;
  void UnInit() override;
  // Serves the waiting asynchronous requests.
  void Update(float dt) override;

  // A request id (above 0), or 0 when a synchronous request was served from
  // a cached template before returning. A synchronous request for a template
  // whose asynchronous load is in flight is served when that load completes.
  int Load(const std::string& path, engine::Transform* parent, LoadHandler onLoaded, std::any param = {},
           bool async = true, LoadPriority priority = LoadPriority::NORMAL, bool inData = true);
  // Synchronous, at normal priority: the instance, or null. When the request
  // joins an asynchronous load in flight it answers null, and the instance
  // made later goes straight back to its pool (nobody would hold it).
  engine::GameObject* Load(const std::string& path, engine::Transform* parent);

  // Returns an instance to its template's pool: moved under the scene's
  // cache root unless keepIt. Anything not made here is destroyed.
  void Release(engine::GameObject* go, bool keepIt = false);
  // An instance being destroyed gives its reference back (called by ResourceRef).
  void ReleaseFromDestroy(engine::GameObject* go);

  // The request's callback will not run.
  void Cancel(int id);
  // Forgets the template loads in flight and cancels every waiting request.
  void Cancel();
  // Whether the request with that id (Load's answer) still waits: neither
  // served nor cancelled. False for 0 and unknown ids.
  bool IsPending(int id) const { return id != 0 && m_wait && m_wait->IsLive(id); }
  // Unloads every free entry now (force: every entry, and the waiters too).
  void Clear(bool force);

  // While split assets are missing: replaces a path whose template is not on
  // the device by its substitute, and says so.
  bool FindSubstitute(std::string& path) const;

  // The scene's cache root, where returned instances and disposed handles
  // wait (null, the scene root, when the scene names none).
  static engine::Transform* RootCache();
  // Takes a pooled object out of the cache root: under parent, or without
  // one to its scene's root, where a new one is made (left under the cache
  // root, which is inactive, none of its behaviours would update). One kept
  // where it was (released with keepIt) stays there without a parent.
  static void HandOut(engine::Transform* transform, engine::Transform* parent, bool worldPositionStays);
  // A handle letting go: the instance it holds is returned (under the cache
  // root) and forgotten; without one, its pending request is cancelled and
  // the id cleared.
  static void ReleaseOrCancel(engine::Ref<engine::GameObject>& item, int& key);

  // Diagnostics and tests.
  ResourceCache* FindCache(const std::string& path) const { return m_cache ? m_cache->Find(path) : nullptr; }
  CacheObjectManager<ResourceCache>* Cache() const { return m_cache.get(); }
  ResourceWait* Waiters() const { return m_wait.get(); }
  bool IsLoading(const std::string& path) const { return m_loadings.count(path) != 0; }
  const std::unordered_map<std::string, std::string>& Substitutes() const { return m_substitutes; }

 private:
  void PopInstance(const std::string& path, ResourceCache* entry, engine::Transform* parent,
                   const LoadHandler& onLoaded, const std::any& param);
  void OnAssetLoadCompleted(const std::any& result, const std::any& param);
  void ReleaseInner(engine::GameObject* go, bool keepIt, bool wasDestroy);
  // A request for a cached template: queued (async) or served now.
  int ServeCached(const std::string& path, ResourceCache* entry, engine::Transform* parent, LoadHandler& onLoaded,
                  std::any& param, bool async, LoadPriority priority);
  void LoadSubstitutes();

  std::unique_ptr<CacheObjectManager<ResourceCache>> m_cache;
  std::unique_ptr<ResourceWait> m_wait;
  std::unordered_set<std::string> m_loadings;
  std::unordered_map<std::string, std::string> m_substitutes;  // lower-case path -> substitute path
  SharedPool<InstanceLoadParam> m_loadParamPool;
  CallbackDefine::LoadHandler m_onAssetLoadCompleted;
  LoadHandler m_onImmediateLoadCompleted;
  engine::Ref<engine::GameObject> m_tempInstanceForImmediateLoad;
  // The immediate load whose answer the slot waits for (0: none).
  int m_immediateToken = 0;
  int m_awaitedImmediate = 0;
};

}  // namespace Lumora::GameFramework
