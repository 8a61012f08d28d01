// SkeletonAnimationPlayToolEx: plays AnimNames[curIndex] on the UI skeleton
// of its object whenever an animation clip or the editor changes curIndex.
// An index outside the names (negative, or at or past the end) is recorded
// and plays nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/SkeletonImage.h"

class SkeletonAnimationPlayToolEx : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SkeletonAnimationPlayToolEx"; }
  void Transfer(engine::Serializer& s) override;

  bool isLoop = false;
  engine::Ref<engine::SkeletonImage> skeletonGraphic;
  std::vector<std::string> AnimNames;
  int curIndex = 0;
  int lastIndex = 0;

 protected:
  void Awake() override;
  void Update() override;
};
