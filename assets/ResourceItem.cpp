/*
 * Wraps one template request in a reusable scene object. Create takes an item from the static pool
 * or makes one, places it under the parent and calls Load, which asks ResourceModule for an
 * instance below the item's own transform. The answer comes back through the shared handler to
 * OnLoaded, and Dispose returns the instance and puts the item back in the pool.
 */
#include "assets/ResourceItem.h"

#include <any>
#include <filesystem>

#include "assets/ResourceModule.h"
#include "core/RegisteredModule.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

namespace {

// One handler for every item: the request's parameter names the item.
const ResourceModule::LoadHandler& SharedHandler() {
  static const ResourceModule::LoadHandler handler = [](engine::GameObject* go, const std::any& param) {
    // The cast matches only the exact type that Load stores, a Ref to ResourceItem. Get() gives
    // null for a destroyed item, and the answer is then dropped.
    const auto* item = std::any_cast<engine::Ref<ResourceItem>>(&param);
    if (ResourceItem* target = item ? item->Get() : nullptr) target->OnLoaded(go);
  };
  return handler;
}

}  // namespace

ResourceItem* ResourceItem::Create(const std::string& name, const std::string& path, engine::Transform* parent,
                                   LoadedHandle onLoaded, bool async, LoadPriority priority) {
  ResourceItem* item = nullptr;
  while (!item && !ms_pools.empty()) {
    item = ms_pools.front().Get();  // items destroyed while pooled are skipped
    ms_pools.pop_front();
  }
  if (!item) item = engine::GameObject::Create("ResourceItem")->AddComponent<ResourceItem>();
  // Without a name, "ui/Panel.prefab" gives an object called "Panel".
  item->gameObject()->SetName(name.empty() ? std::filesystem::path(path).stem().string() : name);
  ResourceModule::HandOut(item->transform(), parent, true);
  item->Load(path, std::move(onLoaded), async, priority);
  return item;
}

void ResourceItem::Load(const std::string& path, LoadedHandle onLoaded, bool async, LoadPriority priority) {
  // Path and callback are stored before the request, because a synchronous one for a cached
  // template runs OnLoaded inside module->Load.
  m_path = path;
  m_onLoaded = std::move(onLoaded);
  ResourceModule* module = ResourceModule::Instance();
  if (!module) return;
  m_key = module->Load(path, transform(), SharedHandler(), std::any(engine::Ref<ResourceItem>(this)), async, priority,
                       true);
}

void ResourceItem::OnLoaded(engine::GameObject* go) {
  m_key = 0;
  m_item = go;
  if (m_onLoaded) {
    // Moved out before the call, so the callback may call Load or Dispose on this item without
    // destroying the function that is running.
    LoadedHandle callback = std::move(m_onLoaded);
    m_onLoaded = nullptr;
    callback(this);
  }
}

void ResourceItem::Dispose() {
  m_onLoaded = nullptr;
  // The instance leaves first: it is a child of this item and goes to the cache root on its own,
  // so the next user of the item does not inherit it.
  ResourceModule::ReleaseOrCancel(m_item, m_key);
  ms_pools.push_back(engine::Ref<ResourceItem>(this));
  transform()->SetParent(ResourceModule::RootCache(), false);
}

void ResourceItem::SetActive(bool active) { gameObject()->SetActive(active); }

bool ResourceItem::IsVisible() const { return gameObject()->activeSelf(); }

void ResourceItem::OnDestroy() {
  // A request still waiting must not reach an item that is gone.
  if (m_key == 0) return;
  if (auto* module = FindRegisteredModule<ResourceModule>()) module->Cancel(m_key);
  m_key = 0;
}

}  // namespace Lumora::GameFramework
