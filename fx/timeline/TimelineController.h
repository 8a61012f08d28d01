// TimelineController: the scripts' handle on a timeline director: play,
// pause, resume, stop, seek and rebind, and the director's played, paused
// and stopped events as onPlay, onPause and onEnd. Its handlers leave the
// director when it is destroyed or set up again.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/PlayableDirector.h"

namespace Lumora::GameFramework {

class TimelineController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TimelineController"; }
  void Transfer(engine::Serializer& s) override;

  std::function<void()> onPlay;
  std::function<void()> onPause;
  std::function<void()> onEnd;
  engine::Ref<engine::PlayableDirector> director;
  bool isStartPlay = true;
  bool isValid = false;

  // Ignored for null; otherwise keeps the director and sets up on it.
  void SetDirector(engine::PlayableDirector* value);
  // Set up, and the director still there (finding it gone clears the flag).
  bool IsValid();
  void Play();
  void Pause();
  void Resume();
  void Stop();
  double GetDuration();
  double GetTime();
  // Pause, seek, resume. A non-finite time is ignored.
  virtual void SetTime(double time);
  void SetFrameTime(double frameIndex, double fps);
  // Binds the first track of that name; nothing when none matches.
  void SetTrackBinding(const std::string& trackName, engine::Object* bindingObject);
  virtual void Init();

 protected:
  void Awake() override;
  void OnDestroy() override;
  // Takes the handlers off the director they were added to.
  void RemoveHandlers();

 private:
  engine::Ref<engine::PlayableDirector> m_hooked;
  int m_playKey = 0;
  int m_pauseKey = 0;
  int m_stopKey = 0;
};

}  // namespace Lumora::GameFramework
