// An editor aid: an area outline (points and angles) that an editor tool
// draws; no behaviour of its own.
#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class AreaVisual : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "AreaVisual"; }

  engine::Color LineColor{0.0f, 1.0f, 0.0f, 1.0f};
  engine::Color AreaColor{0.0f, 1.0f, 0.0f, 1.0f};
  bool IsFix = false;
  std::vector<engine::Vector3> _positions;
  std::vector<engine::Vector3> _angles;
};

}  // namespace Lumora::GameFramework
