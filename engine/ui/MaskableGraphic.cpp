#include "engine/ui/MaskableGraphic.h"

#include "engine/ui/Mask.h"
#include "engine/ui/StencilMaterial.h"

namespace engine {

Material* MaskableGraphic::GetModifiedMaterial(Material* baseMaterial) {
  const int depth =
      maskable ? MaskUtilities::GetStencilDepth(transform(), MaskUtilities::FindRootSortOverrideCanvas(transform())) : 0;
  if (depth < 1) {
    ReleaseMaskMaterial();
    return baseMaterial;
  }
  const int bits = (1 << depth) - 1;
  Material* variant =
      StencilMaterial::Add(baseMaterial, bits, StencilOp::Keep, CompareFunction::Equal, kColorWriteMaskAll, bits, 0);
  // The new reference first: the old one may be the same variant.
  ReleaseMaskMaterial();
  m_MaskMaterial = variant;
  return variant;
}

void MaskableGraphic::ReleaseMaskMaterial() {
  StencilMaterial::Remove(m_MaskMaterial.Get());
  m_MaskMaterial = nullptr;
}

void MaskableGraphic::OnDisable() {
  ReleaseMaskMaterial();
  Graphic::OnDisable();
}

void MaskableGraphic::OnDestroy() {
  ReleaseMaskMaterial();
  Graphic::OnDestroy();
}

}  // namespace engine
