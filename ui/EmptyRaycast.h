// EmptyRaycast: a graphic that draws nothing (no vertices) but takes pointer
// hits in its rectangle, to catch touches over an area. Inside a mask it takes
// the stencil variant for its mask depth, as maskable graphics do.
#pragma once

#include "engine/ui/MaskableGraphic.h"

namespace Lumora::GameFramework {

class EmptyRaycast : public engine::MaskableGraphic {
 public:
  EmptyRaycast() = default;
  std::string TypeName() const override { return "EmptyRaycast"; }

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;
};

}  // namespace Lumora::GameFramework
