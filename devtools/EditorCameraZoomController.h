// An editor-side camera zoom component; here it only carries its setting.
#pragma once

#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class EditorCameraZoomController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "EditorCameraZoomController"; }
  float zoomSpeed = 500.0f;
};

}  // namespace Lumora::GameFramework
