/*
 * Drives the skeleton on its own object through SceneObjectHelper: a zero-step refresh on enable
 * and disable, with the named animation started in between.
 */
#include "render/scene/SkeletonAnimationPlayTool.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "render/scene/SceneObjectHelper.h"

using Lumora::GameFramework::SceneObjectHelper;

void SkeletonAnimationPlayTool::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("animationName", animationName);
  s.Field("isLoop", isLoop);
  s.Field("skeletonGraphic", skeletonGraphic);
}

// Replaces any reference that was transferred in, even when the object has no skeleton.
void SkeletonAnimationPlayTool::Awake() { skeletonGraphic = gameObject()->GetComponent<engine::SkeletonImage>(); }

void SkeletonAnimationPlayTool::OnEnable() {
  SceneObjectHelper::InitSkeleton(skeletonGraphic.Get());
  // Checked after the refresh, so an empty name still shows the current pose.
  if (animationName.empty()) return;
  if (!skeletonGraphic) skeletonGraphic = gameObject()->GetComponent<engine::SkeletonImage>();
  SceneObjectHelper::PlaySkeletonAnimation(skeletonGraphic.Get(), animationName, isLoop, true);
}

void SkeletonAnimationPlayTool::OnDisable() { SceneObjectHelper::InitSkeleton(skeletonGraphic.Get()); }
