#include "ui/EmptyRaycast.h"

#include "engine/ui/Mask.h"
#include "engine/ui/StencilMaterial.h"

namespace Lumora::GameFramework {

void EmptyRaycast::OnPopulateMesh(engine::VertexHelper& vh) { vh.Clear(); }

engine::Material* EmptyRaycast::GetModifiedMaterial(engine::Material* baseMaterial) {
  const int depth =
      engine::MaskUtilities::GetStencilDepth(transform(), engine::MaskUtilities::FindRootSortOverrideCanvas(transform()));
  if (depth < 1) {
    ReleaseMask();
    return baseMaterial;
  }
  const int bits = (1 << depth) - 1;
  engine::Material* variant = engine::StencilMaterial::Add(baseMaterial, bits, engine::StencilOp::Keep,
                                                           engine::CompareFunction::Equal,
                                                           engine::kColorWriteMaskAll, bits, 0);
  // The new reference first: the old one may be the same variant.
  ReleaseMask();
  m_Mask = variant;
  return variant;
}

void EmptyRaycast::ReleaseMask() {
  engine::StencilMaterial::Remove(m_Mask.Get());
  m_Mask = nullptr;
}

void EmptyRaycast::OnDisable() {
  ReleaseMask();
  engine::Graphic::OnDisable();
}

void EmptyRaycast::OnDestroy() {
  ReleaseMask();
  engine::Graphic::OnDestroy();
}

}  // namespace Lumora::GameFramework
