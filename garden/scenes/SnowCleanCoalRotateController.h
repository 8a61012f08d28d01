// SnowCleanCoalRotateController: a coal piece of the snow-clearing game kept
// turned with the camera. Main thread.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

// Keeps a coal piece turned with the camera (the main camera unless one is
// set); without a main camera it deactivates its own object.
class SnowCleanCoalRotateController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SnowCleanCoalRotateController"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::Transform> m_CameraTransform;
  engine::Vector3 m_Offset;

 protected:
  void Update() override;
};

}  // namespace Lumora::GameFramework
