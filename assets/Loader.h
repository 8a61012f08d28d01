// Loader: one read for one path (a file or address, a built-in resource, a
// bundle file, a scene, one asset of a loaded bundle), shared by every
// requester that attaches a callback, run synchronously (the read completes
// inside Load) or asynchronously (the engine reports later on the main
// thread). A synchronous Load on a loader whose asynchronous read is in
// flight forces that read to finish at once. Loaders are pooled per kind by
// the load scheduler and recycled with Reset. Main thread.
//
// Results (`Data`): STREAM std::vector<uint8_t>; RESOURCE, BUNDLE_ASSET and
// ASSET engine::Object*; BUNDLE std::shared_ptr<engine::AssetBundle>; SCENE
// bool. An empty value means the read failed.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/LoadPriority.h"

namespace Lumora::GameFramework {

enum class LoaderType : int32_t {
  STREAM = 0,
  ASSET = 1,
  RESOURCE = 2,
  BUNDLE = 3,
  SCENE = 4,
  BUNDLE_ASSET = 5,
  COUNT = 6,
};

enum class LoaderState : int32_t {
  NONE = 0,      // idle or just initialised
  WAITING = 1,   // queued in the scheduler
  LOADING = 2,
  FINISHED = 3,
};

const char* LoaderTypeName(LoaderType type);

class Loader {
 public:
  using LoadCallback = std::function<void(Loader* loader, const std::any& data, const std::any& param)>;
  struct CallbackInfo {
    LoadCallback onLoaded;
    std::any param;
  };

  explicit Loader(LoaderType type) : m_type(type) {}
  virtual ~Loader() = default;
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  LoaderType Type() const { return m_type; }
  LoaderState State() const { return m_state; }
  void SetState(LoaderState state) { m_state = state; }
  LoadPriority Priority() const { return m_priority; }
  void SetPriority(LoadPriority priority) { m_priority = priority; }
  bool IsAsync() const { return m_isAsync; }
  const std::string& Path() const { return m_path; }
  const std::any& Param() const { return m_param; }
  void SetParam(std::any param) { m_param = std::move(param); }
  const std::any& Data() const { return m_data; }

  // State NONE, path and param set.
  virtual void Init(std::string path, std::any param);
  // NONE becomes WAITING; other states stay.
  virtual void SetWaiting();
  // IsAsync and LOADING; the kinds then start their read.
  virtual void Load(bool async);
  virtual void CancelLoad() {}
  // NONE, no data, no callbacks; the path and param stay until the next Init.
  virtual void Reset();

  // Appended as given (no check for empty or repeated callbacks).
  void AddCallback(LoadCallback onLoaded, std::any param);
  size_t CallbackCount() const { return m_callbacks.size(); }
  const std::vector<CallbackInfo>& Callbacks() const { return m_callbacks; }
  // FINISHED with the data; every callback in order, also those added meanwhile; then the list is emptied.
  void OnLoadCompleted(std::any data);

 private:
  LoaderType m_type;
  LoaderState m_state = LoaderState::NONE;
  LoadPriority m_priority = LoadPriority::NORMAL;
  bool m_isAsync = false;
  std::string m_path;
  std::any m_param;
  std::any m_data;
  std::vector<CallbackInfo> m_callbacks;
};

}  // namespace Lumora::GameFramework
