// Outlines every free garden cell (mask value 1, no item) as four lines of
// a line mesh, rebuilt each time the component is enabled: 4 W² vertices and
// 8 W² 32-bit indices for W = girdWidth, cells not drawn left as zero
// (degenerate lines at the origin).
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Material.h"

namespace engine {
class Mesh;
}

namespace Lumora::GameFramework {

class GardenGird : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "GardenGird"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::Material> material;
  int32_t girdWidth = 150;

  // Builds the outlines into the mesh (its vertices, indices and format).
  void BuildMesh(engine::Mesh& mesh) const;

 protected:
  void OnEnable() override;
};

}  // namespace Lumora::GameFramework
