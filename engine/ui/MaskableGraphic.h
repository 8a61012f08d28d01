// MaskableGraphic: a graphic that, inside a mask, draws with the stencil
// variant of its material for its mask depth (the depth under the nearest
// canvas that sorts on its own). The variant comes from the shared stencil
// cache; one reference is held, given back when replaced, when the graphic
// is disabled and when it goes.
#pragma once

#include "engine/Material.h"
#include "engine/ui/Graphic.h"

namespace engine {

class MaskableGraphic : public Graphic, public IMaterialModifier {
 public:
  Material* GetModifiedMaterial(Material* baseMaterial) override;

  // The stencil variant in use; null outside a mask.
  Material* maskMaterial() const { return m_MaskMaterial.Get(); }

  // Off: never masked.
  bool maskable = true;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

  Ref<Material> m_MaskMaterial;

 private:
  void ReleaseMaskMaterial();
};

}  // namespace engine
