// A marker for the authoring tool that exports map data from a scene: it
// marks an object whose children are the item attachments of the item configuration. Nothing at run time reads it.
#pragma once

#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class MapAttachesItem : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MapAttachesItem"; }
};

}  // namespace Lumora::GameFramework
