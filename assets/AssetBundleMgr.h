// AssetBundleMgr: everything the loading interface asks of asset bundles.
// Maps asset paths to bundles through the asset-to-bundle table, downloads a
// missing bundle before an asynchronous load, keeps one cache entry per
// bundle whose count every load raises on the bundle and on each of its
// dependencies, reads a bundle and its dependencies as one loader group,
// reads single assets out of loaded bundles (at HIGH priority) and keeps them
// in the bundle's entry, loads scenes that live in bundles ("Scenes/{0}" and
// our scene-file extension), and holds the shader bundle "shader" with its
// name index. Entries whose count falls to zero are released by the timed
// cache after the cache time, or earlier under memory pressure.
//
// Reference counts: every load that reaches the load stage raises the counts
// of the bundle and its dependencies by one, synchronous or not, loaded or
// not (not for an unknown asset path or a failed download); each is given
// back with one Unload / UnloadAsset / UnloadScene. Results reach callbacks
// as std::any: a bundle as std::shared_ptr<engine::AssetBundle>, an asset as
// engine::Object* (owned by the bundle's entry: destroyed when the bundle is
// released), a scene as bool. Main thread.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleData.h"
#include "assets/CacheObjectManager.h"
#include "assets/LoadCallbackData.h"
#include "assets/LoadPriority.h"
#include "core/CallbackDefine.h"
#include "core/Singleton.h"

namespace engine {
class AssetBundle;
class ComputeShader;
class Object;
class Shader;
class ShaderVariantCollection;
}  // namespace engine

namespace Lumora::GameFramework {

class LoaderGroup;

class AssetBundleMgr : public Singleton<AssetBundleMgr> {
 public:
  static constexpr const char* kShaderBundle = "shader";
  static constexpr const char* kSceneFormat = "Scenes/{0}";
  static constexpr const char* kSceneExtension = ".scene";

  struct AssetLoadParam : LoadCallbackData {
    std::string path;
    std::string abName;
    std::type_index type = typeid(void);
    bool async = true;
    void Reset() override;
  };
  struct DownloadParam : LoadCallbackData {
    std::string name;
    LoadPriority priority = LoadPriority::NORMAL;
    void Reset() override;
  };

  AssetBundleMgr();
  ~AssetBundleMgr();

  // Empties the request log; creates the table on the first call, clears
  // everything (forced) on later ones; then reads the table (synchronously).
  void Init();
  // Loads the shader bundle.
  void Start();
  void Update() {}

  // The bundle with its dependencies; the result is the bundle or null.
  void Load(const std::string& name, CallbackDefine::LoadHandler onLoaded, std::any param, bool async,
            LoadPriority priority = LoadPriority::NORMAL);
  // One asset by asset path; unknown paths answer null at once (no count).
  void LoadAsset(const std::string& path, std::type_index type, CallbackDefine::LoadHandler onLoaded,
                 std::any param, bool async, LoadPriority priority);
  void LoadAssetInner(const std::string& abName, const std::string& path, std::type_index type,
                      CallbackDefine::LoadHandler onLoaded, std::any param, bool async,
                      LoadPriority priority = LoadPriority::NORMAL);
  // One count less on the bundle and each dependency; nothing without an entry.
  void Unload(const std::string& name, bool immediate = false);
  void UnloadAsset(const std::string& path, bool immediate = false);
  // The result is true once the engine loads the scene, false when it is unknown.
  void LoadScene(const std::string& name, CallbackDefine::LoadHandler onLoaded, std::any param, bool async,
                 bool additive);
  void UnloadScene(const std::string& name);

  bool FindAssetBundleNameFromAssetPath(const std::string& assetPath, std::string& abName, bool log = true) const;
  const std::vector<std::string>& GetDependencies(const std::string& name);
  bool Contains(const std::string& abName) const;
  bool HasAsset(const std::string& path) const;

  bool TryGetCache(const std::string& name, AssetBundleCache*& cache) const;
  AssetBundleCache* FindCache(const std::string& name) const;
  // The entry, made (with its dependency entries) when missing. An existing
  // entry gets back any dependency entry that was released meanwhile.
  AssetBundleCache* CreateCache(const std::string& name, bool depend = true);

  engine::Shader* GetShader(const std::string& name) const;
  engine::ComputeShader* GetComputeShader(const std::string& path) const;
  void WarmUpShaderVariants();

  // Drops every running loader group; the counts of their waiting requests are given back.
  void Cancel();
  // Empties the pools; force: also the shader bundle and the table. Then the
  // cache: unreferenced entries now, or with force every entry.
  void Clear(bool force = false);
  // The developer request log ("{persistent}/asset_request_{time}.txt" for an empty path).
  void DumpRequestLogs(const std::string& path = "");

  // Asset references inside templates and scenes: the object of a path whose
  // bundle is loaded (the instancing bundle's dependencies are), no count taken.
  engine::Object* ResolveLoadedAsset(const std::string& path, std::type_index type);

  CacheObjectManager<AssetBundleCache>& Cache() { return m_cache; }
  AssetBundleData* Manifest() const { return m_manifest.get(); }
  size_t GroupCount() const { return m_groups.size(); }
  LoaderGroup* FindGroup(const std::string& name) const;
  const std::shared_ptr<engine::AssetBundle>& ShaderBundle() const { return m_abShader; }
  const std::vector<std::string>& RequestLog() const { return m_requestOrder; }
  int CollectCount() const { return m_collectCount; }

  // Loader groups: a finished group leaves the map, then returns to the pool.
  void ForgetGroup(const std::string& name, const LoaderGroup* group);
  void PushGroup(const std::shared_ptr<LoaderGroup>& group);

 private:
  void LoadInner(const std::string& name, CallbackDefine::LoadHandler onLoaded, std::any param, bool async,
                 LoadPriority priority);
  // A dependency entry that exists, is not loaded and has a file to read.
  bool NeedsRead(const AssetBundleCache& cache) const;
  void OnDownloadCompleted(int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                           const std::any& param);
  void OnBundleForAssetLoaded(const std::any& result, const std::any& param);
  void OnShaderBundleLoaded(const std::any& result);
  void LoadShader();
  void Collectgarbage();
  void RecordRequest(const std::string& name);

  std::unique_ptr<AssetBundleData> m_manifest;
  CacheObjectManager<AssetBundleCache> m_cache;
  std::unordered_map<std::string, std::shared_ptr<LoaderGroup>> m_groups;
  std::vector<std::shared_ptr<LoaderGroup>> m_groupPool;
  SharedPool<AssetLoadParam> m_assetLoadParamPool;
  SharedPool<DownloadParam> m_downloadParamPool;
  float m_lastGC = 0.0f;
  int m_collectCount = 0;
  std::shared_ptr<engine::AssetBundle> m_abShader;
  bool m_holdsShaderBundle = false;  // the count Start took on "shader"
  engine::Ref<engine::ShaderVariantCollection> m_shaderVariant;
  std::unordered_map<std::string, engine::Ref<engine::Shader>> m_shaders;
  std::unordered_map<std::string, int> m_requestLogs;
  std::vector<std::string> m_requestOrder;
  CallbackDefine::DownloadTaskCompletedHandler m_onDownloadCompleted;
  CallbackDefine::LoadHandler m_onBundleForAssetLoaded;
  CallbackDefine::LoadHandler m_onShaderBundleLoaded;
};

}  // namespace Lumora::GameFramework
