// The border lines of a war-zone map, stretched with the zoom.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

class WarZoneMapMask : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "WarZoneMapMask"; }
  void Transfer(engine::Serializer& s) override;
  // Every line: the first line's x and y scale, z = size × 0.2.
  void UpdateZoom(float size);

  std::vector<engine::Ref<engine::Transform>> Lines;

 private:
  engine::Vector3 m_scale;
};

}  // namespace Lumora::GameFramework
