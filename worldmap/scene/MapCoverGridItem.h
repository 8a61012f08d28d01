// A marker for the authoring tool that exports map data from a scene: it
// marks a cover grid. Nothing at run time reads it.
#pragma once

#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class MapCoverGridItem : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MapCoverGridItem"; }
};

}  // namespace Lumora::GameFramework
