// LoadModule: the one public door through which the client loads things:
// assets out of bundles by asset path (typed or not), whole bundles, file
// bytes (streams), built-in resources, scenes, shaders and compute shaders,
// and image or byte files from a local cache filled from a remote address on
// demand. Every operation has a synchronous form (answered before it
// returns) and an asynchronous one (answered on the main thread after a
// later Update); every result reaches a CallbackDefine::LoadHandler with the
// caller's param. Bundle mode is always on: asset paths go through the
// asset-to-bundle table to AssetBundleMgr. Not ticked during the launch, so
// only synchronous loads make progress then.
//
// Results (std::any): an asset engine::Object* (owned by its bundle's
// entry, destroyed when the bundle is released); a bundle
// std::shared_ptr<engine::AssetBundle>; a stream std::vector<uint8_t>; a
// built-in resource engine::Object*; a scene bool; see ResourceType for the
// resource-file conversions. Empty on failure.
// Counts: each LoadAsset / LoadBundle / LoadScene that reaches a bundle takes
// one count on it and its dependencies, given back with one UnloadAsset /
// UnloadBundle / UnloadScene (the release itself waits for the cache time).
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "assets/LoadCallbackData.h"
#include "assets/LoadPriority.h"
#include "assets/ResourceType.h"
#include "core/CallbackDefine.h"
#include "core/ModuleBase.h"
#include "engine/Asset.h"

namespace engine {
class ComputeShader;
class Object;
class Shader;
}  // namespace engine

namespace Lumora::GameFramework {

class LoadModule : public ModuleBase<LoadModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.LoadModule")
 public:
  class IAssetLoadParam : public std::enable_shared_from_this<IAssetLoadParam> {
   public:
    virtual ~IAssetLoadParam() = default;
    virtual void Invoke(const std::any& result) = 0;
  };
  // One typed delivery: the result reaches onLoaded only as a T (anything
  // else arrives as null); then the wrapper is spent.
  template <typename T>
  class AssetLoadParam final : public IAssetLoadParam {
   public:
    std::function<void(T*)> onLoaded;
    bool usePool = false;  // came from the static pool of its type
    void Invoke(const std::any& result) override;
    void Reset() {
      onLoaded = nullptr;
      usePool = false;
    }
  };

  LoadModule();

  // Reads the asset-to-bundle table (synchronously), then is ready.
  void Init() override;
  void UnInit() override;
  // Loads the shader bundle.
  void StartGame() override;
  void Update(float dt) override;

  // --- assets
  void LoadAsset(const std::string& path, std::type_index type, CallbackDefine::LoadHandler onLoaded,
                 std::any param = {}, bool async = true, LoadPriority priority = LoadPriority::NORMAL,
                 bool inData = true);
  // Synchronous: the asset or null.
  engine::Object* LoadAsset(const std::string& path, std::type_index type);
  template <typename T>
  T* LoadAsset(const std::string& path) {
    return dynamic_cast<T*>(LoadAsset(path, typeid(T)));
  }
  template <typename T>
  void LoadAsset(const std::string& path, std::function<void(T*)> onLoaded, bool async = true,
                 LoadPriority priority = LoadPriority::NORMAL, bool inData = true);
  // Synchronous; with unload the count is given back right after the callback,
  // immediately: the object lives only until the next cache pass.
  template <typename T>
  void LoadAssetImmediate(const std::string& path, std::function<void(T*)> onLoaded, bool unload = true) {
    LoadAsset<T>(path, std::move(onLoaded), false, LoadPriority::NORMAL, true);
    if (unload) UnloadAsset(path, true);
  }
  void UnloadAsset(const std::string& path, bool immediate = false);

  // --- bundles: the path names the same bundle in any case and with "/" or "_".
  void LoadBundle(const std::string& path, CallbackDefine::LoadHandler onLoaded, std::any param = {},
                  bool async = true, LoadPriority priority = LoadPriority::NORMAL);
  void UnloadBundle(const std::string& path, bool immediate = false);

  // --- scenes: "Scenes/<name>.scene" in the table; the result is true once loaded.
  void LoadScene(const std::string& name, CallbackDefine::LoadHandler onLoaded, std::any param = {},
                 bool async = true, bool additive = false);
  void UnloadScene(const std::string& name, bool additive = false);

