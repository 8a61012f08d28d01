// LoaderGroup: one bundle loaded together with the bundles it depends on, as
// one unit for the bundle manager. Its files are the dependencies in table
// order, then the bundle itself; a file counts as done when its read ends or
// when nothing has to be read (already loaded, no entry, nothing on disk).
// When the last file is done every request that joined the group is
// answered in joining order, at once, with the bundle (null when the bundle
// or its entry is missing), and the group goes back to the manager's pool.
// Main thread.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/LoadPriority.h"
#include "assets/Loader.h"
#include "core/CallbackDefine.h"
#include "engine/Lifetime.h"

namespace Lumora::GameFramework {

class LoaderGroup : public std::enable_shared_from_this<LoaderGroup> {
 public:
  struct CallbackInfo {
    CallbackDefine::LoadHandler onLoaded;
    std::any param;
  };

  void Init(const std::string& path, const std::vector<std::string>& depends);
  // A request joins: it is counted (each holds one count on the bundle); its
  // callback is kept unless empty.
  void AddCallback(CallbackDefine::LoadHandler onLoaded, std::any param);
  // Starts (or, for a request joining a running group, re-counts) every file.
  void Load(bool async, LoadPriority priority);
  void CancelLoad();
  void Reset();

  const std::vector<std::string>& Files() const { return m_files; }
  size_t CallbackCount() const { return m_callbacks.size(); }
  // Requests that joined since the group was set up.
  int RequestCount() const { return m_requestCount; }
  int FinishCount() const { return m_finishCount; }
  // The bundle the group loads (its last file).
  const std::string& Name() const;

 private:
  void Load(const std::string& file, bool async, LoadPriority priority);
  void ExecuteLoader(Loader* loader, bool async, LoadPriority priority);
  void CheckFinish();
  static void OnAssetBundleFirstLoadCompleted(Loader* loader, const std::any& data, const std::any& param);
  static void OnAssetBundleLoadCompleted(Loader* loader, const std::any& data, const std::any& param);
  static const Loader::LoadCallback& FirstLoadCompleted();
  static const Loader::LoadCallback& LoadCompleted();

  std::vector<std::string> m_files;
  std::vector<CallbackInfo> m_callbacks;
  std::unordered_map<std::string, Loader*> m_loaders;
  int m_finishCount = 0;
  int m_requestCount = 0;
  // Renewed by Reset: a pass over the files stops when the group finished
  // under it, and the reads of an earlier use of a pooled group count no more.
  engine::Lifetime m_use;
};

}  // namespace Lumora::GameFramework
