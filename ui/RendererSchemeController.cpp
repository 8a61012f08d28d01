#include "ui/RendererSchemeController.h"

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

void RendererControllerSchemeData::Transfer(engine::Serializer& s) {
  SchemeControllerDataBase::Transfer(s);
  s.Field("options", options);
  s.Field("material", material);
  s.Field("materials", materials);
  s.Field("sharedMaterial", sharedMaterial);
  s.Field("sharedMaterials", sharedMaterials);
  s.Field("shadowCastingMode", shadowCastingMode);
  s.Field("receiveShadows", receiveShadows);
  s.Field("sortingLayerID", sortingLayerID);
  s.Field("sortingLayerName", sortingLayerName);
  s.Field("sortingOrder", sortingOrder);
}

void RendererSchemeController::Transfer(engine::Serializer& s) {
  SchemeController::Transfer(s);
  s.Field("ctrlTarget", ctrlTarget);
}

void RendererSchemeController::Initialize() {
  if (!ctrlTarget.Get()) ctrlTarget = gameObject()->GetComponent<engine::Renderer>();
}

void RendererSchemeController::ApplyScheme(int index) {
  if (!IsValidIndex(index)) return;
  engine::Renderer* r = ctrlTarget.Get();
  if (!r) return;
  const RendererControllerSchemeData& d = datas[static_cast<size_t>(index)];
  using O = RendererControllerSchemeData;
  const int32_t o = d.options;
  if ((o & O::Material) && d.material.Get()) r->SetMaterial(d.material.Get());
  if ((o & O::Materials) && !d.materials.empty()) r->SetMaterials(d.materials);
  if ((o & O::SharedMaterial) && d.sharedMaterial.Get()) r->SetSharedMaterial(d.sharedMaterial.Get());
  if ((o & O::SharedMaterials) && !d.sharedMaterials.empty()) r->SetSharedMaterials(d.sharedMaterials);
  if (o & O::ShadowCastingMode) r->SetShadowCastingMode(d.shadowCastingMode);
  if (o & O::ReceiveShadows) r->SetReceiveShadows(d.receiveShadows);
  if (o & O::SortingLayerID) r->SetSortingLayerID(d.sortingLayerID);
  if (o & O::SortingLayerName) r->SetSortingLayerName(d.sortingLayerName);
  if (o & O::SortingOrder) r->SetSortingOrder(d.sortingOrder);
}

}  // namespace Lumora::GameFramework
