// Keeps its object on another one while the scripts ask it to: in local mode
// at the target's local position plus an offset, otherwise at the target's
// world position. Following stops when the target is destroyed.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class MapCameraFollow : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MapCameraFollow"; }
  void Transfer(engine::Serializer& s) override;

  // Applies the offset in local coordinates at once, whatever the mode.
  void StartFollow(engine::Transform* follow, float offsetX, float offsetZ);
  void StopFollow();
  // The per-frame step.
  void Follow();

  engine::Ref<engine::Transform> m_Follow;
  bool m_IsFollow = false;
  bool m_IsLocal = true;

 protected:
  void Update() override { Follow(); }

 private:
  engine::Vector3 m_offset;
};

}  // namespace Lumora::GameFramework
