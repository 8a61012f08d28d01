// CameraMatrix: asks its camera for a depth texture and publishes, every
// late frame, the inverse of the camera's view-projection as the global
// shader matrix "_MainCameraMatrix_I_VP" (the projection as the engine
// reports it, not adjusted for the graphics API).
#pragma once

#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"

class CameraMatrix : public engine::Behaviour {
 public:
  static constexpr const char* kMatrixName = "_MainCameraMatrix_I_VP";

  std::string TypeName() const override { return "CameraMatrix"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::Camera> m_camera;

 protected:
  void OnEnable() override;
  void LateUpdate() override;
};
