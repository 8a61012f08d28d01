// The level-of-detail avatar track: each clip start plays a clip on the bound
// LodAvatar once (with its speed and continuation), retrying while unbound.
#pragma once

#include <string>

#include "engine/Object.h"
#include "fx/avatar/LodAvatar.h"
#include "fx/timeline/TimelinePlayableBehaviourBase.h"

namespace Lumora::GameFramework {

class TimelineLodAvatarBehaviour : public TimelinePlayableBehaviourBase {
 public:
  float startPlayRatio = 0.0f;
  float speed = 1.0f;
  bool autoPlayNextAnimation = false;
  bool isDone = false;
  std::string animName;
  engine::Ref<LodAvatar> lodAvatar;

  void OnPlayStart(engine::TimelinePlayable& playable, const engine::FrameData& info) override;
  void OnPlayUpdate(engine::TimelinePlayable& playable, const engine::FrameData& info,
                    engine::Object* playerData) override;
  void Transfer(engine::Serializer& s) override;
};

class TimelineLodAvatarAsset : public TimelineBehaviourAsset<TimelineLodAvatarBehaviour> {};

class TimelineLodAvatarTrack : public TimelineTrackOf<TimelineLodAvatarAsset> {
 public:
  std::string TypeName() const override { return "TimelineLodAvatarTrack"; }
  std::string outputTargetType() const override { return "LodAvatar"; }
};

}  // namespace Lumora::GameFramework
