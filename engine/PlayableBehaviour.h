// What a timeline drives: the behaviour copied into each clip's playable, the
// playable itself (the clip's local time and the director that resolves it),
// and the notifications a timeline pushes to the receivers on its output's
// target object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;
class PlayableDirector;

// The evaluation a behaviour is called in.
struct FrameData {
  float deltaTime = 0.0f;     // timeline seconds this evaluation advanced
  float effectiveSpeed = 1.0f;
};

// The running instance of one clip (or the timeline's root, for markers).
class TimelinePlayable {
 public:
  TimelinePlayable() = default;
  TimelinePlayable(PlayableDirector* director, double start, double duration)
      : m_director(director), m_start(start), m_duration(duration) {}

  // The director that owns the graph (the graph's resolver); null once torn down.
  PlayableDirector* director() const { return m_director; }
  // Seconds into the clip.
  double GetTime() const { return m_time; }
  double GetDuration() const { return m_duration; }
  double start() const { return m_start; }
  bool IsValid() const { return m_director != nullptr; }

 private:
  friend class PlayableDirector;
  PlayableDirector* m_director = nullptr;
  double m_start = 0.0;
  double m_duration = 0.0;
  double m_time = 0.0;
};

// A notification has an id receivers filter on.
class INotification {
 public:
  virtual ~INotification() = default;
  virtual std::string id() const = 0;
};

// Components on an output's target implement this to hear notifications.
class INotificationReceiver {
 public:
  virtual ~INotificationReceiver() = default;
  virtual void OnNotify(const TimelinePlayable& origin, INotification* notification, Object* context) = 0;
};

// The per-clip logic. The clip's asset hands each built graph its own copy.
class PlayableBehaviour {
 public:
  virtual ~PlayableBehaviour() = default;
  virtual void OnGraphStart(TimelinePlayable& /*playable*/) {}
  // The clip starts playing (entered, resumed or re-entered after a seek).
  virtual void OnBehaviourPlay(TimelinePlayable& /*playable*/, const FrameData& /*info*/) {}
  // Every evaluation while the clip plays, with the object bound to its track.
  virtual void ProcessFrame(TimelinePlayable& /*playable*/, const FrameData& /*info*/, Object* /*playerData*/) {}
  // The clip stops playing (its end, a pause, a stop or a seek away).
  virtual void OnBehaviourPause(TimelinePlayable& /*playable*/, const FrameData& /*info*/) {}
};

}  // namespace engine
