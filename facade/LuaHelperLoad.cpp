// The facade's loading of streams, resources, scenes, bundles and assets,
// the empty scene, template instancing and the asset and sprite queries.
#include <memory>

#include "assets/AssetModule.h"
#include "assets/AtlasModule.h"
#include "assets/LoadModule.h"
#include "assets/ResourceModule.h"
#include "boot/GameMain.h"
#include "engine/Scene.h"
#include "facade/LuaHelper.h"

namespace Lumora::GameFramework {

using helper_detail::Require;

namespace {

LoadModule& Loads() { return Require(LoadModule::Instance(), "LoadModule"); }
ResourceModule& Resources() { return Require(ResourceModule::Instance(), "ResourceModule"); }
AtlasModule& Atlases() { return Require(AtlasModule::Instance(), "AtlasModule"); }

// Loads "Empty" in place of the loaded scenes, waits for it, then hands the
// handler true and no param. The flag is shared with the load's callback,
// which may outlive a routine stopped with its host.
engine::Routine LoadEmptySceneAsync(CallbackDefine::LoadHandler onLoaded) {
  auto loaded = std::make_shared<bool>(false);
  engine::SceneManager::LoadScene(LuaHelper::kEmptySceneName, engine::LoadSceneMode::Single,
                                  [loaded](engine::Scene&) { *loaded = true; });
  while (!*loaded) co_yield nullptr;
  if (onLoaded) onLoaded(std::any(true), std::any());
}

}  // namespace

void LuaHelper::LoadStream(const Path& path, CallbackDefine::LoadHandler onLoaded, bool async, bool remote,
                           bool isFullPath, bool inData) {
  Loads().LoadStream(path.str(), std::move(onLoaded), {}, async, remote, isFullPath, inData, LoadPriority::NORMAL);
}

void LuaHelper::LoadResource(const Path& path, CallbackDefine::LoadHandler onLoaded, bool async) {
  Loads().LoadResource(path.str(), std::move(onLoaded), {}, async, LoadPriority::NORMAL);
}

void LuaHelper::LoadScene(const std::string& name, CallbackDefine::LoadHandler onLoaded, bool async, bool additive) {
  Loads().LoadScene(name, std::move(onLoaded), {}, async, additive);
}

void LuaHelper::LoadEmptyScene(CallbackDefine::LoadHandler onLoaded) {
  GameMain& main = Require(GameMain::Instance(), "GameMain");
  // Content may bring its own "Empty"; without one the scene is simply empty.
  if (!engine::SceneManager::HasScene(kEmptySceneName)) {
    engine::SceneManager::RegisterScene(kEmptySceneName, [](engine::Scene&) {});
  }
  main.StartCoroutine(LoadEmptySceneAsync(std::move(onLoaded)));
}

void LuaHelper::UnloadScene(const std::string& name, bool additive) { Loads().UnloadScene(name, additive); }

void LuaHelper::LoadBundle(const Path& path, CallbackDefine::LoadHandler onLoaded, bool async, bool) {
  Loads().LoadBundle(path.str(), std::move(onLoaded), {}, async, LoadPriority::NORMAL);
}

void LuaHelper::UnloadBundle(const Path& path, bool immediate) { Loads().UnloadBundle(path.str(), immediate); }

void LuaHelper::LoadAsset(const Path& path, RuntimeType type, CallbackDefine::LoadHandler onLoaded, bool async, bool) {
  Loads().LoadAsset(path.str(), type.type, std::move(onLoaded), {}, async, LoadPriority::NORMAL, true);
}

engine::Object* LuaHelper::LoadAssetImmediate(const Path& path, RuntimeType type) {
  return Loads().LoadAsset(path.str(), type.type);
}

void LuaHelper::UnloadAsset(const Path& path) { Loads().UnloadAsset(path.str(), false); }

void LuaHelper::LoadFromCacheOrDownload(const Url& strUrl, const Path& strPath, int resourceType,
                                        CallbackDefine::LoadHandler onLoadedCallback, bool async, bool fromCache) {
  Loads().LoadFromCacheOrDownload(strUrl.str(), strPath.str(), static_cast<ResourceType>(resourceType),
                                  std::move(onLoadedCallback), async, fromCache);
}

void LuaHelper::LoadResourceFile(const Path& strFullPath, int resourceType,
                                 CallbackDefine::LoadHandler onLoadedCallback, bool async) {
  Loads().LoadResourceFile(strFullPath.str(), static_cast<ResourceType>(resourceType), std::move(onLoadedCallback),
                           async);
}

void LuaHelper::BeginForegroundLoad() { Loads().BeginForegroundLoad(); }

void LuaHelper::StartForegroundLoad() { Loads().StartForegroundLoad(); }

void LuaHelper::WarmUpShaderVariants() { Loads().WarmUpShaderVariants(); }

void LuaHelper::CancelLoad() {
  Loads().Cancel();
  Resources().Cancel();
}

void LuaHelper::ClearLoad() {
  Resources().Clear(false);
  Loads().Clear(false);
}

bool LuaHelper::HasAsset(const Path& path) { return Loads().HasAsset(path.str()); }

bool LuaHelper::HasSprite(const std::string& spriteName) { return Atlases().HasSprite(spriteName); }

bool LuaHelper::IsSpriteInAtlas(const std::string& spriteName) { return Atlases().HasSprite(spriteName); }

void LuaHelper::DumpAssetRequestLogs() {
  Loads().DumpRequestLog();
  Require(AssetModule::Instance(), "AssetModule").DumpRequestLogs();
}

int LuaHelper::LoadGameObject(const Path& path, engine::Transform* parent, ResourceModule::LoadHandler onLoaded,
                              bool async) {
  return Resources().Load(path.str(), parent, std::move(onLoaded), {}, async, LoadPriority::NORMAL, true);
}

engine::GameObject* LuaHelper::LoadGameObjectImmediate(const Path& path, engine::Transform* parent) {
  return Resources().Load(path.str(), parent);
}

void LuaHelper::ReleaseGameObject(engine::GameObject* go) { Resources().Release(go, false); }

void LuaHelper::CancelGameObject(int id) { Resources().Cancel(id); }

}  // namespace Lumora::GameFramework
