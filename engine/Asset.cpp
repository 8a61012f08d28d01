#include "engine/Asset.h"

#include <unordered_map>

#include "engine/ObjectTree.h"

namespace engine {
namespace {
std::unordered_map<const Asset*, std::unique_ptr<Asset>>& Live() {
  static std::unordered_map<const Asset*, std::unique_ptr<Asset>> live;
  return live;
}
}  // namespace

void Asset::Adopt(std::unique_ptr<Asset> asset) {
  const Asset* key = asset.get();
  Live().emplace(key, std::move(asset));
}

void Asset::DestroyNow() {
  auto it = Live().find(this);
  if (it == Live().end()) return;
  std::unique_ptr<Asset> owned = std::move(it->second);
  Live().erase(it);
  // owned frees this asset here
}

size_t Asset::LiveCount() { return Live().size(); }

void Asset::DestroyAll() {
  auto live = std::move(Live());
  Live().clear();
  live.clear();
}

GameObject* Template::Instantiate(Transform* parent, bool worldPositionStays) const {
  return InstantiateTree(m_data, parent, worldPositionStays);
}

}  // namespace engine
