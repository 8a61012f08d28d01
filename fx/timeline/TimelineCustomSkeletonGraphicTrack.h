// The skeletal UI track: a clip sets its animation on a numbered track of the
// bound SkeletonImage once per start; with syncWithTimeline the clip's local
// time drives the entry every frame (its own time scale held at 0).
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/ui/SkeletonImage.h"
#include "fx/timeline/TimelinePlayableBehaviourBase.h"

namespace Lumora::GameFramework {

class TimelineCustomSkeletonGraphicBehaviour : public TimelinePlayableBehaviourBase {
 public:
  std::string animationName;
  bool loop = false;
  float speed = 1.0f;
  int trackIndex = 0;
  bool syncWithTimeline = false;
  bool isDone = false;

  void OnPlayStart(engine::TimelinePlayable& playable, const engine::FrameData& info) override;
  void OnPlayUpdate(engine::TimelinePlayable& playable, const engine::FrameData& info,
                    engine::Object* playerData) override;
  void Transfer(engine::Serializer& s) override;

  engine::SkeletonImage* graphic() const { return m_graphic.Get(); }

  // The entry's track time for a clip local time: local / speed, wrapped on a
  // looping animation, else clamped to it. A speed of 0 reads 0.
  static float SyncedTrackTime(double localTime, float speed, float duration, bool loop);

 private:
  engine::Ref<engine::SkeletonImage> m_graphic;
  const engine::SkeletalAnimation* m_animation = nullptr;
  bool m_hasEntry = false;
};

class TimelineCustomSkeletonGraphicAsset : public TimelineBehaviourAsset<TimelineCustomSkeletonGraphicBehaviour> {};

class TimelineCustomSkeletonGraphicTrack : public TimelineTrackOf<TimelineCustomSkeletonGraphicAsset> {
 public:
  std::string TypeName() const override { return "TimelineCustomSkeletonGraphicTrack"; }
  std::string outputTargetType() const override { return "SkeletonImage"; }
};

}  // namespace Lumora::GameFramework
