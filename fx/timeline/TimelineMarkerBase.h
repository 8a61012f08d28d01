// TimelineMarkerBase: a marker with its own notification options (trigger in
// edit mode, retroactive, trigger once) and an optional pause of the timeline
// that resolves the playable it fired from.
#pragma once

#include <cstdint>

#include "engine/Object.h"
#include "engine/PlayableBehaviour.h"
#include "engine/TimelineAsset.h"

namespace CustomTimeline {

class TimelineMarkerBase : public engine::Marker {
 public:
  bool isActive = true;
  bool isTriggerInEditor = true;
  bool isRetroactive = false;
  bool isTriggerOnce = false;
  bool isPauseTimeline = false;

  bool IsActive() const { return isActive; }
  bool IsPauseTimeline() const { return isPauseTimeline; }
  uint16_t flags() const override;

  // Pauses the director that resolves the origin's graph, when asked to.
  virtual void OnTrigger(const engine::TimelinePlayable& origin, engine::Object* context);
  virtual void Reset() {}

  void Transfer(engine::Serializer& s) override;
};

}  // namespace CustomTimeline
