#include "worldmap/motion/OrthographicCameraFollow.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

void OrthographicCameraFollow::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("TargetCamera", TargetCamera);
}

void OrthographicCameraFollow::Start() { m_camera = gameObject()->GetComponent<engine::Camera>(); }

void OrthographicCameraFollow::LateUpdate() {
  engine::Camera* own = m_camera.Get();
  const engine::Camera* target = TargetCamera.Get();
  if (!own || !target) return;
  if (std::fabs(own->orthographicSize() - target->orthographicSize()) > 0.01f) {
    own->SetOrthographicSize(target->orthographicSize());
  }
}

}  // namespace Lumora::GameFramework
