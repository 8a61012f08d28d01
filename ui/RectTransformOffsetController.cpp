#include "ui/RectTransformOffsetController.h"

#include <utility>

#include "engine/ui/RectTransform.h"
#include "ui/SchemeControllerBase.h"

namespace Lumora::GameFramework {

void RectTransformOffsetInfo::Transfer(engine::Serializer& s) {
  s.Field("name", name);
  s.Field("left", left);
  s.Field("right", right);
  s.Field("top", top);
  s.Field("bottom", bottom);
}

void RectTransformOffsetController::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  TransferRecords(s, "offsetDatas", offsetDatas);
}

void RectTransformOffsetController::Start() { Own(); }

engine::RectTransform* RectTransformOffsetController::Own() {
  if (!rectTransform.Get()) rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  return rectTransform.Get();
}

void RectTransformOffsetController::SetOffset(int index) {
  if (index < 0 || index >= static_cast<int>(offsetDatas.size())) return;
  engine::RectTransform* rect = Own();
  if (!rect) return;
  const RectTransformOffsetInfo& o = offsetDatas[static_cast<size_t>(index)];
  rect->SetOffsetMin(engine::Vector2(o.left, o.bottom));
  rect->SetOffsetMax(engine::Vector2(-o.right, -o.top));
}

void RectTransformOffsetController::Flip() {
  for (RectTransformOffsetInfo& o : offsetDatas) std::swap(o.left, o.right);
}

}  // namespace Lumora::GameFramework
