// CitySurvivor: a survivor marker of the city scene. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

// A survivor marker; its move is an empty hook.
class CitySurvivor : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "CitySurvivor"; }
  void Move(const std::vector<engine::Vector3>& points, float speed);
};

}  // namespace Lumora::GameFramework
