#include "assets/AssetBundleCache.h"

#include "assets/AssetBundleMgr.h"
#include "engine/AssetBundle.h"
#include "engine/BundleAssets.h"

namespace Lumora::GameFramework {

void AssetBundleCache::Unload(bool) {
  IsLoaded = false;
  Depends.clear();
  m_assets.clear();
  std::shared_ptr<engine::AssetBundle> bundle = std::move(Bundle);
  Bundle.reset();
  engine::BundleAssets::Unload(bundle, true);
}

void AssetBundleCache::Clear() {
  CacheObject::Clear();
  Bundle.reset();
  IsLoaded = false;
  Depends.clear();
  m_assets.clear();
}

void AssetBundleCache::SetBundle(std::shared_ptr<engine::AssetBundle> bundle) {
  Bundle = std::move(bundle);
  IsLoaded = true;
}

void AssetBundleCache::IncrementWithDepend() {
  Increment();
  if (!AssetBundleMgr::Exists()) return;
  AssetBundleMgr& mgr = AssetBundleMgr::Instance();
  for (const std::string& name : Depends) {
    if (AssetBundleCache* depend = mgr.FindCache(name)) depend->Increment();
  }
}

void AssetBundleCache::DecrementWithDepend(bool immediate) {
  if (AssetBundleMgr::Exists()) {
    AssetBundleMgr& mgr = AssetBundleMgr::Instance();
    for (const std::string& name : Depends) {  // a count at 0 only joins the free list
      if (AssetBundleCache* depend = mgr.FindCache(name)) depend->Decrement(false);
    }
  }
  Decrement(immediate);
}

void AssetBundleCache::AddAsset(const std::string& path, engine::Object* object) {
  auto& slot = m_assets[path];
  if (!slot.Get()) slot = engine::Ref<engine::Object>(object);
}

engine::Object* AssetBundleCache::FindAsset(const std::string& path) const {
  auto it = m_assets.find(path);
  return it == m_assets.end() ? nullptr : it->second.Get();
}

}  // namespace Lumora::GameFramework
