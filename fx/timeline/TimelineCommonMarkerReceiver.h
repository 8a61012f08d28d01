// TimelineCommonMarkerReceiver: on the object a timeline's output targets,
// turns active common markers into one script callback (after the marker's
// own trigger, which may pause the timeline); other notifications are ignored.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/PlayableBehaviour.h"

namespace CustomTimeline {

class TimelineCommonMarkerReceiver : public engine::Behaviour, public engine::INotificationReceiver {
 public:
  using NotifyHandler = std::function<void(int, int, int, int, const std::string&, const std::string&,
                                           const std::string&)>;

  std::string TypeName() const override { return "TimelineCommonMarkerReceiver"; }

  NotifyHandler onNotify;

  void OnNotify(const engine::TimelinePlayable& origin, engine::INotification* notification,
                engine::Object* context) override;
};

}  // namespace CustomTimeline
