// ResourceObject: a handle on at most one template instance from
// ResourceModule that hides whether the instance has arrived. The owner sets
// the local position, the local scale and the active flag at any time; the
// handle applies the stored values when the instance arrives. Map items
// derive from it and call the base steps from their overrides.
//
// The handle is the request's parameter: unload it (or destroy it, which
// cancels a pending request) before it goes. Main thread.
#pragma once

#include <functional>
#include <string>

#include "assets/LoadPriority.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Lumora::GameFramework {

class ResourceObject {
 public:
  // Called once when the instance is there, or the request failed.
  using LoadedHandle = std::function<void(ResourceObject* item)>;

  ResourceObject() = default;
  ResourceObject(const ResourceObject&) = delete;
  ResourceObject& operator=(const ResourceObject&) = delete;
  virtual ~ResourceObject();

  // Requests the template; what the handle holds already is not released
  // (owners unload first). A synchronous request for a cached template has
  // run OnLoaded before this returns.
  virtual void Load(const std::string& path, engine::Transform* parent, LoadedHandle onLoaded, bool async = true,
                    LoadPriority priority = LoadPriority::NORMAL);
  // Drops the callback; returns the instance to its pool, or cancels the request.
  virtual void Unload();
  // The instance (null when the request failed) arrived.
  virtual void OnLoaded(engine::GameObject* go);
  // Stored, and applied to the instance when one is held; nothing when unchanged.
  virtual void SetActive(bool active);

  // Unload; the handle can load again afterwards.
  void Dispose();
  void SetLocalPosition(const engine::Vector3& pos);
  void SetLocalPosition(float x, float y, float z);
  void SetLocalScale(const engine::Vector3& scale);
  bool IsActive() const { return m_active; }

  const std::string& Path() const { return m_path; }
  engine::GameObject* Item() const { return m_item.Get(); }
  int Key() const { return m_key; }

 protected:
  std::string m_path;
  engine::Ref<engine::GameObject> m_item;
  LoadedHandle m_onLoaded;
  int m_key = 0;  // the pending request, 0 when none
  engine::Vector3 m_position = engine::Vector3::Zero();
  engine::Vector3 m_scale = engine::Vector3::One();
  bool m_active = true;
};

}  // namespace Lumora::GameFramework
