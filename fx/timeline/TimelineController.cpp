#include "fx/timeline/TimelineController.h"

#include <cmath>

#include "engine/Serializer.h"

namespace Lumora::GameFramework {

namespace {

// One of the controller's fields, called through a copy while the
// controller lives.
void Raise(const engine::Ref<TimelineController>& self, std::function<void()> TimelineController::*field) {
  const TimelineController* me = self.Get();
  if (!me) return;
  if (const auto call = me->*field) call();
}

}  // namespace

void TimelineController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("director", director);
  s.Field("isStartPlay", isStartPlay);
}

void TimelineController::Awake() {
  if (director) Init();
  if (IsValid() && isStartPlay) director->Play();
}

void TimelineController::OnDestroy() { RemoveHandlers(); }

void TimelineController::RemoveHandlers() {
  if (engine::PlayableDirector* d = m_hooked.Get()) {
    d->played.Remove(m_playKey);
    d->paused.Remove(m_pauseKey);
    d->stopped.Remove(m_stopKey);
  }
  m_hooked.Reset();
  m_playKey = m_pauseKey = m_stopKey = 0;
}

void TimelineController::Init() {
  engine::PlayableDirector* d = director.Get();
  if (!d) return;
  RemoveHandlers();
  isValid = true;
  // The handlers read the fields when called, so the scripts may set them
  // later. They reach this controller through its handle: a handler of the
  // same raise may have destroyed it (the director runs a copy of its list).
  // Each field is called through a copy, as a script may clear its own.
  const engine::Ref<TimelineController> self(this);
  m_playKey = d->played.Add([self](engine::PlayableDirector*) { Raise(self, &TimelineController::onPlay); });
  m_pauseKey = d->paused.Add([self](engine::PlayableDirector*) { Raise(self, &TimelineController::onPause); });
  m_stopKey = d->stopped.Add([self](engine::PlayableDirector*) { Raise(self, &TimelineController::onEnd); });
  m_hooked = director;
}

void TimelineController::SetDirector(engine::PlayableDirector* value) {
  if (!value) return;
  director = engine::Ref<engine::PlayableDirector>(value);
  Init();
}

bool TimelineController::IsValid() {
  if (isValid && !director) isValid = false;
  return isValid;
}

void TimelineController::Play() {
  if (IsValid()) director->Play();
}

void TimelineController::Pause() {
  if (IsValid()) director->Pause();
}

void TimelineController::Resume() {
  if (IsValid()) director->Resume();
}

void TimelineController::Stop() {
  if (IsValid()) director->Stop();
}

double TimelineController::GetDuration() { return IsValid() ? director->duration() : 0.0; }

double TimelineController::GetTime() { return IsValid() ? director->time() : 0.0; }

void TimelineController::SetTime(double time) {
  if (!IsValid() || !std::isfinite(time)) return;
  // The pause raises onPause: its script may destroy this controller or the
  // director, and the seek then stops there.
  const engine::Ref<TimelineController> self(this);
  const engine::Ref<engine::PlayableDirector> d = director;
  d->Pause();
  if (!self || !d) return;
  d->SetTime(time);
  d->Resume();
}

void TimelineController::SetFrameTime(double frameIndex, double fps) { SetTime(frameIndex / fps); }

void TimelineController::SetTrackBinding(const std::string& trackName, engine::Object* bindingObject) {
  if (!IsValid() || trackName.empty() || !bindingObject) return;
  const auto& asset = director->playableAsset();
  if (!asset) return;
  for (const engine::PlayableBinding& binding : asset->outputs()) {
    if (binding.streamName == trackName) {
      director->SetGenericBinding(binding.sourceObject, bindingObject);
      return;
    }
  }
}

}  // namespace Lumora::GameFramework
