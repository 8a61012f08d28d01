#include "fx/timeline/TimelineLodAvatarTrack.h"

namespace Lumora::GameFramework {

void TimelineLodAvatarBehaviour::Transfer(engine::Serializer& s) {
  TimelinePlayableBehaviourBase::Transfer(s);
  s.Field("startPlayRatio", startPlayRatio);
  s.Field("speed", speed);
  s.Field("autoPlayNextAnimation", autoPlayNextAnimation);
  s.Field("animName", animName);
}

void TimelineLodAvatarBehaviour::OnPlayStart(engine::TimelinePlayable& /*playable*/,
                                                const engine::FrameData& /*info*/) {
  isDone = false;
}

void TimelineLodAvatarBehaviour::OnPlayUpdate(engine::TimelinePlayable& /*playable*/,
                                                 const engine::FrameData& /*info*/, engine::Object* playerData) {
  if (isDone) return;
  if (!lodAvatar) lodAvatar = engine::Ref<LodAvatar>(BoundAs<LodAvatar>(playerData));
  LodAvatar* avatar = lodAvatar.Get();
  if (!avatar) return;
  isDone = true;
  avatar->SetAutoPlayNextAnimation(autoPlayNextAnimation);
  avatar->SetSpeed(speed);
  avatar->Play(animName, startPlayRatio);
}

}  // namespace Lumora::GameFramework
