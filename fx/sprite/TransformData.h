// TransformData: a pose for a transform; each value applies only with its flag.
#pragma once

#include "engine/Vector.h"

namespace Lumora::GameFramework {

struct TransformData {
  bool _localPos = false;
  engine::Vector3 localPos;
  bool _pos = false;
  engine::Vector3 pos;
  bool _localAngle = false;
  engine::Vector3 localAngle;  // Euler degrees
  bool _angle = false;
  engine::Vector3 angle;  // Euler degrees
  bool _scale = false;
  engine::Vector3 scale{1.0f, 1.0f, 1.0f};
};

}  // namespace Lumora::GameFramework
