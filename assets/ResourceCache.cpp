/*
 * Hands out instances of one loaded template and takes released ones back. Init stores the
 * template and notes whether it carries the marker. PopInstance prefers a pooled instance to a new
 * one, PushInstance appends with a time stamp, and Update trims from the front. Name() is the
 * cache key, while m_name is the object name given to new instances. The caller keeps the count of
 * instances out.
 */
#include "assets/ResourceCache.h"

#include "assets/LoadModule.h"
#include "assets/ResourceRef.h"
#include "core/RegisteredModule.h"
#include "core/ConfigData.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/StringFormat.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

namespace {

// Whether the template's root already carries the marker.
bool CarriesMarker(const engine::Json& tree) {
  auto components = tree.find("components");
  if (components == tree.end() || !components->is_array()) return false;
  for (const auto& c : *components) {
    if (c.is_object() && c.value("type", std::string()) == "ResourceRef") return true;
  }
  return false;
}

}  // namespace

std::string ResourceCache::ToString() const {
  if (Name().empty()) return {};
  return engine::StringFormat("{0}: Reference:{1}, instance:{2}, WaitCount:{3}",
                              {Name(), m_reference, static_cast<int>(m_instances.size()), WaitCount});
}

void ResourceCache::Init(engine::Template* prefab) {
  m_prefab = prefab;
  m_name = prefab ? prefab->data().value("name", prefab->Name()) : std::string();
  // Checked once here, so PopInstance can skip the component lookup for templates without a
  // marker.
  m_hasComponent = prefab && CarriesMarker(prefab->data());
}

void ResourceCache::PushInstance(ResourceRef* item) {
  // Appending keeps the deque ordered by release time, which Update relies on.
  m_instances.push_back({item, engine::Time::RealtimeSinceStartup()});
}

ResourceRef* ResourceCache::PopInstance() {
  if (!m_instances.empty()) {
    // Copied, because pop_front destroys the element that front() refers to.
    const InstanceInfo info = m_instances.front();
    m_instances.pop_front();
    ResourceRef* item = info.item.Get();
    // One taken from the pool only; a destroyed one is replaced by a new instance.
    if (item && item->gameObject() && !item->gameObject()->IsDestroying()) return item;
  }
  engine::Template* prefab = m_prefab.Get();
  if (!prefab) return nullptr;
  engine::GameObject* go = prefab->Instantiate(nullptr, false);
  if (!go) return nullptr;
  go->SetName(m_name);
  ResourceRef* item = m_hasComponent ? go->GetComponent<ResourceRef>() : nullptr;
  if (!item) item = go->AddComponent<ResourceRef>();
  // ResourceModule finds this entry again by the key when the instance is released, so it has to
  // be Name(), not m_name.
  item->Key = Name();
  return item;
}

void ResourceCache::DestroyInstance(const InstanceInfo& info, bool immediate) {
  ResourceRef* item = info.item.Get();
  if (!item || !item->gameObject()) return;
  // Set before the destroy call: a pooled instance gave its reference back when it was released
  // and must not do so twice.
  item->DontReleaseInDestroy = true;
  if (immediate) {
    engine::Object::DestroyImmediate(item->gameObject());
  } else {
    engine::Object::Destroy(item->gameObject());
  }
}

void ResourceCache::Update() {
  const ConfigData& config = ConfigData::Instance();
  const float now = engine::Time::RealtimeSinceStartup();
  // The front is the oldest, so the loop can stop at the first one that is too young. With a limit
  // of 5 and 7 pooled, at most the two oldest go.
  while (static_cast<int>(m_instances.size()) > config.InstanceCacheCount &&
         now - m_instances.front().releaseTime >= static_cast<float>(config.AssetCacheTime)) {
    const InstanceInfo info = m_instances.front();
    m_instances.pop_front();
    DestroyInstance(info, false);
  }
}

void ResourceCache::Unload(bool immediate) {
  m_name.clear();
  m_prefab.Reset();
  m_hasComponent = false;
  WaitCount = 0;
  std::deque<InstanceInfo> pooled = std::move(m_instances);
  m_instances.clear();
  for (const InstanceInfo& info : pooled) DestroyInstance(info, immediate);
  // Uses the cache key, not the m_name cleared above.
  if (auto* loads = FindRegisteredModule<LoadModule>()) loads->UnloadAsset(Name(), false);
}

void ResourceCache::Clear() {
  CacheObject::Clear();
  m_name.clear();
  m_prefab.Reset();
  m_hasComponent = false;
  // The pooled instances are only forgotten here; destroying them is Unload's part.
  m_instances.clear();
  WaitCount = 0;
}

}  // namespace Lumora::GameFramework
