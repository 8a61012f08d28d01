#include "fx/avatar/LodAvatarManager.h"

#include <cmath>

#include "engine/GameObject.h"
#include "fx/avatar/LodAvatar.h"

namespace Lumora::GameFramework {

LodAvatarManager* LodAvatarManager::Instance() { return s_instance.Get(); }

void LodAvatarManager::Awake() { s_instance = this; }

void LodAvatarManager::LateUpdate() {
  engine::Camera* camera = targetCamera.Get();
  if (!camera) return;
  const float size = camera->orthographicSize();
  if (std::fabs(m_lastSize - size) < 0.01f) return;
  m_lastSize = size;
  Set3D(size <= SwitchSize);
}

void LodAvatarManager::Set3D(bool use3D) {
  if (use3D == m_use3D) return;
  m_use3D = use3D;
  for (auto& [id, avatar] : m_items) {
    if (LodAvatar* a = avatar.Get()) a->SetShow3D(use3D);
  }
}

void LodAvatarManager::AddItem(LodAvatar* avatar) {
  if (!avatar) return;
  const int64_t key = avatar->gameObject()->InstanceId();
  if (m_items.count(key)) return;
  m_items.emplace(key, engine::Ref<LodAvatar>(avatar));
  avatar->SetShow3D(m_use3D);
}

void LodAvatarManager::RemoveItem(LodAvatar* avatar) {
  if (!avatar) return;
  m_items.erase(avatar->gameObject()->InstanceId());
}

}  // namespace Lumora::GameFramework
