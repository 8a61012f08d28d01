// SkeletonAnimationPlayTool: plays one animation of the UI skeleton on its
// object whenever it is enabled, after showing the pose at once.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/SkeletonImage.h"

class SkeletonAnimationPlayTool : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SkeletonAnimationPlayTool"; }
  void Transfer(engine::Serializer& s) override;

  std::string animationName = "idle01";
  bool isLoop = false;
  engine::Ref<engine::SkeletonImage> skeletonGraphic;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
