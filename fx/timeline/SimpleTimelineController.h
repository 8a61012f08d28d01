// SimpleTimelineController: TimelineController plus numbered notifications.
// Setting up reads the notify clips of the director's timeline into a list
// sorted by start; after all updates of each frame the events whose start
// the director's time has reached fire onNotify in start order. A seek marks
// the events it skips as done.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fx/timeline/TimelineController.h"

namespace Lumora::GameFramework {

class SimpleTimelineController : public TimelineController {
 public:
  struct NotifyEventInfo {
    double startTime = 0.0;
    double endTime = 0.0;
    int type = 0;
    int param1 = 0;
    int param2 = 0;
    std::string param3;
    std::string param4;
    bool isDone = false;
  };

  std::string TypeName() const override { return "SimpleTimelineController"; }

  std::function<void(int, int, int, const std::string&, const std::string&)> onNotify;
  int notifyIndex = 0;
  bool isNeedNotify = false;
  std::vector<NotifyEventInfo> notifyEvents;

  // Pause, seek, mark the skipped events, resume.
  void SetTime(double time) override;
  void Init() override;
  // Marks every event not yet done that starts before the time.
  void JumpNotifyEvents(double time);

 protected:
  void LateUpdate() override;
};

// Registers the timeline components, the custom track types and the markers by name.
void RegisterTimelineComponents();

}  // namespace Lumora::GameFramework
