#include "engine/ResourceAssets.h"

#include <map>
#include <string>

#include "engine/Asset.h"
#include "engine/BundleAssets.h"
#include "engine/Resources.h"

namespace engine {
namespace {

std::map<std::string, Ref<Object>, std::less<>>& Loaded() {
  static std::map<std::string, Ref<Object>, std::less<>> loaded;
  return loaded;
}

int& Collections() {
  static int count = 0;
  return count;
}

}  // namespace

Object* ResourceAssets::Load(std::string_view name) {
  auto& loaded = Loaded();
  if (auto it = loaded.find(name); it != loaded.end()) {
    if (Object* o = it->second.Get()) return o;
  }
  std::optional<std::string> text = Resources::LoadText(name);
  if (!text) return nullptr;
  Object* asset = Asset::Create<TextAsset>(std::string(name), std::move(*text));
  loaded[std::string(name)] = Ref<Object>(asset);
  return asset;
}

int ResourceAssets::UnloadUnusedAssets() {
  auto loaded = std::move(Loaded());
  Loaded().clear();
  int n = 0;
  for (auto& [name, ref] : loaded) {
    if (Object* o = ref.Get()) {
      Object::DestroyImmediate(o);
      ++n;
    }
  }
  return n;
}

void ResourceAssets::GarbageCollect() {
  std::erase_if(Loaded(), [](const auto& e) { return !e.second.Get(); });
  BundleAssets::Prune();
  ++Collections();
}

int ResourceAssets::GarbageCollectCount() { return Collections(); }

}  // namespace engine
