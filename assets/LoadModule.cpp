#include "assets/LoadModule.h"

#include "assets/AssetBundleHelper.h"
#include "assets/AssetBundleMgr.h"
#include "assets/AssetHelper.h"
#include "assets/LoadScheduler.h"
#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "core/PathHelper.h"
#include "engine/BundleAssets.h"
#include "engine/Engine.h"
#include "engine/ResourceAssets.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/StringFormat.h"
#include "engine/Texture2D.h"
#include "engine/Utf.h"

namespace Lumora::GameFramework {
namespace {

// The decoded image; null (and logged) for bytes that are no image.
engine::Texture2D* DecodeTexture(const std::vector<uint8_t>& bytes) {
  engine::Texture2D* texture = engine::Texture2D::Create(1, 1);
  if (texture->LoadImage(bytes)) return texture;
  Debuger::LogError("LoadModule: the bytes are not a PNG image");
  engine::Object::DestroyImmediate(texture);
  return nullptr;
}

std::any Convert(const std::any& result, ResourceType type) {
  const auto* bytes = std::any_cast<std::vector<uint8_t>>(&result);
  if (!bytes) return {};
  switch (type) {
    case ResourceType::NONE: return result;
    case ResourceType::TEXTURE: {
      engine::Texture2D* texture = DecodeTexture(*bytes);
      return texture ? std::any(static_cast<engine::Object*>(texture)) : std::any();
    }
    case ResourceType::SPRITE: {
      engine::Texture2D* texture = DecodeTexture(*bytes);
      if (!texture) return {};
      engine::Sprite* sprite = engine::Sprite::Create(
          texture, engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
          engine::Vector2(0.5f, 0.5f));
      return sprite ? std::any(static_cast<engine::Object*>(sprite)) : std::any();
    }
  }
  return {};
}

}  // namespace

LoadModule::LoadModule() {
  m_onAssetLoadCompleted = [](const std::any& result, const std::any& param) {
    const auto* wrapper = std::any_cast<std::shared_ptr<IAssetLoadParam>>(&param);
    if (!wrapper || !*wrapper) return;
    std::shared_ptr<IAssetLoadParam> held = *wrapper;
    held->Invoke(result);
  };
  m_onImmediateAssetLoadCompleted = [this](const std::any& result, const std::any&) {
    m_tempAssetForImmediateLoad = result;
  };
}

void LoadModule::Init() {
  AssetBundleMgr::Instance().Init();
  // Asset references inside templates and scenes name assets of bundles the
  // instancing bundle depends on, which are loaded by then.
  engine::SetAssetResolver([](std::string_view path, std::string_view type) -> engine::Object* {
    if (!AssetBundleMgr::Exists()) return nullptr;
    std::optional<std::type_index> kind = engine::BundleAssets::TypeByName(type);
    if (!kind) return nullptr;
    return AssetBundleMgr::Instance().ResolveLoadedAsset(std::string(path), *kind);
  });
  ModuleBase<LoadModule>::Init();
}

void LoadModule::UnInit() {
  ModuleBase<LoadModule>::UnInit();
  Clear(false);
}

void LoadModule::StartGame() { AssetBundleMgr::Instance().Start(); }

void LoadModule::Update(float) {
  LoadScheduler::Instance().Update();
  AssetBundleMgr::Instance().Update();
}

// --- assets ----------------------------------------------------------------------

void LoadModule::LoadAsset(const std::string& path, std::type_index type, CallbackDefine::LoadHandler onLoaded,
                           std::any param, bool async, LoadPriority priority, bool) {
  AssetBundleMgr::Instance().LoadAsset(path, type, std::move(onLoaded), std::move(param), async, priority);
}

engine::Object* LoadModule::LoadAsset(const std::string& path, std::type_index type) {
  LoadAsset(path, type, m_onImmediateAssetLoadCompleted, std::any(), false, LoadPriority::NORMAL, true);
  std::any result = std::move(m_tempAssetForImmediateLoad);
  m_tempAssetForImmediateLoad.reset();
  engine::Object* const* object = std::any_cast<engine::Object*>(&result);
  return object ? *object : nullptr;
}

void LoadModule::UnloadAsset(const std::string& path, bool immediate) {
  AssetBundleMgr::Instance().UnloadAsset(path, immediate);
}

// --- bundles and scenes --------------------------------------------------------------

void LoadModule::LoadBundle(const std::string& path, CallbackDefine::LoadHandler onLoaded, std::any param, bool async,
                            LoadPriority priority) {
  AssetBundleMgr::Instance().Load(AssetBundleHelper::ToRealPath(path), std::move(onLoaded), std::move(param), async,
                                  priority);
}

void LoadModule::UnloadBundle(const std::string& path, bool immediate) {
  AssetBundleMgr::Instance().Unload(AssetBundleHelper::ToRealPath(path), immediate);
}

void LoadModule::LoadScene(const std::string& name, CallbackDefine::LoadHandler onLoaded, std::any param, bool async,
                           bool additive) {
  AssetBundleMgr::Instance().LoadScene(name, std::move(onLoaded), std::move(param), async, additive);
}

void LoadModule::UnloadScene(const std::string& name, bool additive) {
  // The engine knows the scene by the lower-cased name the scene loader used.
  if (additive && engine::Engine::Current()) engine::SceneManager::UnloadScene(engine::ToLowerInvariant(name));
  AssetBundleMgr::Instance().UnloadScene(name);
}

// --- streams and resources -------------------------------------------------------------

void LoadModule::LoadStream(const std::string& path, CallbackDefine::LoadHandler onLoaded, std::any param, bool async,
                            bool remote, bool isFullPath, bool inData, LoadPriority priority) {
  std::string file = path;
  if (remote || isFullPath) {
    async = async || remote;
  } else {
    file = AssetHelper::SearchFile(inData ? "data" : "", path, true);
  }
  LoadScheduler::Instance().Load(LoaderType::STREAM, file, std::any(remote), std::move(onLoaded), std::move(param),
                                 async, priority);
}

void LoadModule::LoadResource(const std::string& path, CallbackDefine::LoadHandler onLoaded, std::any param,
                              bool async, LoadPriority priority) {
  LoadScheduler::Instance().Load(LoaderType::RESOURCE, path, std::any(), std::move(onLoaded), std::move(param), async,
                                 priority);
}

CallbackDefine::LoadHandler LoadModule::Converter(ResourceType resourceType, CallbackDefine::LoadHandler onLoaded) {
  return [resourceType, onLoaded = std::move(onLoaded)](const std::any& result, const std::any&) {
    if (!onLoaded) return;
    onLoaded(Convert(result, resourceType), std::any());
  };
}

void LoadModule::LoadResourceFile(const std::string& strFullPath, ResourceType resourceType,
                                  CallbackDefine::LoadHandler onLoadedCallback, bool async) {
  if (!FileHelper::IsFileExist(strFullPath)) {
    if (onLoadedCallback) onLoadedCallback(std::any(), std::any());
    return;
  }
  LoadStream(strFullPath, Converter(resourceType, std::move(onLoadedCallback)), std::any(), async, false, true, true,
             LoadPriority::NORMAL);
}

bool LoadModule::IsCacheEntryPath(std::string_view strPath) {
  if (strPath.empty() || strPath.find('\0') != std::string_view::npos) return false;
  const char first = strPath.front();
  if (first == '/' || first == '\\') return false;
  if (strPath.size() > 1 && strPath[1] == ':') return false;  // a drive letter
  size_t start = 0;
  for (;;) {
    const size_t end = strPath.find_first_of("/\\", start);
    const std::string_view segment =
        strPath.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment == "..") return false;
    if (end == std::string_view::npos) return !segment.empty() && segment != ".";  // it names a file
    start = end + 1;
  }
}

