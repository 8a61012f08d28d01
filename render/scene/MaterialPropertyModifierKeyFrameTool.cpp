/*
 * Compares curIndex with the last value handled, so a key held over many frames applies its group
 * once.
 */
#include "render/scene/MaterialPropertyModifierKeyFrameTool.h"

#include "engine/Serializer.h"

void MaterialPropertyModifierKeyFrameTool::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("materialPropertyModifier", materialPropertyModifier);
  s.Field("curIndex", curIndex);
}

void MaterialPropertyModifierKeyFrameTool::OnDidApplyAnimationProperties() {
  MaterialPropertyModifier* modifier = materialPropertyModifier.Get();
  if (!modifier || curIndex == lastIndex) return;
  if (curIndex > 0) modifier->ApplyBgGroupIndex(curIndex - 1, nullptr, nullptr);
  // Stored for 0 too, so keys 2, 0, 2 apply group 1 twice.
  lastIndex = curIndex;
}
