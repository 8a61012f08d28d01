#include "assets/LoaderGroup.h"

#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleMgr.h"
#include "assets/AssetModule.h"
#include "assets/LoadScheduler.h"
#include "engine/AssetBundle.h"
#include "engine/BundleAssets.h"

namespace Lumora::GameFramework {
namespace {

// What a group's loader callbacks carry: the group, and the use it attached in.
struct GroupTicket {
  std::shared_ptr<LoaderGroup> group;
  engine::LifetimeWatch use;
};

const std::string kNoName;

}  // namespace

const Loader::LoadCallback& LoaderGroup::FirstLoadCompleted() {
  static const Loader::LoadCallback callback = &LoaderGroup::OnAssetBundleFirstLoadCompleted;
  return callback;
}

const Loader::LoadCallback& LoaderGroup::LoadCompleted() {
  static const Loader::LoadCallback callback = &LoaderGroup::OnAssetBundleLoadCompleted;
  return callback;
}

const std::string& LoaderGroup::Name() const { return m_files.empty() ? kNoName : m_files.back(); }

void LoaderGroup::Init(const std::string& path, const std::vector<std::string>& depends) {
  m_files = depends;
  m_files.push_back(path);
}

void LoaderGroup::AddCallback(CallbackDefine::LoadHandler onLoaded, std::any param) {
  ++m_requestCount;
  if (!onLoaded) return;
  m_callbacks.push_back({std::move(onLoaded), std::move(param)});
}

void LoaderGroup::Load(bool async, LoadPriority priority) {
  std::shared_ptr<LoaderGroup> keep = shared_from_this();  // the group may finish inside the pass
  const engine::LifetimeWatch pass = m_use.Watch();
  m_finishCount = 0;
  for (size_t i = 0; i < m_files.size() && pass.Alive(); ++i) {
    const std::string file = m_files[i];
    Load(file, async, priority);
  }
  if (pass.Alive() && !m_files.empty()) CheckFinish();
}

void LoaderGroup::Load(const std::string& file, bool async, LoadPriority priority) {
  AssetBundleCache* cache = AssetBundleMgr::Instance().FindCache(file);
  std::shared_ptr<AssetDataInfo> record;
  AssetModule* assets = cache && !cache->IsLoaded ? AssetModule::Instance() : nullptr;
  if (assets && assets->SearchAsset(file, record)) {
    ExecuteLoader(LoadScheduler::Instance().CreateLoader(LoaderType::BUNDLE, file), async, priority);
    return;
  }
  ++m_finishCount;  // loaded already, no entry, or nothing on disk
}

void LoaderGroup::ExecuteLoader(Loader* loader, bool async, LoadPriority priority) {
  LoadScheduler& scheduler = LoadScheduler::Instance();
  const std::string path = loader->Path();
  std::any ticket(GroupTicket{shared_from_this(), m_use.Watch()});
  switch (loader->State()) {
    case LoaderState::NONE:
      m_loaders[path] = loader;
      scheduler.ExecuteLoader(loader, FirstLoadCompleted(), std::move(ticket), async, priority);
      return;
    case LoaderState::WAITING:
    case LoaderState::LOADING: {
      auto it = m_loaders.find(path);
      if (it != m_loaders.end() && it->second == loader) {
        // Attached already: a priority raise, or a forced finish for a synchronous request.
        scheduler.ExecuteLoader(loader, Loader::LoadCallback(), std::any(), async, priority);
        return;
      }
      m_loaders[path] = loader;
      scheduler.ExecuteLoader(loader, LoadCompleted(), std::move(ticket), async, priority);
      return;
    }
    case LoaderState::FINISHED:
      scheduler.ExecuteLoader(loader, LoadCompleted(), std::move(ticket), async, priority);
      return;
  }
}

void LoaderGroup::OnAssetBundleFirstLoadCompleted(Loader* loader, const std::any& data, const std::any& param) {
  if (!std::any_cast<GroupTicket>(&param)) return;
  const auto* held = std::any_cast<std::shared_ptr<engine::AssetBundle>>(&data);
  std::shared_ptr<engine::AssetBundle> bundle = held ? *held : nullptr;
  AssetBundleCache* cache = AssetBundleMgr::Exists() ? AssetBundleMgr::Instance().FindCache(loader->Path()) : nullptr;
  if (cache) {
    cache->SetBundle(std::move(bundle));
  } else if (bundle) {
    engine::BundleAssets::Unload(bundle, true);  // nobody holds an entry for it any more
  }
  OnAssetBundleLoadCompleted(loader, data, param);
}

void LoaderGroup::OnAssetBundleLoadCompleted(Loader* loader, const std::any&, const std::any& param) {
  const auto* ticket = std::any_cast<GroupTicket>(&param);
  if (!ticket || !ticket->group || ticket->use.Expired()) return;
  LoaderGroup& group = *ticket->group;
  ++group.m_finishCount;
  group.m_loaders.erase(loader->Path());
  group.CheckFinish();
}

void LoaderGroup::CheckFinish() {
  if (m_finishCount != static_cast<int>(m_files.size())) return;
  std::shared_ptr<LoaderGroup> keep = shared_from_this();
  const std::string name = m_files.back();
  std::vector<CallbackInfo> callbacks = std::move(m_callbacks);
  m_callbacks.clear();
  AssetBundleMgr& mgr = AssetBundleMgr::Instance();
  // A request for the bundle made by these callbacks starts a group of its own.
  mgr.ForgetGroup(name, this);
  AssetBundleCache* cache = mgr.FindCache(name);
  // Without its entry the group still answers (with null): its callers are waiting.
  std::any result;
  if (cache && cache->Bundle) result = cache->Bundle;
  for (CallbackInfo& info : callbacks) info.onLoaded(result, info.param);
  mgr.PushGroup(keep);
}

void LoaderGroup::CancelLoad() { Reset(); }

void LoaderGroup::Reset() {
  m_files.clear();
  m_callbacks.clear();
  m_loaders.clear();
  m_finishCount = 0;
  m_requestCount = 0;
  m_use.Renew();
}

}  // namespace Lumora::GameFramework
