// LoadScheduler: when reads happen and when their results are delivered.
// One loader per kind and path serves every request for it (a stream and an
// asset of the same path are two loaders); asynchronous reads wait in three
// priority lists and at most ConfigData.LoadThread of them run at once;
// finished loaders go back to their kind's pool at the next Update; results
// of asynchronous requests are delivered from a queue at the end of Update,
// while synchronous requests are read and answered inside the call.
// Main thread; driven by LoadModule::Update (not ticked during the launch).
#pragma once

#include <any>
#include <array>
#include <deque>
#include <unordered_map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/LoadCallbackData.h"
#include "assets/LoadPriority.h"
#include "assets/Loader.h"
#include "core/CallbackDefine.h"
#include "core/Singleton.h"

namespace Lumora::GameFramework {

class LoadScheduler : public Singleton<LoadScheduler> {
 public:
  static constexpr size_t kPriorityCount = 3;  // HIGH, NORMAL, LOWER

  struct AsyncCallback {
    CallbackDefine::LoadHandler onLoaded;
    std::any result;
    std::any param;
  };

  LoadScheduler();
  ~LoadScheduler();

  // ExecuteLoader(CreateLoader(type, path, loadParam), ...).
  void Load(LoaderType type, const std::string& path, std::any loadParam, CallbackDefine::LoadHandler onLoaded,
            std::any param, bool async, LoadPriority priority);
  // The loader in use for this kind and path, else one from the kind's pool
  // (or new), initialised and registered. Valid until it is recycled.
  Loader* CreateLoader(LoaderType type, const std::string& path, std::any param = {});
  // The request gets (result, param) through onLoaded: queued when the loader
  // read asynchronously, at once when it ran synchronously.
  void ExecuteLoader(Loader* loader, CallbackDefine::LoadHandler onLoaded, std::any param, bool async,
                     LoadPriority priority);
  void ExecuteLoader(Loader* loader, Loader::LoadCallback onLoaded, std::any param, bool async,
                     LoadPriority priority);
  // Nothing without onLoaded; queued when async, else called at once.
  void ExecuteCallback(const CallbackDefine::LoadHandler& onLoaded, const std::any& result, const std::any& param,
                       bool async);

  // Recycles finished loaders, starts waiting ones, delivers the queue.
  void Update();
  // Stops and forgets everything in flight (their callers are never
  // answered; the bundle counts their asset requests took are given back),
  // then delivers what is queued already.
  void Cancel();
  // Empties the pools of idle loaders and records; loaders in use stay.
  void Clear();

  // State, for the bundle manager and tests.
  Loader* FindLoader(LoaderType type, const std::string& path) const;
  size_t LoaderCount() const;
  size_t RunningCount() const { return m_loading.size(); }
  size_t WaitingCount(LoadPriority priority) const;
  size_t QueuedCallbackCount() const { return m_asyncCallbacks.size(); }
  size_t PooledCount(LoaderType type) const;

 private:
  static std::unique_ptr<Loader> MakeLoader(LoaderType type);
  void PushRequest(Loader* loader, LoadPriority priority);
  void ChangeRequestPriority(Loader* loader, LoadPriority priority);
  void RemoveRequest(Loader* loader);
  Loader* PopRequest();
  void PushLoader(Loader* loader);
  void UpdateLoading();
  void StartNewLoading();
  void UpdateAsyncCallback();
  void StopLoading();
  void CancelWait();
  void CancelLoaders();
  // The bundle counts of the callers waiting on an asset loader.
  void ReleaseWaitingAssetRequests(Loader* loader);
  void OnLoaderCompleted(Loader* loader, const std::any& data, const std::any& param);
  static void OnBundleAssetLoaderCompleted(Loader* loader, const std::any& data, const std::any& param);

  std::array<std::deque<std::unique_ptr<Loader>>, static_cast<size_t>(LoaderType::COUNT)> m_loaderPools;
  std::array<std::deque<Loader*>, kPriorityCount> m_priorityRequests;
  // The loaders in use, per kind by path.
  std::array<std::unordered_map<std::string, std::unique_ptr<Loader>>, static_cast<size_t>(LoaderType::COUNT)>
      m_loaders;
  std::vector<Loader*> m_loading;
  std::deque<AsyncCallback> m_asyncCallbacks;
  SharedPool<LoadCallbackData> m_executeDataPool;
  Loader::LoadCallback m_onLoaderCompleted;
  Loader::LoadCallback m_onBundleAssetLoaderCompleted;
  // Loaders dropped by Cancel, deleted at the next Update (one may still be on the stack).
  std::vector<std::unique_ptr<Loader>> m_cancelled;
};

}  // namespace Lumora::GameFramework
