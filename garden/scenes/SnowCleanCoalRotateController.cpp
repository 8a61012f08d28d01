/*
 * Copies the camera's rotation plus an offset onto the object in each Update, looking up the main
 * camera only while no transform is held.
 */
#include "garden/scenes/SnowCleanCoalRotateController.h"

#include "engine/Serializer.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"

namespace Lumora::GameFramework {

void SnowCleanCoalRotateController::Transfer(engine::Serializer& s) {
  s.Field("m_CameraTransform", m_CameraTransform);
  s.Field("m_Offset", m_Offset);
}

void SnowCleanCoalRotateController::Update() {
  if (!m_CameraTransform.Get()) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
      gameObject()->SetActive(false);
      return;
    }
    m_CameraTransform = camera->transform();
  }
  // Euler angles add per axis: 30 with an offset of 90 gives 120.
  transform()->SetEulerAngles(m_CameraTransform->EulerAngles() + m_Offset);
}

}  // namespace Lumora::GameFramework
