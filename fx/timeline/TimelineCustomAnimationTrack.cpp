#include "fx/timeline/TimelineCustomAnimationTrack.h"

namespace Lumora::GameFramework {

void TimelineCustomAnimationBehaviour::Transfer(engine::Serializer& s) {
  TimelinePlayableBehaviourBase::Transfer(s);
  s.Field("clip", clip);
  s.Field("transitionTime", transitionTime);
  s.Field("isUseNormalizeTime", isUseNormalizeTime);
  s.Field("isForcePlay", isForcePlay);
  s.Field("speed", speed);
}

void TimelineCustomAnimationBehaviour::OnPlayStart(engine::TimelinePlayable& /*playable*/,
                                                   const engine::FrameData& /*info*/) {
  isDone = false;
}

void TimelineCustomAnimationBehaviour::OnPlayUpdate(engine::TimelinePlayable& /*playable*/,
                                                    const engine::FrameData& /*info*/, engine::Object* playerData) {
  CustomAnimatorController* bound = BindOnce(controller, isDone, playerData);
  if (!bound) return;
  bound->SetSpeed(speed);
  if (isForcePlay) {
    bound->ForcePlay(clip, transitionTime, isUseNormalizeTime);
  } else {
    bound->Play(clip, transitionTime, isUseNormalizeTime);
  }
}

}  // namespace Lumora::GameFramework
