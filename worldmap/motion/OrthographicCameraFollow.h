// Keeps its own camera's orthographic size equal to another camera's (the
// cloud shadows' camera follows the map camera's zoom).
#pragma once

#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"

namespace Lumora::GameFramework {

class OrthographicCameraFollow : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "OrthographicCameraFollow"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::Camera> TargetCamera;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::Camera> m_camera;
};

}  // namespace Lumora::GameFramework
