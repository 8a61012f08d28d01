// The pause track: the first start of a clip in a built graph pauses the
// director (the one the asset names, else the graph owner's).
#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/PlayableDirector.h"
#include "fx/timeline/TimelinePlayableBehaviourBase.h"

namespace Lumora::GameFramework {

class TimelinePauseBehaviour : public TimelinePlayableBehaviourBase {
 public:
  engine::Ref<engine::PlayableDirector> director;
  bool isDone = false;

  void OnPlayStart(engine::TimelinePlayable& playable, const engine::FrameData& info) override;
};

class TimelinePauseAsset : public TimelineBehaviourAsset<TimelinePauseBehaviour> {
 public:
  engine::Ref<engine::PlayableDirector> director;
  std::unique_ptr<engine::PlayableBehaviour> CreatePlayable(engine::PlayableDirector& graphDirector,
                                                            engine::GameObject* owner) override;
};

class TimelinePauseTrack : public TimelineTrackOf<TimelinePauseAsset> {
 public:
  std::string TypeName() const override { return "TimelinePauseTrack"; }
};

}  // namespace Lumora::GameFramework
