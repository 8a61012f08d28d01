/*
 * Turns template paths into instances and takes them back. Load answers from a cached entry if it
 * can; otherwise it registers a waiter and starts at most one load per path, tracked in
 * m_loadings. OnAssetLoadCompleted creates the entry and passes it to m_wait, which serves
 * requests through PopInstance, where the entry's count rises. ReleaseInner lowers it again.
 * m_cache and m_wait exist only after the first Init, so the methods check for them.
 */
#include "assets/ResourceModule.h"

#include "assets/AssetModule.h"
#include "assets/LoadModule.h"
#include "assets/ResourceItem.h"
#include "assets/ResourceRef.h"
#include "core/RegisteredModule.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/GameConfig.h"
#include "core/SubstituteMapping.h"
#include "engine/Asset.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Utf.h"

#include <fmt/format.h>

namespace Lumora::GameFramework {

ResourceModule::ResourceModule() {
  engine::ComponentRegistry::Register<ResourceRef>("ResourceRef");
  engine::ComponentRegistry::Register<ResourceItem>("ResourceItem");
  m_onAssetLoadCompleted = [this](const std::any& result, const std::any& param) {
    OnAssetLoadCompleted(result, param);
  };
  m_onImmediateLoadCompleted = [this](engine::GameObject* go, const std::any& param) {
    const int* token = std::any_cast<int>(&param);
    // Only the immediate load now being awaited may fill the slot. An answer with an older token
    // comes too late for its caller and goes back to the pool.
    if (token && *token == m_awaitedImmediate) {
      m_tempInstanceForImmediateLoad = go;
    } else if (go) {
      // Its Load has returned null already.
      Release(go, false);
    }
  };
}

ResourceModule::~ResourceModule() = default;

void ResourceModule::Init() {
  ModuleBase<ResourceModule>::Init();
  if (!m_cache) {
    m_cache = std::make_unique<CacheObjectManager<ResourceCache>>(CachePriority::Resource);
    // The waiters keep working on *m_cache, so the cache is created first; being declared first,
    // it is also destroyed last.
    m_wait = std::make_unique<ResourceWait>(
        *m_cache, [this](const std::string& path, ResourceCache* entry, engine::Transform* parent,
                         const LoadHandler& onLoaded, const std::any& param) {
          PopInstance(path, entry, parent, onLoaded, param);
        });
  }
  Clear(true);
  LoadSubstitutes();
}

void ResourceModule::UnInit() {
  ModuleBase<ResourceModule>::UnInit();
  if (m_cache) Clear(true);
}

void ResourceModule::Update(float) {
  if (m_wait) m_wait->Update();
}

void ResourceModule::LoadSubstitutes() {
  m_substitutes.clear();
  const ConfigData& config = ConfigData::Instance();
  // With either mode off the table stays empty, and FindSubstitute then replaces nothing.
  if (!config.AssetBundleMode || !config.EnableAssetSplit) return;
  LoadModule* loads = FindRegisteredModule<LoadModule>();
  if (!loads) return;
  loads->LoadAssetImmediate<engine::DataAsset>(SubstituteMapping::kAssetPath, [this](engine::DataAsset* asset) {
    if (asset) SubstituteMapping::FromData(asset->data()).InitTo(m_substitutes);
  });
}

int ResourceModule::ServeCached(const std::string& path, ResourceCache* entry, engine::Transform* parent,
                                LoadHandler& onLoaded, std::any& param, bool async, LoadPriority priority) {
  // Queued even though the template is ready, so an asynchronous caller does not get its callback
  // from inside Load. The callback and parameter are moved from in this branch only.
  if (async) return m_wait->AddWait(path, entry, parent, std::move(onLoaded), std::move(param), priority);
  PopInstance(path, entry, parent, onLoaded, param);
  return 0;
}

int ResourceModule::Load(const std::string& path, engine::Transform* parent, LoadHandler onLoaded, std::any param,
                         bool async, LoadPriority priority, bool inData) {
  if (!m_cache) {
    // Before the first Init there is nowhere to keep a template.
    Debuger::LogError("弹出实例错误,Cache不存在:{0}", {path});
    if (onLoaded) onLoaded(nullptr, param);
    return 0;
  }
  if (ResourceCache* entry = m_cache->Find(path)) {
    return ServeCached(path, entry, parent, onLoaded, param, async, priority);
  }
  std::string target = path;
  // Tested before any substitution: a request for a path already loading joins that load and keeps
  // the original template.
  bool joined = m_loadings.count(target) != 0;
  if (!joined && FindSubstitute(target)) {
    if (ResourceCache* entry = m_cache->Find(target)) {
      return ServeCached(target, entry, parent, onLoaded, param, async, priority);
    }
    // The substitute may itself be in flight. If A is replaced by B while B is loading, the
    // request waits for B and starts no second load.
    joined = m_loadings.count(target) != 0;
  }
  // The waiter and the m_loadings mark must both be in place before LoadAsset, since a synchronous
  // load can complete inside that call, and completion erases the mark and looks for waiters.
  const int id = m_wait->Add(target, parent, std::move(onLoaded), std::move(param), async);
  if (!joined) {
    m_loadings.insert(target);
    std::shared_ptr<InstanceLoadParam> loadParam = m_loadParamPool.Get();
    loadParam->path = target;
    loadParam->priority = priority;
    if (LoadModule* loads = LoadModule::Instance()) {
      loads->LoadAsset(target, typeid(engine::Template), m_onAssetLoadCompleted, std::any(loadParam), async, priority,
                       inData);
    } else {
      // Without a load module an empty result is reported at once, so the waiters get their
      // failure instead of waiting on a load that never started.
      OnAssetLoadCompleted({}, std::any(loadParam));
    }
  }
  return id;
}

engine::GameObject* ResourceModule::Load(const std::string& path, engine::Transform* parent) {
  // A callback run inside may load immediately too: the outer call's state is kept.
  const int outerToken = m_awaitedImmediate;
  const engine::Ref<engine::GameObject> outerAnswer = m_tempInstanceForImmediateLoad;
  // Each immediate load has its own token. If load 1 runs a callback that loads again, the inner
  // one awaits 2; afterwards 1 is restored, and an answer that still carries 2 no longer matches.
  const int token = ++m_immediateToken;
  m_awaitedImmediate = token;
  m_tempInstanceForImmediateLoad.Reset();
  Load(path, parent, m_onImmediateLoadCompleted, std::any(token), false, LoadPriority::NORMAL, true);
  // Read before the outer answer is put back into the same slot.
  engine::GameObject* go = m_tempInstanceForImmediateLoad.Get();
  m_tempInstanceForImmediateLoad = outerAnswer;
  m_awaitedImmediate = outerToken;
  return go;
}

void ResourceModule::OnAssetLoadCompleted(const std::any& result, const std::any& param) {
  const auto* held = std::any_cast<std::shared_ptr<InstanceLoadParam>>(&param);
  if (!held || !*held) return;
  const std::shared_ptr<InstanceLoadParam> loadParam = *held;
  const std::string path = loadParam->path;
  const LoadPriority priority = loadParam->priority;
  // Erased before the waiters are served, so a callback that asks for a failed path again starts a
  // new load instead of joining the finished one.
  m_loadings.erase(path);
  ResourceCache* entry = nullptr;
  const auto* object = std::any_cast<engine::Object*>(&result);
  // A failed load, or an object that is not a template, leaves entry null, and the waiters below
  // are still given that result.
  if (auto* prefab = object ? dynamic_cast<engine::Template*>(*object) : nullptr; prefab && m_cache) {
    if (m_cache->TryCreateItem(path, entry)) {
      entry->Init(prefab);
    } else if (LoadModule* loads = FindRegisteredModule<LoadModule>()) {
      // A second load of a cached template (after Cancel): its count is not kept.
      loads->UnloadAsset(path, false);
    }
  }
  if (m_wait) m_wait->SetLoadResult(entry, path, priority);
  m_loadParamPool.Release(loadParam);
}

void ResourceModule::PopInstance(const std::string& path, ResourceCache* entry, engine::Transform* parent,
                                 const LoadHandler& onLoaded, const std::any& param) {
  engine::GameObject* go = nullptr;
  if (!entry) {
    Debuger::LogError("弹出实例错误,Cache不存在:{0}", {path});
  } else if (ResourceRef* item = entry->PopInstance(); !item) {
    Debuger::LogError("弹出实例错误,实例不存在:{0}", {path});
  } else {
    // From here on the instance counts as out, so destroying it must give its reference back.
    item->DontReleaseInDestroy = false;
    go = item->gameObject();
    if (parent && !go->transform()) {
      Debuger::LogError("弹出实例错误,transform不存在:{0} item:{1}", {path, go->Name()});
    } else {
      // The local position is kept, not the world position, so the instance sits relative to its
      // new parent as it did before.
      HandOut(go->transform(), parent, false);
    }
    // Counted before the callback runs: one that releases the instance straight away takes the
    // count from 1 back to 0, not below it. An instance without a callback is counted as well.
    entry->Increment();
  }
  if (!onLoaded) return;
  // The caller's failure is its own (the module's state is already
  // consistent), but it is reported: a script's error here is otherwise lost.
  try {
    onLoaded(go, param);
  } catch (const std::exception& e) {
    Debuger::LogError(fmt::format("load callback of {} failed: {}", path, e.what()));
  } catch (...) {
    Debuger::LogError(fmt::format("load callback of {} failed", path));
  }
}

void ResourceModule::Release(engine::GameObject* go, bool keepIt) { ReleaseInner(go, keepIt, false); }

void ResourceModule::ReleaseFromDestroy(engine::GameObject* go) { ReleaseInner(go, false, true); }

// Handles both ways an instance comes back. A normal release pools it and lowers the count; one
// already being destroyed only lowers the count, as there is nothing left to pool.
void ResourceModule::ReleaseInner(engine::GameObject* go, bool keepIt, bool wasDestroy) {
  if (!go) return;
  // Also a marker whose destruction has begun (the call from its OnDestroy).
  if (ResourceRef* item = ResourceRef::Of(go)) {
    if (item->Key.empty()) {
      Debuger::LogError("key非法:{0}", {go->Name()});
    } else if (ResourceCache* entry = FindCache(item->Key)) {
      if (!wasDestroy) {
        if (!keepIt && go->transform()) go->transform()->SetParent(RootCache(), false);
        // While pooled it holds no reference, so its later destruction must not lower the count
        // again.
        item->DontReleaseInDestroy = true;
        entry->PushInstance(item);
      }
      entry->Decrement(false);
      return;
    }
  }
  // Reached by objects without a marker, with an empty key, or whose entry is gone. One already
  // being destroyed needs no second Destroy.
  if (!wasDestroy) engine::Object::Destroy(go);
}

void ResourceModule::Cancel(int id) {
  if (m_wait) m_wait->Cancel(id);
}

void ResourceModule::Cancel() {
  // The loads themselves run on. A new request for the same path starts a second load, and
  // whichever finishes later finds the entry present and gives its asset reference back.
  m_loadings.clear();
  if (m_wait) m_wait->CancelAll();
}

void ResourceModule::Clear(bool force) {
  if (m_cache) m_cache->Clear(false, force);
  if (m_wait) m_wait->Clear(force);
  m_loadParamPool.Clear();
}

engine::Transform* ResourceModule::RootCache() {
  GameData* data = GameConfig::gameData.Get();
  return data ? data->RootCache.Get() : nullptr;
}

void ResourceModule::HandOut(engine::Transform* transform, engine::Transform* parent, bool worldPositionStays) {
  if (!transform) return;
  if (parent) {
    transform->SetParent(parent, worldPositionStays);
  } else if (engine::Transform* cache = RootCache(); cache && transform->Parent() == cache) {
    transform->SetParent(nullptr, worldPositionStays);
  }
}

void ResourceModule::ReleaseOrCancel(engine::Ref<engine::GameObject>& item, int& key) {
  ResourceModule* module = Instance();
  // An instance that was destroyed elsewhere reads as null here, so only a pending key is then
  // dealt with.
  if (engine::GameObject* go = item.Get()) {
    if (module) module->Release(go, false);
    item.Reset();
  } else if (key != 0) {
    if (module) module->Cancel(key);
    key = 0;
  }
}

bool ResourceModule::FindSubstitute(std::string& path) const {
  AssetModule* assets = FindRegisteredModule<AssetModule>();
  if (!assets || !assets->IsNeedCheckDownload()) return false;
  if (m_substitutes.empty()) return false;
  // The table's keys are lower-case, so "UI/Panel.prefab" is looked up as "ui/panel.prefab". The
  // download check below uses the path as given.
  auto it = m_substitutes.find(engine::ToLowerInvariant(path));
  if (it == m_substitutes.end()) return false;
  if (assets->IsGameAssetDownloaded(path)) return false;
  // Written only on success; on every false return the caller's path is unchanged. The substitute
  // is not looked up in turn.
  path = it->second;
  return true;
}

}  // namespace Lumora::GameFramework
