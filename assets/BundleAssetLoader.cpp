/*
 * Turns an asset path and a BundleAssetParam into one read from an open bundle. Load finds the
 * cache entry by name and then either reads at once or starts a request whose completion handler
 * delivers the object. Both ways end in OnLoadCompleted, with an empty result when the entry, its
 * bundle or the object is absent.
 */
#include "assets/BundleAssetLoader.h"

#include <filesystem>

#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleMgr.h"
#include "engine/AsyncOperation.h"
#include "engine/BundleAssets.h"
#include "engine/Utf.h"

namespace Lumora::GameFramework {
namespace {

// A null object becomes an empty any rather than an any holding a null pointer, so has_value()
// alone tells success from failure.
std::any AsResult(engine::Object* object) { return object ? std::any(object) : std::any(); }

}  // namespace

AssetBundleCache* BundleAssetParam::Cache() const {
  return AssetBundleMgr::Exists() ? AssetBundleMgr::Instance().FindCache(cache) : nullptr;
}

BundleAssetLoader::~BundleAssetLoader() = default;

BundleAssetParam* BundleAssetLoader::AssetParam() const {
  const auto* param = std::any_cast<std::shared_ptr<BundleAssetParam>>(&Param());
  return param ? param->get() : nullptr;
}

std::string BundleAssetLoader::AssetName(const std::string& path) {
  return engine::ToLowerInvariant(std::filesystem::path(path).stem().string());
}

void BundleAssetLoader::Init(std::string path, std::any param) {
  if (!param.has_value()) {
    // Reuses the same shared record, with its cache name, type and request count as they were; a
    // caller that wants fresh values must pass its own.
    param = Param().has_value() && AssetParam() ? Param() : std::any(std::make_shared<BundleAssetParam>());
  }
  Loader::Init(std::move(path), std::move(param));
}

void BundleAssetLoader::Load(bool async) {
  const bool inFlight = static_cast<bool>(m_request);
  Loader::Load(async);
  if (inFlight) {
    if (async) return;
    // A synchronous call joins the asynchronous read instead of starting a second one. The request
    // leaves m_request before OnLoadCompleted runs, so the loader no longer counts as in flight by
    // then.
    OnLoadCompleted(AsResult(m_request.Release()->asset()));  // forces the engine to finish
    return;
  }
  BundleAssetParam* param = AssetParam();
  AssetBundleCache* cache = param ? param->Cache() : nullptr;
  if (!cache || !cache->Bundle) {
    OnLoadCompleted({});
    return;
  }
  const std::string name = AssetName(Path());
  if (!async) {
    OnLoadCompleted(AsResult(engine::BundleAssets::LoadAsset(cache->Bundle, name, param->type)));
    return;
  }
  m_request = engine::AssetBundleRequest::LoadAssetAsync(cache->Bundle, name, param->type);
  m_request->completed = [this](engine::AsyncOperation&) { OnLoadCompleted(AsResult(m_request.Release()->asset())); };
}

void BundleAssetLoader::CancelLoad() {
  if (!m_request) return;
  // The object stays with its bundle, which destroys it when it is unloaded.
  m_request.Release()->asset();
}

void BundleAssetLoader::Reset() {
  m_request.Reset();
  Loader::Reset();
}

}  // namespace Lumora::GameFramework
