/*
 * Polls curIndex every frame and starts the matching animation when it differs from lastIndex, the
 * index handled last. Polling lets a plain write to the field trigger playback.
 */
#include "render/scene/SkeletonAnimationPlayToolEx.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "render/scene/SceneObjectHelper.h"

using Lumora::GameFramework::SceneObjectHelper;

void SkeletonAnimationPlayToolEx::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("isLoop", isLoop);
  s.Field("skeletonGraphic", skeletonGraphic);
  s.Field("AnimNames", AnimNames);
  s.Field("curIndex", curIndex);
  s.Field("lastIndex", lastIndex);
}

void SkeletonAnimationPlayToolEx::Awake() {
  skeletonGraphic = gameObject()->GetComponent<engine::SkeletonImage>();
  SceneObjectHelper::InitSkeleton(skeletonGraphic.Get());
}

void SkeletonAnimationPlayToolEx::Update() {
  // Equal indices mean nothing to do: with both at 0, name 0 is not started until curIndex has
  // moved away and come back.
  if (curIndex == lastIndex) return;
  if (!skeletonGraphic) skeletonGraphic = gameObject()->GetComponent<engine::SkeletonImage>();
  // Past the end counts like a negative index: recorded, nothing played
  // (rather than failing on every frame).
  if (curIndex >= 0 && curIndex < static_cast<int>(AnimNames.size())) {
    SceneObjectHelper::PlaySkeletonAnimation(skeletonGraphic.Get(), AnimNames[static_cast<size_t>(curIndex)], isLoop,
                                             true);
  }
  // Recorded even when nothing was played, so each change is handled once.
  lastIndex = curIndex;
}
