// LodAvatarManager: shows the models of every registered level-of-detail
// avatar while the camera's orthographic size is at or below SwitchSize, and
// their sprites beyond it; changes under 0.01 since the last switch are
// ignored.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"

namespace Lumora::GameFramework {

class LodAvatar;

class LodAvatarManager : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "LodAvatarManager"; }

  // The last manager created; null once it is destroyed.
  static LodAvatarManager* Instance();

  void AddItem(LodAvatar* avatar);
  void RemoveItem(LodAvatar* avatar);
  void Set3D(bool use3D);
  bool use3D() const { return m_use3D; }
  size_t itemCount() const { return m_items.size(); }

  engine::Ref<engine::Camera> targetCamera;
  float SwitchSize = 0.0f;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  static inline engine::Ref<LodAvatarManager> s_instance;
  float m_lastSize = 0.0f;
  bool m_use3D = true;
  std::map<int64_t, engine::Ref<LodAvatar>> m_items;
};

}  // namespace Lumora::GameFramework
