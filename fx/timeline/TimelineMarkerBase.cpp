#include "fx/timeline/TimelineMarkerBase.h"

#include "engine/PlayableDirector.h"

namespace CustomTimeline {

uint16_t TimelineMarkerBase::flags() const {
  uint16_t f = 0;
  if (isTriggerInEditor) f |= engine::kTriggerInEditMode;
  if (isRetroactive) f |= engine::kRetroactive;
  if (isTriggerOnce) f |= engine::kTriggerOnce;
  return f;
}

void TimelineMarkerBase::OnTrigger(const engine::TimelinePlayable& origin, engine::Object* /*context*/) {
  if (!isPauseTimeline) return;
  if (engine::PlayableDirector* director = origin.director()) director->Pause();
}

void TimelineMarkerBase::Transfer(engine::Serializer& s) {
  s.Field("isActive", isActive);
  s.Field("isTriggerInEditor", isTriggerInEditor);
  s.Field("isRetroactive", isRetroactive);
  s.Field("isTriggerOnce", isTriggerOnce);
  s.Field("isPauseTimeline", isPauseTimeline);
}

}  // namespace CustomTimeline
