// The clip-player track: each clip start sets the bound
// CustomAnimatorController's speed and plays (or force-plays) a clip on it
// once, retrying each frame while unbound. Clips travel by name, as in the
// player's own templates (the player looks them up among its clips).
#pragma once

#include <string>

#include "engine/Object.h"
#include "fx/avatar/CustomAnimatorController.h"
#include "fx/timeline/TimelinePlayableBehaviourBase.h"

namespace Lumora::GameFramework {

class TimelineCustomAnimationBehaviour : public TimelinePlayableBehaviourBase {
 public:
  std::string clip;
  float transitionTime = 0.1f;
  bool isUseNormalizeTime = false;
  bool isForcePlay = false;
  float speed = 1.0f;
  bool isDone = false;
  engine::Ref<CustomAnimatorController> controller;

  void OnPlayStart(engine::TimelinePlayable& playable, const engine::FrameData& info) override;
  void OnPlayUpdate(engine::TimelinePlayable& playable, const engine::FrameData& info,
                    engine::Object* playerData) override;
  void Transfer(engine::Serializer& s) override;
};

class TimelineCustomAnimationAsset : public TimelineBehaviourAsset<TimelineCustomAnimationBehaviour> {};

class TimelineCustomAnimationTrack : public TimelineTrackOf<TimelineCustomAnimationAsset> {
 public:
  std::string TypeName() const override { return "TimelineCustomAnimationTrack"; }
  std::string outputTargetType() const override { return "CustomAnimatorController"; }
};

}  // namespace Lumora::GameFramework
