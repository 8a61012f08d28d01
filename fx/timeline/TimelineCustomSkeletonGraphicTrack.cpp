#include "fx/timeline/TimelineCustomSkeletonGraphicTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Lumora::GameFramework {

void TimelineCustomSkeletonGraphicBehaviour::Transfer(engine::Serializer& s) {
  TimelinePlayableBehaviourBase::Transfer(s);
  s.Field("animationName", animationName);
  s.Field("loop", loop);
  s.Field("speed", speed);
  s.Field("trackIndex", trackIndex);
  s.Field("syncWithTimeline", syncWithTimeline);
}

float TimelineCustomSkeletonGraphicBehaviour::SyncedTrackTime(double localTime, float speed, float duration,
                                                              bool loop) {
  // A speed of 0 would divide into a non-finite time; the timeline holds at the start instead.
  float t = speed != 0.0f ? static_cast<float>(localTime) / speed : 0.0f;
  if (!std::isfinite(t)) t = 0.0f;
  if (duration > 0.0f && loop) {
    t = std::fmod(t, duration);
    if (t < 0.0f) t += duration;
    return t;
  }
  return std::clamp(t, 0.0f, std::max(duration, 0.0f));
}

void TimelineCustomSkeletonGraphicBehaviour::OnPlayStart(engine::TimelinePlayable& /*playable*/,
                                                         const engine::FrameData& /*info*/) {
  isDone = false;
}

void TimelineCustomSkeletonGraphicBehaviour::OnPlayUpdate(engine::TimelinePlayable& playable,
                                                          const engine::FrameData& /*info*/,
                                                          engine::Object* playerData) {
  if (!isDone) {
    if (!m_graphic) m_graphic = engine::Ref<engine::SkeletonImage>(BoundAs<engine::SkeletonImage>(playerData));
    engine::SkeletonImage* image = m_graphic.Get();
    if (!image || !image->animationState()) return;
    if (animationName.empty()) return;
    const engine::SkeletonData* data = image->skeletonData();
    m_animation = data ? data->FindAnimation(animationName) : nullptr;
    engine::TrackEntry* entry = nullptr;
    if (m_animation) {
      try {
        entry = &image->animationState()->SetAnimation(trackIndex, animationName, loop);
      } catch (const std::exception&) {
        entry = nullptr;
      }
    }
    if (!entry) {
      m_hasEntry = false;
      engine::Debug::LogErrorFormat("skeleton animation '{}' not found: check the skeleton data of {}", animationName,
                                    image->gameObject() ? image->gameObject()->Name() : std::string("?"));
      return;
    }
    m_hasEntry = true;
    entry->timeScale = speed;
  }
  if (syncWithTimeline) {
    engine::SkeletonImage* image = m_graphic.Get();
    engine::TrackEntry* entry =
        image && m_hasEntry && image->animationState() ? image->animationState()->GetCurrent(trackIndex) : nullptr;
    if (entry && m_animation) {
      entry->trackTime = SyncedTrackTime(playable.GetTime(), speed, m_animation->duration, loop);
      entry->timeScale = 0.0f;
    }
  } else if (isDone) {
    return;
  }
  isDone = true;
}

}  // namespace Lumora::GameFramework
