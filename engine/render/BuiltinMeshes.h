// The engine's built-in meshes by name: "Quad.fbx", a unit quad in the x-y
// plane centred on its origin, facing -z. Made on first use and kept; one
// freed (the engine stopping frees every mesh) is made again.
#pragma once

#include <string_view>

#include "engine/Mesh.h"

namespace engine {

class BuiltinMeshes {
 public:
  // Null for a name the engine does not have.
  static Mesh* Get(std::string_view name);
};

}  // namespace engine
