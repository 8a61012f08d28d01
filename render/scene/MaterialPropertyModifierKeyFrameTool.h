// MaterialPropertyModifierKeyFrameTool: lets an animation clip select
// groups of a MaterialPropertyModifier by keying curIndex.
#pragma once

#include <string>

#include "engine/Component.h"
#include "render/scene/MaterialPropertyModifier.h"

// A change of curIndex to n above 0 applies group n - 1 (no completion);
// 0 or -1 applies nothing.
class MaterialPropertyModifierKeyFrameTool : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MaterialPropertyModifierKeyFrameTool"; }
  void Transfer(engine::Serializer& s) override;

  // Run when an animation has applied its animated properties to the tool.
  void OnDidApplyAnimationProperties();

  engine::Ref<MaterialPropertyModifier> materialPropertyModifier;
  int curIndex = -1;
  int lastIndex = -1;
};
