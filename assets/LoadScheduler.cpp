#include "assets/LoadScheduler.h"

#include <algorithm>

#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleMgr.h"
#include "assets/AssetLoader.h"
#include "assets/BundleAssetLoader.h"
#include "assets/BundleLoader.h"
#include "assets/ResourceLoader.h"
#include "assets/SceneLoader.h"
#include "assets/StreamLoader.h"
#include "core/ConfigData.h"
#include "engine/Object.h"

namespace Lumora::GameFramework {
namespace {

size_t Index(LoaderType type) { return static_cast<size_t>(type); }
size_t Index(LoadPriority priority) {
  return std::min(static_cast<size_t>(priority), LoadScheduler::kPriorityCount - 1);
}

}  // namespace

LoadScheduler::LoadScheduler() {
  m_onLoaderCompleted = [this](Loader* loader, const std::any& data, const std::any& param) {
    OnLoaderCompleted(loader, data, param);
  };
  m_onBundleAssetLoaderCompleted = &LoadScheduler::OnBundleAssetLoaderCompleted;
}

LoadScheduler::~LoadScheduler() = default;

std::unique_ptr<Loader> LoadScheduler::MakeLoader(LoaderType type) {
  switch (type) {
    case LoaderType::STREAM: return std::make_unique<StreamLoader>();
    case LoaderType::ASSET: return std::make_unique<AssetLoader>();
    case LoaderType::RESOURCE: return std::make_unique<ResourceLoader>();
    case LoaderType::BUNDLE: return std::make_unique<BundleLoader>();
    case LoaderType::SCENE: return std::make_unique<SceneLoader>();
    case LoaderType::BUNDLE_ASSET: return std::make_unique<BundleAssetLoader>();
    case LoaderType::COUNT: break;
  }
  return nullptr;
}

void LoadScheduler::Load(LoaderType type, const std::string& path, std::any loadParam,
                         CallbackDefine::LoadHandler onLoaded, std::any param, bool async, LoadPriority priority) {
  ExecuteLoader(CreateLoader(type, path, std::move(loadParam)), std::move(onLoaded), std::move(param), async,
                priority);
}

Loader* LoadScheduler::CreateLoader(LoaderType type, const std::string& path, std::any param) {
  if (type == LoaderType::COUNT) return nullptr;
  auto& inUse = m_loaders[Index(type)];
  if (auto it = inUse.find(path); it != inUse.end()) return it->second.get();
  std::unique_ptr<Loader> loader;
  auto& pool = m_loaderPools[Index(type)];
  if (!pool.empty()) {
    loader = std::move(pool.front());
    pool.pop_front();
  } else {
    loader = MakeLoader(type);
  }
  loader->Init(path, std::move(param));
  Loader* raw = loader.get();
  inUse.emplace(path, std::move(loader));
  return raw;
}

Loader* LoadScheduler::FindLoader(LoaderType type, const std::string& path) const {
  if (type == LoaderType::COUNT) return nullptr;
  const auto& inUse = m_loaders[Index(type)];
  auto it = inUse.find(path);
  return it == inUse.end() ? nullptr : it->second.get();
}

size_t LoadScheduler::LoaderCount() const {
  size_t n = 0;
  for (const auto& inUse : m_loaders) n += inUse.size();
  return n;
}

size_t LoadScheduler::WaitingCount(LoadPriority priority) const { return m_priorityRequests[Index(priority)].size(); }

size_t LoadScheduler::PooledCount(LoaderType type) const {
  return type == LoaderType::COUNT ? 0 : m_loaderPools[Index(type)].size();
}

void LoadScheduler::ExecuteLoader(Loader* loader, CallbackDefine::LoadHandler onLoaded, std::any param, bool async,
                                  LoadPriority priority) {
  if (!onLoaded) {
    ExecuteLoader(loader, Loader::LoadCallback(), std::any(), async, priority);
    return;
  }
  std::shared_ptr<LoadCallbackData> record = m_executeDataPool.Get();
  record->onLoaded = std::move(onLoaded);
  record->param = std::move(param);
  ExecuteLoader(loader, m_onLoaderCompleted, std::any(std::move(record)), async, priority);
}

void LoadScheduler::ExecuteLoader(Loader* loader, Loader::LoadCallback onLoaded, std::any param, bool async,
                                  LoadPriority priority) {
  if (!loader) return;
  if (loader->State() == LoaderState::FINISHED) {
    // Completed and not yet recycled.
    if (onLoaded) onLoaded(loader, loader->Data(), param);
    return;
  }
  if (loader->Type() == LoaderType::BUNDLE_ASSET && loader->State() == LoaderState::NONE) {
    // The object is stored in its bundle entry before any caller hears of it.
    loader->AddCallback(m_onBundleAssetLoaderCompleted, std::any());
  }
  if (onLoaded) loader->AddCallback(std::move(onLoaded), std::move(param));
  if (async) {
    switch (loader->State()) {
      case LoaderState::WAITING: ChangeRequestPriority(loader, priority); break;
      case LoaderState::NONE: PushRequest(loader, priority); break;
      default: break;
    }
    return;
  }
  if (loader->State() == LoaderState::WAITING) RemoveRequest(loader);
  loader->Load(false);  // completes and calls back before it returns
  PushLoader(loader);
  std::erase(m_loading, loader);
}

void LoadScheduler::ExecuteCallback(const CallbackDefine::LoadHandler& onLoaded, const std::any& result,
                                    const std::any& param, bool async) {
  if (!onLoaded) return;
  if (async) {
    m_asyncCallbacks.push_back({onLoaded, result, param});
    return;
  }
  onLoaded(result, param);
}

void LoadScheduler::PushRequest(Loader* loader, LoadPriority priority) {
  if (loader->State() != LoaderState::NONE) return;
  loader->SetWaiting();
  loader->SetPriority(priority);
  m_priorityRequests[Index(priority)].push_back(loader);
}

void LoadScheduler::ChangeRequestPriority(Loader* loader, LoadPriority priority) {
  if (Index(priority) >= Index(loader->Priority())) return;
  RemoveRequest(loader);
  m_priorityRequests[Index(priority)].push_back(loader);
  loader->SetPriority(priority);
}

void LoadScheduler::RemoveRequest(Loader* loader) {
  auto& list = m_priorityRequests[Index(loader->Priority())];
  if (auto it = std::find(list.begin(), list.end(), loader); it != list.end()) list.erase(it);
}

Loader* LoadScheduler::PopRequest() {
  for (auto& list : m_priorityRequests) {
    if (list.empty()) continue;
    Loader* head = list.front();
    list.pop_front();
    if (head->State() != LoaderState::FINISHED) return head;
    PushLoader(head);
  }
  return nullptr;
}

void LoadScheduler::PushLoader(Loader* loader) {
  auto& inUse = m_loaders[Index(loader->Type())];
  auto it = inUse.find(loader->Path());
  if (it == inUse.end() || it->second.get() != loader) return;  // dropped by a Cancel meanwhile
  std::unique_ptr<Loader> owned = std::move(it->second);
  inUse.erase(it);
  owned->Reset();
  m_loaderPools[Index(owned->Type())].push_back(std::move(owned));
}

void LoadScheduler::Update() {
  m_cancelled.clear();
  UpdateLoading();
  StartNewLoading();
  UpdateAsyncCallback();
}

void LoadScheduler::UpdateLoading() {
  std::vector<Loader*> finished;
  std::erase_if(m_loading, [&](Loader* loader) {
    if (loader->State() != LoaderState::FINISHED) return false;
    finished.push_back(loader);
    return true;
  });
  for (Loader* loader : finished) PushLoader(loader);
}

void LoadScheduler::StartNewLoading() {
  const size_t limit = static_cast<size_t>(std::max(ConfigData::Instance().LoadThread, 0));
  while (m_loading.size() < limit) {
    Loader* loader = PopRequest();
    if (!loader) return;
    if (loader->State() != LoaderState::NONE && loader->State() != LoaderState::WAITING) continue;
    m_loading.push_back(loader);
    loader->Load(true);
  }
}

void LoadScheduler::UpdateAsyncCallback() {
  // Records queued by these callbacks are delivered in the same drain.
  while (!m_asyncCallbacks.empty()) {
    AsyncCallback callback = std::move(m_asyncCallbacks.front());
    m_asyncCallbacks.pop_front();
    callback.onLoaded(callback.result, callback.param);
  }
}

void LoadScheduler::OnLoaderCompleted(Loader* loader, const std::any& data, const std::any& param) {
  const auto* record = std::any_cast<std::shared_ptr<LoadCallbackData>>(&param);
  if (!record || !*record) return;
  std::shared_ptr<LoadCallbackData> held = *record;
  ExecuteCallback(held->onLoaded, data, held->param, loader->IsAsync());
  m_executeDataPool.Release(held);
}

void LoadScheduler::OnBundleAssetLoaderCompleted(Loader* loader, const std::any& data, const std::any&) {
  auto* bundleLoader = dynamic_cast<BundleAssetLoader*>(loader);
  BundleAssetParam* param = bundleLoader ? bundleLoader->AssetParam() : nullptr;
  engine::Object* const* object = std::any_cast<engine::Object*>(&data);
  if (!param || !object || !*object) return;
  if (AssetBundleCache* cache = param->Cache()) cache->AddAsset(loader->Path(), *object);
}

// --- Cancel ------------------------------------------------------------------

void LoadScheduler::ReleaseWaitingAssetRequests(Loader* loader) {
  if (loader->Type() != LoaderType::BUNDLE_ASSET || !AssetBundleMgr::Exists()) return;
  auto* bundleLoader = static_cast<BundleAssetLoader*>(loader);
  BundleAssetParam* param = bundleLoader->AssetParam();
  // Every request that joined the loader raised the bundle's count once.
  const int requests = param && param->requests > 0 ? param->requests : 1;
  AssetBundleMgr& mgr = AssetBundleMgr::Instance();
  for (int i = 0; i < requests; ++i) {
    if (param && !param->cache.empty()) {
      mgr.Unload(param->cache, false);
    } else {
      mgr.UnloadAsset(loader->Path(), false);
    }
  }
}

void LoadScheduler::StopLoading() {
  std::vector<Loader*> running;
  running.swap(m_loading);
  for (Loader* loader : running) loader->CancelLoad();
}

void LoadScheduler::CancelWait() {
  for (auto& list : m_priorityRequests) {
    std::deque<Loader*> waiting;
    waiting.swap(list);
    for (Loader* loader : waiting) {
      if (loader->State() == LoaderState::WAITING) ReleaseWaitingAssetRequests(loader);
    }
  }
}

void LoadScheduler::CancelLoaders() {
  for (auto& inUse : m_loaders) {
    auto loaders = std::move(inUse);
    inUse.clear();
    for (auto& [path, loader] : loaders) {
      if (loader->State() == LoaderState::LOADING) ReleaseWaitingAssetRequests(loader.get());
      loader->Reset();
      m_cancelled.push_back(std::move(loader));
    }
  }
}

void LoadScheduler::Cancel() {
  StopLoading();
  CancelWait();
  CancelLoaders();
  UpdateAsyncCallback();
}

void LoadScheduler::Clear() {
  for (auto& pool : m_loaderPools) pool.clear();
  m_executeDataPool.Clear();
}

}  // namespace Lumora::GameFramework
