#include "fx/timeline/SimpleTimelineController.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "fx/timeline/AnimationTranstion.h"
#include "fx/timeline/CurveCameraMove.h"
#include "fx/timeline/TimelineCommonMarker.h"
#include "fx/timeline/TimelineCommonMarkerReceiver.h"
#include "fx/timeline/TimelineCustomSkeletonGraphicTrack.h"
#include "fx/timeline/TimelineCustomAnimationTrack.h"
#include "fx/timeline/TimelineGPUAvatarRigTrack.h"
#include "fx/timeline/TimelineLodAvatarTrack.h"
#include "fx/timeline/TimelinePauseTrack.h"
#include "fx/timeline/TimelineSimpleControllerNotifyTrack.h"
#include "fx/timeline/TimelineTextExTrack.h"

namespace Lumora::GameFramework {

namespace {
template <typename T>
void Track(const char* name) {
  engine::TimelineTypes::RegisterTrack(name, [] { return std::make_shared<T>(); });
}
}  // namespace

void RegisterTimelineComponents() {
  engine::ComponentRegistry::Register<TimelineController>("TimelineController");
  engine::ComponentRegistry::Register<SimpleTimelineController>("SimpleTimelineController");
  engine::ComponentRegistry::Register<CustomTimeline::TimelineCommonMarkerReceiver>("TimelineCommonMarkerReceiver");
  engine::ComponentRegistry::Register<CurveCameraMove>("CurveCameraMove");
  engine::ComponentRegistry::Register<AnimationTranstion>("AnimationTranstion");
  Track<TimelineCustomAnimationTrack>("TimelineCustomAnimationTrack");
  Track<TimelineGPUAvatarRigTrack>("TimelineGPUAvatarRigTrack");
  Track<TimelineLodAvatarTrack>("TimelineLodAvatarTrack");
  Track<TimelineCustomSkeletonGraphicTrack>("TimelineCustomSkeletonGraphicTrack");
  Track<TimelineTextExTrack>("TimelineTextExTrack");
  Track<TimelinePauseTrack>("TimelinePauseTrack");
  Track<TimelineSimpleControllerNotifyTrack>("TimelineSimpleControllerNotifyTrack");
  engine::TimelineTypes::RegisterMarker("TimelineCommonMarker",
                                        [] { return std::make_shared<CustomTimeline::TimelineCommonMarker>(); });
}

void SimpleTimelineController::Init() {
  engine::PlayableDirector* d = director.Get();
  if (!d) return;
  TimelineController::Init();
  // A second set-up starts from the new timeline's events only.
  notifyEvents.clear();
  if (const auto& asset = d->playableAsset()) {
    for (const engine::PlayableBinding& binding : asset->outputs()) {
      if (!binding.outputTargetType.empty()) continue;
      auto* track = dynamic_cast<TimelineSimpleControllerNotifyTrack*>(binding.sourceObject);
      if (!track) continue;
      for (const engine::TimelineClip& clip : track->clips) {
        auto* notify = dynamic_cast<TimelineSimpleControllerNotifyAsset*>(clip.asset.get());
        if (!notify) continue;
        const auto& t = notify->template_;
        notifyEvents.push_back({clip.start, clip.end(), t.type, t.param1, t.param2, t.param3, t.param4, false});
      }
    }
  }
  isNeedNotify = !notifyEvents.empty();
  std::stable_sort(notifyEvents.begin(), notifyEvents.end(),
                   [](const NotifyEventInfo& a, const NotifyEventInfo& b) { return a.startTime < b.startTime; });
  notifyIndex = 0;
}

void SimpleTimelineController::SetTime(double time) {
  if (!IsValid() || !std::isfinite(time)) return;
  // As TimelineController::SetTime: the pause's script may destroy this
  // controller or the director.
  const engine::Ref<SimpleTimelineController> self(this);
  const engine::Ref<engine::PlayableDirector> d = director;
  d->Pause();
  if (!self || !d) return;
  d->SetTime(time);
  if (isNeedNotify) JumpNotifyEvents(time);
  d->Resume();
}

void SimpleTimelineController::JumpNotifyEvents(double time) {
  for (NotifyEventInfo& e : notifyEvents) {
    if (!e.isDone && e.startTime < time) e.isDone = true;
  }
}

void SimpleTimelineController::LateUpdate() {
  if (!isNeedNotify || !IsValid()) return;
  engine::PlayableDirector* d = director.Get();
  if (!d->graphValid() || !d->playing()) return;
  const double now = d->time();
  for (size_t i = static_cast<size_t>(std::max(notifyIndex, 0)); i < notifyEvents.size(); ++i) {
    NotifyEventInfo& e = notifyEvents[i];
    if (e.isDone) continue;
    if (now < e.startTime) break;
    e.isDone = true;
    notifyIndex = static_cast<int>(i) + 1;
    if (const auto call = onNotify) {
      // Copies: the handler may set the controller up again, clear itself or
      // destroy the controller, and the walk then ends.
      const NotifyEventInfo fired = e;
      const engine::Ref<SimpleTimelineController> self(this);
      call(fired.type, fired.param1, fired.param2, fired.param3, fired.param4);
      if (!self || notifyEvents.size() <= i || !isNeedNotify) return;
    }
  }
}

}  // namespace Lumora::GameFramework