void LoadModule::LoadFromCacheOrDownload(const std::string& strUrl, const std::string& strPath,
                                         ResourceType resourceType, CallbackDefine::LoadHandler onLoadedCallback,
                                         bool async, bool fromCache) {
  if (!IsCacheEntryPath(strPath)) {
    Debuger::LogErrorFormat("LoadFromCacheOrDownload: \"{0}\" does not name a file of the cache folder", strPath);
    if (onLoadedCallback) onLoadedCallback(std::any(), std::any());
    return;
  }
  const std::string cacheFile = engine::StringFormat("{0}/{1}", {PathHelper::CachePath(), strPath});
  if (FileHelper::IsFileExist(cacheFile)) {
    LoadStream(cacheFile, Converter(resourceType, std::move(onLoadedCallback)), std::any(), async, false, true, true,
               LoadPriority::NORMAL);
    return;
  }
  if (fromCache) {
    if (onLoadedCallback) onLoadedCallback(std::any(), std::any());
    return;
  }
  CallbackDefine::LoadHandler convert = Converter(resourceType, std::move(onLoadedCallback));
  auto saver = [cacheFile, convert = std::move(convert)](const std::any& result, const std::any& param) {
    if (const auto* bytes = std::any_cast<std::vector<uint8_t>>(&result)) FileHelper::SaveBytesToFile(*bytes, cacheFile);
    convert(result, param);
  };
  const std::string url = engine::StringFormat("{0}/{1}", {strUrl, strPath});
  LoadStream(url, std::move(saver), std::any(), true, true, false, true, LoadPriority::NORMAL);
}

// --- shaders and the table -------------------------------------------------------------

engine::Shader* LoadModule::GetShader(const std::string& name) { return AssetBundleMgr::Instance().GetShader(name); }

engine::ComputeShader* LoadModule::GetComputeShader(const std::string& path) {
  return AssetBundleMgr::Instance().GetComputeShader(path);
}

void LoadModule::WarmUpShaderVariants() { AssetBundleMgr::Instance().WarmUpShaderVariants(); }

bool LoadModule::HasAsset(const std::string& path) { return AssetBundleMgr::Instance().HasAsset(path); }

bool LoadModule::HasAssetBundle(const std::string& abName) { return AssetBundleMgr::Instance().Contains(abName); }

std::vector<std::string> LoadModule::GetDependencies(const std::string& name) {
  return AssetBundleMgr::Instance().GetDependencies(name);
}

bool LoadModule::FindAssetBundleNameFromAssetPath(const std::string& assetPath, std::string& abName) {
  return AssetBundleMgr::Instance().FindAssetBundleNameFromAssetPath(assetPath, abName);
}

void LoadModule::Cancel() {
  LoadScheduler::Instance().Cancel();
  AssetBundleMgr::Instance().Cancel();
}

void LoadModule::Clear(bool force) {
  LoadScheduler::Instance().Clear();
  AssetBundleMgr::Instance().Clear(force);
  if (force) {
    engine::ResourceAssets::UnloadUnusedAssets();
    engine::ResourceAssets::GarbageCollect();
  }
}

void LoadModule::DumpRequestLog() { AssetBundleMgr::Instance().DumpRequestLogs(""); }

}  // namespace Lumora::GameFramework
