// A marker for the authoring tool that exports map data from a scene: it
// marks the root of a scene's cover grids. Nothing at run time reads it.
#pragma once

#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class MapCoverGridRoot : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MapCoverGridRoot"; }
};

}  // namespace Lumora::GameFramework
