// The level-of-detail avatar track: its clips play on the bound LodAvatar.
#pragma once

#include <string>

#include "fx/avatar/LodAvatar.h"
#include "fx/timeline/TimelineAvatarClipBehaviour.h"

namespace Lumora::GameFramework {

using TimelineLodAvatarBehaviour = TimelineAvatarClipBehaviour<LodAvatar>;

class TimelineLodAvatarAsset : public TimelineBehaviourAsset<TimelineLodAvatarBehaviour> {};

class TimelineLodAvatarTrack : public TimelineTrackOf<TimelineLodAvatarAsset> {
 public:
  std::string TypeName() const override { return "TimelineLodAvatarTrack"; }
  std::string outputTargetType() const override { return "LodAvatar"; }
};

}  // namespace Lumora::GameFramework
