// EmptyRaycast: a graphic that draws nothing (no vertices) but takes pointer
// hits in its rectangle, to catch touches over an area. Inside a mask it takes
// the stencil variant for its mask depth, as maskable graphics do; the variant
// is cached in m_Mask, one reference held, given back when replaced or when
// the component goes.
#pragma once

#include "engine/Material.h"
#include "engine/ui/Graphic.h"

namespace Lumora::GameFramework {

class EmptyRaycast : public engine::Graphic, public engine::IMaterialModifier {
 public:
  EmptyRaycast() = default;
  std::string TypeName() const override { return "EmptyRaycast"; }

  engine::Material* GetModifiedMaterial(engine::Material* baseMaterial) override;

  engine::Ref<engine::Material> m_Mask;

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ReleaseMask();
};

}  // namespace Lumora::GameFramework
