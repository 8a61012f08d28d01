// The avatar tracks' clip: its start plays a clip on the bound avatar once
// (with its speed and continuation), retrying each frame while unbound.
// Avatar is any avatar with SetAutoPlayNextAnimation, SetSpeed and Play.
#pragma once

#include <string>

#include "engine/Object.h"
#include "fx/timeline/TimelinePlayableBehaviourBase.h"

namespace Lumora::GameFramework {

template <typename Avatar>
class TimelineAvatarClipBehaviour : public TimelinePlayableBehaviourBase {
 public:
  float startPlayRatio = 0.0f;
  float speed = 1.0f;
  bool autoPlayNextAnimation = false;
  bool isDone = false;
  std::string animName;
  engine::Ref<Avatar> avatar;

  void OnPlayStart(engine::TimelinePlayable& /*playable*/, const engine::FrameData& /*info*/) override {
    isDone = false;
  }
  void OnPlayUpdate(engine::TimelinePlayable& /*playable*/, const engine::FrameData& /*info*/,
                    engine::Object* playerData) override {
    Avatar* bound = BindOnce(avatar, isDone, playerData);
    if (!bound) return;
    bound->SetAutoPlayNextAnimation(autoPlayNextAnimation);
    bound->SetSpeed(speed);
    bound->Play(animName, startPlayRatio);
  }
  void Transfer(engine::Serializer& s) override {
    TimelinePlayableBehaviourBase::Transfer(s);
    s.Field("startPlayRatio", startPlayRatio);
    s.Field("speed", speed);
    s.Field("autoPlayNextAnimation", autoPlayNextAnimation);
    s.Field("animName", animName);
  }
};

}  // namespace Lumora::GameFramework
