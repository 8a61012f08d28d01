#include "assets/AssetBundleMgr.h"

#include <algorithm>
#include <filesystem>

#include "assets/AssetBundleContentData.h"
#include "assets/AssetBundleHelper.h"
#include "assets/AssetModule.h"
#include "assets/BundleAssetLoader.h"
#include "assets/LoadScheduler.h"
#include "assets/LoaderGroup.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "core/Helper.h"
#include "core/PathHelper.h"
#include "engine/AssetBundle.h"
#include "engine/BundleAssets.h"
#include "engine/DateTime.h"
#include "engine/ResourceAssets.h"
#include "engine/Shader.h"
#include "engine/StringFormat.h"
#include "engine/Utf.h"

namespace Lumora::GameFramework {
namespace {

const std::vector<std::string> kNoDependencies;

std::any BundleResult(const AssetBundleCache* cache) {
  return cache && cache->Bundle ? std::any(cache->Bundle) : std::any();
}

std::string SceneAssetPath(const std::string& name) {
  return engine::StringFormat(AssetBundleMgr::kSceneFormat, {name}) + AssetBundleMgr::kSceneExtension;
}

}  // namespace

void AssetBundleMgr::AssetLoadParam::Reset() {
  LoadCallbackData::Reset();
  path.clear();
  abName.clear();
  type = typeid(void);
  async = true;
}

void AssetBundleMgr::DownloadParam::Reset() {
  LoadCallbackData::Reset();
  name.clear();
  priority = LoadPriority::NORMAL;
}

AssetBundleMgr::AssetBundleMgr() : m_cache(CachePriority::AssetBundle) {
  m_onDownloadCompleted = [this](int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                                 const std::any& param) { OnDownloadCompleted(taskId, code, msg, data, param); };
  m_onBundleForAssetLoaded = [this](const std::any& result, const std::any& param) {
    OnBundleForAssetLoaded(result, param);
  };
  m_onShaderBundleLoaded = [this](const std::any& result, const std::any&) { OnShaderBundleLoaded(result); };
}

AssetBundleMgr::~AssetBundleMgr() {
  for (auto& [name, group] : m_groups) group->Reset();
}

void AssetBundleMgr::Init() {
  m_requestLogs.clear();
  m_requestOrder.clear();
  if (!m_manifest) {
    m_manifest = std::make_unique<AssetBundleContentData>();
  } else {
    Clear(true);
  }
  m_manifest->Init(nullptr);
}

void AssetBundleMgr::Start() { LoadShader(); }

// --- bundles -------------------------------------------------------------------

void AssetBundleMgr::Load(const std::string& name, CallbackDefine::LoadHandler onLoaded, std::any param, bool async,
                          LoadPriority priority) {
  AssetModule* assets = async ? AssetModule::Instance() : nullptr;
  if (!assets || !assets->IsNeedCheckDownload()) {
    LoadInner(name, std::move(onLoaded), std::move(param), async, priority);
    return;
  }
  std::shared_ptr<DownloadParam> record = m_downloadParamPool.Get();
  record->onLoaded = std::move(onLoaded);
  record->param = std::move(param);
  record->name = name;
  record->priority = priority;
  const LoadPriority download = priority == LoadPriority::LOWER ? LoadPriority::LOWER : LoadPriority::HIGH;
  assets->DownloadAssetBundle(name, {}, m_onDownloadCompleted, std::any(std::move(record)), download);
}

void AssetBundleMgr::OnDownloadCompleted(int, ErrorCode code, const std::string&, const std::any&,
                                         const std::any& param) {
  const auto* held = std::any_cast<std::shared_ptr<DownloadParam>>(&param);
  if (!held || !*held) return;
  std::shared_ptr<DownloadParam> record = *held;
  CallbackDefine::LoadHandler onLoaded = std::move(record->onLoaded);
  std::any callerParam = std::move(record->param);
  const std::string name = record->name;
  const LoadPriority priority = record->priority;
  m_downloadParamPool.Release(record);
  if (Helper::IsSuccess(code)) {
    LoadInner(name, std::move(onLoaded), std::move(callerParam), true, priority);
  } else if (onLoaded) {
    onLoaded(std::any(), callerParam);
  }
}

bool AssetBundleMgr::NeedsRead(const AssetBundleCache& cache) const {
  if (cache.IsLoaded) return false;
  AssetModule* assets = AssetModule::Instance();
  std::shared_ptr<AssetDataInfo> record;
  return assets && assets->SearchAsset(cache.Name(), record);
}

void AssetBundleMgr::LoadInner(const std::string& name, CallbackDefine::LoadHandler onLoaded, std::any param,
                               bool async, LoadPriority priority) {
  if (ConfigData::Instance().IsDeveloper()) RecordRequest(name);
  AssetBundleCache* cache = CreateCache(name, true);
  cache->IncrementWithDepend();
  bool ready = cache->IsLoaded;
  // A dependency released under memory pressure while its parent stayed cached is read again.
  for (size_t i = 0; ready && i < cache->Depends.size(); ++i) {
    const AssetBundleCache* depend = FindCache(cache->Depends[i]);
    if (depend && NeedsRead(*depend)) ready = false;
  }
  if (ready) {
    LoadScheduler::Instance().ExecuteCallback(onLoaded, BundleResult(cache), param, async);
    return;
  }
  std::shared_ptr<LoaderGroup> group;
  if (auto it = m_groups.find(name); it != m_groups.end()) {
    group = it->second;
  } else {
    if (m_groupPool.empty()) {
      group = std::make_shared<LoaderGroup>();
    } else {
      group = std::move(m_groupPool.back());
      m_groupPool.pop_back();
    }
    group->Init(name, cache->Depends);
    m_groups.emplace(name, group);
  }
  group->AddCallback(std::move(onLoaded), std::move(param));
  group->Load(async, priority);
}

AssetBundleCache* AssetBundleMgr::CreateCache(const std::string& name, bool depend) {
  AssetBundleCache* cache = nullptr;
  if (!m_cache.TryCreateItem(name, cache)) {
    if (depend) {
      for (const std::string& dep : cache->Depends) {
        if (!FindCache(dep)) CreateCache(dep, false);
      }
    }
    return cache;
  }
  cache->Depends = GetDependencies(name);
  if (depend) {
    for (const std::string& dep : cache->Depends) CreateCache(dep, false);
  }
  return cache;
}

bool AssetBundleMgr::TryGetCache(const std::string& name, AssetBundleCache*& cache) const {
  return m_cache.FindItem(name, cache);
}

AssetBundleCache* AssetBundleMgr::FindCache(const std::string& name) const { return m_cache.Find(name); }

void AssetBundleMgr::Unload(const std::string& name, bool immediate) {
  if (AssetBundleCache* cache = FindCache(name)) cache->DecrementWithDepend(immediate);
}

void AssetBundleMgr::UnloadAsset(const std::string& path, bool immediate) {
  std::string abName;
  if (FindAssetBundleNameFromAssetPath(path, abName)) Unload(abName, immediate);
}

LoaderGroup* AssetBundleMgr::FindGroup(const std::string& name) const {
  auto it = m_groups.find(name);
  return it == m_groups.end() ? nullptr : it->second.get();
}

void AssetBundleMgr::ForgetGroup(const std::string& name, const LoaderGroup* group) {
  auto it = m_groups.find(name);
  if (it != m_groups.end() && it->second.get() == group) m_groups.erase(it);
}

void AssetBundleMgr::PushGroup(const std::shared_ptr<LoaderGroup>& group) {
  group->Reset();
  m_groupPool.push_back(group);
}

// --- assets --------------------------------------------------------------------

void AssetBundleMgr::LoadAsset(const std::string& path, std::type_index type, CallbackDefine::LoadHandler onLoaded,
                               std::any param, bool async, LoadPriority priority) {
  std::string abName;
  if (!FindAssetBundleNameFromAssetPath(path, abName)) {
    if (onLoaded) onLoaded(std::any(), param);
    return;
  }
  LoadAssetInner(abName, path, type, std::move(onLoaded), std::move(param), async, priority);
}

void AssetBundleMgr::LoadAssetInner(const std::string& abName, const std::string& path, std::type_index type,
                                    CallbackDefine::LoadHandler onLoaded, std::any param, bool async,
                                    LoadPriority priority) {
  std::shared_ptr<AssetLoadParam> record = m_assetLoadParamPool.Get();
  record->path = path;
  record->abName = abName;
  record->type = type;
  record->onLoaded = std::move(onLoaded);
  record->param = std::move(param);
  record->async = async;
  Load(abName, m_onBundleForAssetLoaded, std::any(std::move(record)), async, priority);
}

void AssetBundleMgr::OnBundleForAssetLoaded(const std::any&, const std::any& param) {
  const auto* held = std::any_cast<std::shared_ptr<AssetLoadParam>>(&param);
  if (!held || !*held) return;
  std::shared_ptr<AssetLoadParam> record = *held;
  LoadScheduler& scheduler = LoadScheduler::Instance();
  AssetBundleCache* cache = FindCache(record->abName);
  if (!cache || !cache->Bundle) {
    scheduler.ExecuteCallback(record->onLoaded, std::any(), record->param, record->async);
  } else if (engine::Object* loaded = cache->FindAsset(record->path)) {
    scheduler.ExecuteCallback(record->onLoaded, std::any(loaded), record->param, record->async);
  } else {
    Loader* loader = scheduler.CreateLoader(LoaderType::BUNDLE_ASSET, record->path);
    BundleAssetParam* assetParam = static_cast<BundleAssetLoader*>(loader)->AssetParam();
    if (assetParam) {
      if (loader->State() == LoaderState::NONE) {
        assetParam->cache = record->abName;
        assetParam->type = record->type;
        assetParam->requests = 0;
      }
      ++assetParam->requests;
    }
    // Every asset read runs at HIGH, whatever the request's priority.
    scheduler.ExecuteLoader(loader, record->onLoaded, record->param, record->async, LoadPriority::HIGH);
    if (!record->async) Collectgarbage();
  }
  m_assetLoadParamPool.Release(record);
}

void AssetBundleMgr::Collectgarbage() {
  const int32_t step = ConfigData::Instance().CollectgarbageTime;
  if (step == 0 || !Helper::IsTimeUp(m_lastGC, static_cast<float>(step))) return;
  engine::ResourceAssets::GarbageCollect();
  ++m_collectCount;
}

engine::Object* AssetBundleMgr::ResolveLoadedAsset(const std::string& path, std::type_index type) {
  std::string abName;
  if (!FindAssetBundleNameFromAssetPath(path, abName)) return nullptr;
  AssetBundleCache* cache = FindCache(abName);
  if (!cache || !cache->Bundle) {
    Debuger::LogErrorFormat("asset \"{0}\" is referenced while its bundle \"{1}\" is not loaded", path, abName);
    return nullptr;
  }
  return engine::BundleAssets::LoadAsset(cache->Bundle, BundleAssetLoader::AssetName(path), type);
}

// --- scenes --------------------------------------------------------------------

void AssetBundleMgr::LoadScene(const std::string& name, CallbackDefine::LoadHandler onLoaded, std::any param,
                               bool async, bool additive) {
  std::string abName;
  if (!FindAssetBundleNameFromAssetPath(SceneAssetPath(name), abName)) {
    if (onLoaded) onLoaded(std::any(false), param);
    return;
  }
  auto onBundle = [name, onLoaded, async, additive](const std::any& result, const std::any& callerParam) {
    LoadScheduler& scheduler = LoadScheduler::Instance();
    if (!std::any_cast<std::shared_ptr<engine::AssetBundle>>(&result)) {
      scheduler.ExecuteCallback(onLoaded, std::any(false), callerParam, async);
      return;
    }
    Loader* loader = scheduler.CreateLoader(LoaderType::SCENE, name, std::any(additive));
    scheduler.ExecuteLoader(loader, onLoaded, callerParam, async, LoadPriority::HIGH);
  };
  Load(abName, std::move(onBundle), std::move(param), async, LoadPriority::HIGH);
}

void AssetBundleMgr::UnloadScene(const std::string& name) {
  std::string abName;
  if (FindAssetBundleNameFromAssetPath(SceneAssetPath(name), abName)) Unload(abName, false);
}

// --- the table -----------------------------------------------------------------

bool AssetBundleMgr::FindAssetBundleNameFromAssetPath(const std::string& assetPath, std::string& abName,
                                                      bool log) const {
  if (m_manifest && m_manifest->FindAssetBundle(assetPath, abName)) return true;
  abName.clear();
  if (log && m_manifest && m_manifest->IsInit) Debuger::LogErrorFormat("Not found asset in mapping: {0}", assetPath);
  return false;
}

const std::vector<std::string>& AssetBundleMgr::GetDependencies(const std::string& name) {
  if (!m_manifest) return kNoDependencies;
  return m_manifest->GetAllDependencies(AssetBundleHelper::GetAssetBundleNameWithExtension(name, false));
}

bool AssetBundleMgr::Contains(const std::string& abName) const { return m_manifest && m_manifest->Contains(abName); }

bool AssetBundleMgr::HasAsset(const std::string& path) const {
  return m_manifest && m_manifest->ContainsKey(engine::ToLowerInvariant(path));
}

// --- shaders -------------------------------------------------------------------

void AssetBundleMgr::LoadShader() {
  m_shaderVariant.Reset();
  m_abShader.reset();
  m_shaders.clear();
  if (m_holdsShaderBundle) Unload(kShaderBundle, true);  // a second Start holds one count, not two
  m_holdsShaderBundle = true;
  Load(kShaderBundle, m_onShaderBundleLoaded, std::any(), false, LoadPriority::NORMAL);
}

void AssetBundleMgr::OnShaderBundleLoaded(const std::any& result) {
  const auto* bundle = std::any_cast<std::shared_ptr<engine::AssetBundle>>(&result);
  if (!bundle || !*bundle) {
    m_abShader.reset();
    return;
  }
  m_abShader = *bundle;
  for (engine::Object* object : engine::BundleAssets::LoadAllAssets(m_abShader, typeid(engine::Shader))) {
    auto* shader = static_cast<engine::Shader*>(object);
    m_shaders[shader->Name()] = engine::Ref<engine::Shader>(shader);
  }
}

engine::Shader* AssetBundleMgr::GetShader(const std::string& name) const {
  if (auto it = m_shaders.find(name); it != m_shaders.end()) {
    if (engine::Shader* shader = it->second.Get()) return shader;
  }
  return engine::Shader::Find(name);
}

engine::ComputeShader* AssetBundleMgr::GetComputeShader(const std::string& path) const {
  if (!m_abShader) return nullptr;
  return engine::BundleAssets::LoadAsset<engine::ComputeShader>(m_abShader, BundleAssetLoader::AssetName(path));
}

void AssetBundleMgr::WarmUpShaderVariants() {
  if (m_shaderVariant.Get() || !m_abShader) return;
  auto* variants = engine::BundleAssets::LoadAsset<engine::ShaderVariantCollection>(
      m_abShader, engine::ToLowerInvariant("ShaderVariants"));
  if (!variants) return;
  variants->WarmUp();
  m_shaderVariant = engine::Ref<engine::ShaderVariantCollection>(variants);
}

// --- cancel, clear, request log ---------------------------------------------------

void AssetBundleMgr::Cancel() {
  auto groups = std::move(m_groups);
  m_groups.clear();
  for (auto& [name, group] : groups) {
    const std::vector<std::string>& files = group->Files();
    if (!files.empty() && group->FinishCount() < static_cast<int>(files.size())) {
      // Every waiting request took one count on the bundle.
      const std::string bundle = files.back();
      const int requests = group->RequestCount();
      for (int i = 0; i < requests; ++i) Unload(bundle, true);
    }
    group->CancelLoad();
    m_groupPool.push_back(group);
  }
}

void AssetBundleMgr::Clear(bool force) {
  m_groupPool.clear();
  m_assetLoadParamPool.Clear();
  m_downloadParamPool.Clear();
  if (force) {
    m_shaders.clear();
    m_shaderVariant.Reset();
    // The shader bundle held one count since Start, whether or not it opened.
    if (m_holdsShaderBundle) Unload(kShaderBundle, true);
    m_holdsShaderBundle = false;
    m_abShader.reset();
    if (m_manifest) m_manifest->Clear();
  }
  m_cache.Clear(false, force);
}

void AssetBundleMgr::RecordRequest(const std::string& name) {
  if (m_requestLogs.try_emplace(name, static_cast<int>(m_requestLogs.size())).second) m_requestOrder.push_back(name);
}

void AssetBundleMgr::DumpRequestLogs(const std::string& path) {
  if (m_requestOrder.empty()) return;
  std::string text = engine::StringFormat("Dump Bundle Request. Count = {0}\n", {m_requestOrder.size()});
  std::vector<std::string> sorted = m_requestOrder;
  std::sort(sorted.begin(), sorted.end());
  for (const std::string& name : sorted) text += name + "\n";
  text += "----------按请求顺序排序----------\n";
  for (const std::string& name : m_requestOrder) text += name + "\n";
  const std::string file =
      path.empty() ? engine::StringFormat("{0}/asset_request_{1:yyyyMMdd_HHmmss}.txt",
                                          {PathHelper::PersistentDataPath(), engine::DateTime::Now()})
                   : path;
  FileHelper::SaveTextToFile(text, file);
}

}  // namespace Lumora::GameFramework