  // --- files and resources
  // remote: the address is fetched as given, always asynchronously. isFullPath:
  // the path as given. Otherwise the file below "data" (inData) or the roots,
  // the persistent copy first.
  void LoadStream(const std::string& path, CallbackDefine::LoadHandler onLoaded, std::any param = {},
                  bool async = true, bool remote = false, bool isFullPath = false, bool inData = true,
                  LoadPriority priority = LoadPriority::NORMAL);
  void LoadResource(const std::string& path, CallbackDefine::LoadHandler onLoaded, std::any param = {},
                    bool async = true, LoadPriority priority = LoadPriority::NORMAL);
  // A missing file answers null at once. The callback's param is always empty.
  void LoadResourceFile(const std::string& strFullPath, ResourceType resourceType,
                        CallbackDefine::LoadHandler onLoadedCallback, bool async = true);
  // strPath names a file of the cache folder ("{cache}/{strPath}"); when it is
  // there it is read, else (unless fromCache) "{strUrl}/{strPath}" is fetched,
  // saved there and converted. A strPath that would leave the cache folder is
  // refused (null at once).
  void LoadFromCacheOrDownload(const std::string& strUrl, const std::string& strPath, ResourceType resourceType,
                               CallbackDefine::LoadHandler onLoadedCallback, bool async = true,
                               bool fromCache = false);
  // True when strPath is a relative path of a file inside the cache folder.
  static bool IsCacheEntryPath(std::string_view strPath);

  // --- shaders
  engine::Shader* GetShader(const std::string& name);
  engine::ComputeShader* GetComputeShader(const std::string& path);
  void WarmUpShaderVariants();

  // --- the table
  bool HasAsset(const std::string& path);
  bool HasAssetBundle(const std::string& abName);
  std::vector<std::string> GetDependencies(const std::string& name);
  bool FindAssetBundleNameFromAssetPath(const std::string& assetPath, std::string& abName);

  // Stops everything in flight (the scheduler, then the bundle manager).
  void Cancel();
  // Empties the pools and releases unreferenced bundles; force: every bundle,
  // then the engine unloads unused assets and collects.
  void Clear(bool force = false);
  void BeginForegroundLoad() {}
  void StartForegroundLoad() {}
  void DumpRequestLog();

 private:
  template <typename T>
  static SharedPool<AssetLoadParam<T>>& ParamPool() {
    static SharedPool<AssetLoadParam<T>> pool;
    return pool;
  }
  static CallbackDefine::LoadHandler Converter(ResourceType resourceType, CallbackDefine::LoadHandler onLoaded);

  CallbackDefine::LoadHandler m_onAssetLoadCompleted;
  CallbackDefine::LoadHandler m_onImmediateAssetLoadCompleted;
  std::any m_tempAssetForImmediateLoad;
};

template <typename T>
void LoadModule::AssetLoadParam<T>::Invoke(const std::any& result) {
  if (onLoaded) {
    engine::Object* const* object = std::any_cast<engine::Object*>(&result);
    // An object loaded earlier under the same path as another type is no T.
    T* typed = object ? dynamic_cast<T*>(*object) : nullptr;
    auto callback = std::move(onLoaded);
    onLoaded = nullptr;
    callback(typed);
  }
  onLoaded = nullptr;
  if (usePool) {
    usePool = false;
    ParamPool<T>().Release(std::static_pointer_cast<AssetLoadParam<T>>(shared_from_this()));
  }
}

template <typename T>
void LoadModule::LoadAsset(const std::string& path, std::function<void(T*)> onLoaded, bool async,
                           LoadPriority priority, bool inData) {
  std::shared_ptr<AssetLoadParam<T>> wrapper;
  // Templates are loaded in large numbers: their wrappers are pooled.
  if constexpr (std::is_same_v<T, engine::Template>) {
    wrapper = ParamPool<T>().Get();
    wrapper->usePool = true;
  } else {
    wrapper = std::make_shared<AssetLoadParam<T>>();
  }
  wrapper->onLoaded = std::move(onLoaded);
  LoadAsset(path, typeid(T), m_onAssetLoadCompleted, std::any(std::shared_ptr<IAssetLoadParam>(std::move(wrapper))),
            async, priority, inData);
}

}  // namespace Lumora::GameFramework
