#include "fx/timeline/TimelinePauseTrack.h"

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

void TimelinePauseBehaviour::OnPlayStart(engine::TimelinePlayable& /*playable*/, const engine::FrameData& /*info*/) {
  if (isDone) return;
  isDone = true;
  if (engine::PlayableDirector* d = director.Get()) d->Pause();
}

std::unique_ptr<engine::PlayableBehaviour> TimelinePauseAsset::CreatePlayable(
    engine::PlayableDirector& graphDirector, engine::GameObject* owner) {
  if (!director && owner) director = engine::Ref<engine::PlayableDirector>(owner->GetComponent<engine::PlayableDirector>());
  template_.director = director;
  return TimelineBehaviourAsset<TimelinePauseBehaviour>::CreatePlayable(graphDirector, owner);
}

}  // namespace Lumora::GameFramework
