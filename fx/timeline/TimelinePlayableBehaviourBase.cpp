#include "fx/timeline/TimelinePlayableBehaviourBase.h"

#include "engine/PlayableDirector.h"

namespace Lumora::GameFramework {

void TimelinePlayableBehaviourBase::Transfer(engine::Serializer& s) {
  s.Field("propertyName", propertyName);
  s.Field("isActive", isActive);
  s.Field("isNotifyOnPlayStart", isNotifyOnPlayStart);
  s.Field("isNotifyOnPlayEnd", isNotifyOnPlayEnd);
  s.Field("otherFlag", otherFlag);
}

void TimelinePlayableBehaviourBase::Notify(const engine::TimelinePlayable& playable) {
  if (engine::PlayableDirector* director = playable.director()) director->PushNotification(0, playable, this);
}

void TimelinePlayableBehaviourBase::OnBehaviourPlay(engine::TimelinePlayable& playable,
                                                    const engine::FrameData& info) {
  if (!isActive) return;
  isPlaying = true;
  OnPlayStart(playable, info);
  if (isNotifyOnPlayStart) Notify(playable);
}

void TimelinePlayableBehaviourBase::ProcessFrame(engine::TimelinePlayable& playable, const engine::FrameData& info,
                                                 engine::Object* playerData) {
  if (!isActive) return;
  OnPlayUpdate(playable, info, playerData);
}

void TimelinePlayableBehaviourBase::OnBehaviourPause(engine::TimelinePlayable& playable,
                                                     const engine::FrameData& info) {
  if (!isActive || !isPlaying) return;
  isPlaying = false;
  if (isNotifyOnPlayEnd) Notify(playable);
  OnPlayEnd(playable, info);
}

}  // namespace Lumora::GameFramework
