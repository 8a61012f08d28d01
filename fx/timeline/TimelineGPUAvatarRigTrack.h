// The bone-texture avatar track: each clip start plays a clip on the bound
// AvatarRig once (with its speed and continuation), retrying while unbound.
#pragma once

#include <string>

#include "engine/Object.h"
#include "fx/avatar/AvatarRig.h"
#include "fx/timeline/TimelinePlayableBehaviourBase.h"

namespace Lumora::GameFramework {

class TimelineGPUAvatarRigBehaviour : public TimelinePlayableBehaviourBase {
 public:
  float startPlayRatio = 0.0f;
  float speed = 1.0f;
  bool autoPlayNextAnimation = false;
  bool isDone = false;
  std::string animName;
  engine::Ref<AvatarRig> avatarRig;

  void OnPlayStart(engine::TimelinePlayable& playable, const engine::FrameData& info) override;
  void OnPlayUpdate(engine::TimelinePlayable& playable, const engine::FrameData& info,
                    engine::Object* playerData) override;
  void Transfer(engine::Serializer& s) override;
};

class TimelineGPUAvatarRigAsset : public TimelineBehaviourAsset<TimelineGPUAvatarRigBehaviour> {};

class TimelineGPUAvatarRigTrack : public TimelineTrackOf<TimelineGPUAvatarRigAsset> {
 public:
  std::string TypeName() const override { return "TimelineGPUAvatarRigTrack"; }
  std::string outputTargetType() const override { return "AvatarRig"; }
};

}  // namespace Lumora::GameFramework
