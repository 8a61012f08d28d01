#include "fx/timeline/TimelineGPUAvatarRigTrack.h"

namespace Lumora::GameFramework {

void TimelineGPUAvatarRigBehaviour::Transfer(engine::Serializer& s) {
  TimelinePlayableBehaviourBase::Transfer(s);
  s.Field("startPlayRatio", startPlayRatio);
  s.Field("speed", speed);
  s.Field("autoPlayNextAnimation", autoPlayNextAnimation);
  s.Field("animName", animName);
}

void TimelineGPUAvatarRigBehaviour::OnPlayStart(engine::TimelinePlayable& /*playable*/,
                                                const engine::FrameData& /*info*/) {
  isDone = false;
}

void TimelineGPUAvatarRigBehaviour::OnPlayUpdate(engine::TimelinePlayable& /*playable*/,
                                                 const engine::FrameData& /*info*/, engine::Object* playerData) {
  if (isDone) return;
  if (!avatarRig) avatarRig = engine::Ref<AvatarRig>(BoundAs<AvatarRig>(playerData));
  AvatarRig* rig = avatarRig.Get();
  if (!rig) return;
  isDone = true;
  rig->SetAutoPlayNextAnimation(autoPlayNextAnimation);
  rig->SetSpeed(speed);
  rig->Play(animName, startPlayRatio);
}

}  // namespace Lumora::GameFramework
