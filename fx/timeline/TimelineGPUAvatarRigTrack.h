// The bone-texture avatar track: its clips play on the bound AvatarRig.
#pragma once

#include <string>

#include "fx/avatar/AvatarRig.h"
#include "fx/timeline/TimelineAvatarClipBehaviour.h"

namespace Lumora::GameFramework {

using TimelineGPUAvatarRigBehaviour = TimelineAvatarClipBehaviour<AvatarRig>;

class TimelineGPUAvatarRigAsset : public TimelineBehaviourAsset<TimelineGPUAvatarRigBehaviour> {};

class TimelineGPUAvatarRigTrack : public TimelineTrackOf<TimelineGPUAvatarRigAsset> {
 public:
  std::string TypeName() const override { return "TimelineGPUAvatarRigTrack"; }
  std::string outputTargetType() const override { return "AvatarRig"; }
};

}  // namespace Lumora::GameFramework
