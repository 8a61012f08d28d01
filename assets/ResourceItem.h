// ResourceItem: the component form of an instance handle: a pooled scene
// object that becomes the parent of its template instance. Disposed items
// wait under the scene's cache root for the next Create. Main thread.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "assets/LoadPriority.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Lumora::GameFramework {

class ResourceItem : public engine::Behaviour {
 public:
  // Called once when the instance is there, or the request failed.
  using LoadedHandle = std::function<void(ResourceItem* item)>;

  ResourceItem() = default;
  std::string TypeName() const override { return "ResourceItem"; }

  // A pooled item (or a new object with one) named `name`, or after the
  // path's file name without its extension, re-parented under parent (its
  // world position kept), loading the template.
  static ResourceItem* Create(const std::string& name, const std::string& path, engine::Transform* parent,
                              LoadedHandle onLoaded, bool async = true, LoadPriority priority = LoadPriority::NORMAL);
  // Requests the template as a child of this item.
  void Load(const std::string& path, LoadedHandle onLoaded, bool async = true,
            LoadPriority priority = LoadPriority::NORMAL);
  // Returns the instance or cancels the request, and pools the item under the cache root.
  void Dispose();
  // The item's own object.
  void SetActive(bool active);
  bool IsVisible() const;
  bool IsLoaded() const { return m_item.Get() != nullptr; }

  const std::string& Path() const { return m_path; }
  engine::GameObject* Item() const { return m_item.Get(); }
  int Key() const { return m_key; }

  // Disposed items waiting for reuse (tests).
  static size_t PoolCount() { return ms_pools.size(); }

  // The instance (null when the request failed) arrived.
  virtual void OnLoaded(engine::GameObject* go);

 protected:
  void OnDestroy() override;

 private:
  LoadedHandle m_onLoaded;
  int m_key = 0;
  std::string m_path;
  engine::Ref<engine::GameObject> m_item;
  static inline std::deque<engine::Ref<ResourceItem>> ms_pools;
};

}  // namespace Lumora::GameFramework
