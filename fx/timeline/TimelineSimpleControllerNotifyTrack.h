// The notify track: its clips carry numbered notifications that
// SimpleTimelineController reads when it is set up and fires by start time.
// The behaviour itself does nothing at run time.
#pragma once

#include <string>

#include "engine/Object.h"
#include "fx/timeline/TimelinePlayableBehaviourBase.h"

namespace Lumora::GameFramework {

class SimpleTimelineController;

class TimelineSimpleControllerNotifyBehaviour : public TimelinePlayableBehaviourBase {
 public:
  int type = 0;
  int param1 = 0;
  int param2 = 0;
  std::string param3;
  std::string param4;

  void Transfer(engine::Serializer& s) override;
};

class TimelineSimpleControllerNotifyAsset : public TimelineBehaviourAsset<TimelineSimpleControllerNotifyBehaviour> {
 public:
  // Kept with the clip; nothing reads it.
  engine::Ref<engine::Object> controller;
};

class TimelineSimpleControllerNotifyTrack : public TimelineTrackOf<TimelineSimpleControllerNotifyAsset> {
 public:
  std::string TypeName() const override { return "TimelineSimpleControllerNotifyTrack"; }
};

}  // namespace Lumora::GameFramework
