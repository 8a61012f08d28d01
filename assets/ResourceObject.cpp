/*
 * Keeps a caller's wishes for one instance while ResourceModule fetches it. Load passes the handle
 * itself as the request parameter, and the shared handler leads the answer back to OnLoaded. The
 * setters store their value and also apply it if an instance is held, so it makes no difference
 * whether they are called before or after arrival.
 */
#include "assets/ResourceObject.h"

#include <any>

#include "assets/ResourceModule.h"
#include "core/RegisteredModule.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

namespace {

// One handler for every handle: the request's parameter names the handle.
const ResourceModule::LoadHandler& SharedHandler() {
  static const ResourceModule::LoadHandler handler = [](engine::GameObject* go, const std::any& param) {
    // The parameter is a plain pointer that cannot tell whether the handle still exists, which is
    // why the destructor cancels a pending request. Load is a ResourceObject method, so the stored
    // type matches for derived handles too.
    if (auto* const* handle = std::any_cast<ResourceObject*>(&param); handle && *handle) (*handle)->OnLoaded(go);
  };
  return handler;
}

}  // namespace

ResourceObject::~ResourceObject() {
  // A callback must not reach a handle that is gone.
  if (m_key != 0) {
    if (auto* module = FindRegisteredModule<ResourceModule>()) module->Cancel(m_key);
  }
}

void ResourceObject::Load(const std::string& path, engine::Transform* parent, LoadedHandle onLoaded, bool async,
                          LoadPriority priority) {
  // Stored first, since OnLoaded can run and use the callback before module->Load returns.
  m_path = path;
  m_onLoaded = std::move(onLoaded);
  ResourceModule* module = ResourceModule::Instance();
  if (!module) return;
  m_key = module->Load(path, parent, SharedHandler(), std::any(this), async, priority, true);
}

void ResourceObject::OnLoaded(engine::GameObject* go) {
  m_item = go;
  m_key = 0;
  if (go) {
    // A reused instance still has the transform and active flag of its last user, so all three
    // stored values are applied, defaults included.
    go->transform()->SetLocalPosition(m_position);
    go->transform()->SetLocalScale(m_scale);
    go->SetActive(m_active);
  }
  if (m_onLoaded) {
    // The member is emptied before the call, so a callback that loads again can store a new one
    // without it being overwritten afterwards.
    LoadedHandle callback = std::move(m_onLoaded);
    m_onLoaded = nullptr;
    callback(this);
  }
}

void ResourceObject::Unload() {
  m_onLoaded = nullptr;
  ResourceModule::ReleaseOrCancel(m_item, m_key);
}

void ResourceObject::SetActive(bool active) {
  if (m_active == active) return;
  // Stored even without an instance: SetActive(false) during loading makes the instance inactive
  // on arrival.
  m_active = active;
  if (engine::GameObject* go = m_item.Get()) go->SetActive(active);
}

void ResourceObject::Dispose() { Unload(); }

void ResourceObject::SetLocalPosition(const engine::Vector3& pos) {
  m_position = pos;
  if (engine::GameObject* go = m_item.Get()) go->transform()->SetLocalPosition(pos);
}

void ResourceObject::SetLocalPosition(float x, float y, float z) { SetLocalPosition(engine::Vector3(x, y, z)); }

void ResourceObject::SetLocalScale(const engine::Vector3& scale) {
  m_scale = scale;
  if (engine::GameObject* go = m_item.Get()) go->transform()->SetLocalScale(scale);
}

}  // namespace Lumora::GameFramework
