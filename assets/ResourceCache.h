// ResourceCache: the cache entry of one template: the loaded template, its
// object name, and the pool of released instances waiting for reuse (first
// in, first out). Its count is the number of instances handed out; WaitCount
// the asynchronous requests waiting for it. When it is released by its cache
// the pooled instances are destroyed and the template's asset reference is
// given back. Main thread.
#pragma once

#include <deque>
#include <string>

#include "assets/CacheObject.h"
#include "engine/Object.h"

namespace engine {
class Template;
}  // namespace engine

namespace Lumora::GameFramework {

class ResourceRef;

class ResourceCache : public CacheObject {
 public:
  struct InstanceInfo {
    engine::Ref<ResourceRef> item;
    float releaseTime = 0.0f;  // real seconds since start-up when pooled
  };

  // "name: Reference:n, instance:n, WaitCount:n", or empty without a name.
  std::string ToString() const override;
  // Nobody waits and no instance is out.
  bool IsCanUnload() const override { return WaitCount == 0 && CacheObject::IsCanUnload(); }
  // Trims the pool: beyond ConfigData::InstanceCacheCount instances, those
  // pooled at least ConfigData::AssetCacheTime seconds ago go, oldest first.
  void Update() override;
  // Forgets the template, destroys the pooled instances (now when
  // immediate) and gives the template's asset reference back.
  void Unload(bool immediate) override;
  void Clear() override;

  using CacheObject::Init;
  // The loaded template.
  void Init(engine::Template* prefab);
  // Pools a released instance with the current real time.
  void PushInstance(ResourceRef* item);
  // The oldest pooled instance, or (when none is pooled, or the one taken
  // was destroyed meanwhile) a new instance named after the template with
  // its marker keyed by this entry; null when the template is gone.
  ResourceRef* PopInstance();
  // Destroys a pooled instance without it counting as a release.
  static void DestroyInstance(const InstanceInfo& info, bool immediate);

  engine::Template* Prefab() const { return m_prefab.Get(); }
  size_t PooledCount() const { return m_instances.size(); }

  int WaitCount = 0;

 private:
  std::string m_name;
  engine::Ref<engine::Template> m_prefab;
  bool m_hasComponent = false;
  std::deque<InstanceInfo> m_instances;
};

}  // namespace Lumora::GameFramework
