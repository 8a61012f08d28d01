#include "ui/RectTransformSchemeController.h"

#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

void RectTransformSchemeData::Transfer(engine::Serializer& s) {
  SchemeControllerDataBase::Transfer(s);
  s.Field("options", options);
  values.Transfer(s);
}

void RectTransformSchemeController::Initialize() {
  rectTransform = dynamic_cast<engine::RectTransform*>(transform());
}

void RectTransformSchemeController::ApplyScheme(int index) {
  if (!IsValidIndex(index)) return;
  engine::RectTransform* rect = rectTransform.Get();
  if (!rect) return;
  const RectTransformSchemeData& d = datas[static_cast<size_t>(index)];
  d.values.ApplyTo(*rect, d.options);
}

void RectTransformSchemeController::Flip(bool flipScale) {
  const engine::RectTransform* live = dynamic_cast<engine::RectTransform*>(transform());
  for (RectTransformSchemeData& d : datas) d.values.Flip(d.options, live, flipScale);
}

}  // namespace Lumora::GameFramework
