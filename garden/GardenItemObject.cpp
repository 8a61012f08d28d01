#include "garden/GardenItemObject.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void GardenItemObject::SetItemScale(float sx, float sy, float sz) {
  m_initScale = engine::Vector3(sx, sy, sz);
  if (engine::GameObject* go = m_item.Get()) {
    go->transform()->SetLocalScale(
        engine::Vector3(sx * m_originScale.x, sy * m_originScale.y, sz * m_originScale.z));
  }
}

void GardenItemObject::OnLoaded(engine::GameObject* go) {
  if (!go) {
    m_key = 0;  // the request is over; the handle stays without instance
    return;
  }
  m_originScale = go->transform()->LocalScale();
  // The base applies the stored scale: the instance's own until the factors follow.
  m_scale = m_originScale;
  ResourceObject::OnLoaded(go);
  SetItemScale(m_initScale.x, m_initScale.y, m_initScale.z);
}

void GardenItemObject::Unload() {
  if (engine::GameObject* go = m_item.Get()) go->transform()->SetLocalScale(m_originScale);
  ResourceObject::Unload();
}

}  // namespace Lumora::GameFramework
