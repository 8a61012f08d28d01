// The legacy Animation component: named states, each with a clip length and
// a speed. Play(name) makes one state the playing one; in every animation
// phase (engine/AnimationPhase.h) it advances its normalised time by the
// scaled frame time times its speed over its length, sends the clip events it
// passed, and stops at the end unless it loops.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationEvent.h"
#include "engine/AnimationPhase.h"
#include "engine/Component.h"

namespace engine {

// A clip: a name, a length in seconds, a loop flag and its events (kept in
// time order; equal times keep the order they were added in).
class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float length) : m_name(std::move(name)), m_length(length) {}
  const std::string& name() const { return m_name; }
  float length() const { return m_length; }
  bool loop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }
  const std::vector<AnimationEvent>& events() const { return m_events; }
  void AddEvent(const AnimationEvent& event);
  void SetEvents(std::vector<AnimationEvent> events);

 private:
  std::string m_name;
  float m_length = 0.0f;
  bool m_loop = false;
  std::vector<AnimationEvent> m_events;
};

class AnimationState {
 public:
  const std::string& name() const { return m_name; }
  float length() const { return m_clip.length(); }
  const AnimationClip& clip() const { return m_clip; }
  float speed() const { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }
  float normalizedTime() const { return m_normalizedTime; }
  void SetNormalizedTime(float t) { m_normalizedTime = t; }
  // Seconds into the clip.
  float time() const { return m_normalizedTime * m_clip.length(); }
  bool enabled() const { return m_enabled; }

 private:
  friend class Animation;
  std::string m_name;
  AnimationClip m_clip;
  float m_speed = 1.0f;
  float m_normalizedTime = 0.0f;
  bool m_enabled = false;
  bool m_fresh = false;  // the next step also sends events at its start time
};

// How a queued play waits: after the others have ended, or at once.
enum class QueueMode { CompleteOthers = 0, PlayNow = 2 };

class Animation : public Behaviour, public AnimatedBehaviour {
 public:
  // One request as asked, for tests: the operation ("Stop", "Rewind",
  // "Play", "PlayQueued", "CrossFade", "CrossFadeQueued"), the state name
  // ("" for all or the default), the fade length and the queue mode.
  struct Call {
    std::string op;
    std::string name;
    float fadeLength = 0.0f;
    QueueMode mode = QueueMode::CompleteOthers;
  };

  Animation() = default;
  std::string TypeName() const override { return "Animation"; }
  void Transfer(Serializer& s) override;

  // Adds (or replaces) the state of that name.
  void AddClip(const AnimationClip& clip, const std::string& name);
  AnimationState* GetState(const std::string& name);
  // The state's clip, whose events this component sends.
  AnimationClip* GetClip(const std::string& name);
  int GetClipCount() const { return static_cast<int>(m_states.size()); }
  // Every state, in the order added (the component's enumeration).
  std::vector<AnimationState*> States() const;
  // Removes the state of that name (playing or not); the default clip is
  // forgotten with it. False without one.
  bool RemoveClip(const std::string& name);

  // Plays the named state from where its normalised time stands (from the
  // start when it had ended); false when there is no such state.
  bool Play(const std::string& name);
  // Plays the default clip.
  bool Play();
  // Plays the named state and sets its normalised time; false (nothing
  // played) without such a state.
  bool PlayAt(const std::string& name, float normalizedTime);
  void Stop();
  // Stops the named state and rewinds it.
  void Stop(const std::string& name);
  // Every state, or the named one, back to its start (playing ones go on).
  void Rewind();
  void Rewind(const std::string& name);
  // Plays the state once the others have ended, or now; false without it.
  bool PlayQueued(const std::string& name, QueueMode mode = QueueMode::CompleteOthers);
  // Nothing is blended here: a cross-fade plays the state at once and
  // records its fade length.
  bool CrossFade(const std::string& name, float fadeLength = 0.3f);
  bool CrossFadeQueued(const std::string& name, float fadeLength = 0.3f, QueueMode mode = QueueMode::CompleteOthers);
  // The default clip's state name.
  const std::string& clipName() const { return m_defaultClip; }
  void SetClipName(std::string name) { m_defaultClip = std::move(name); }
  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;

  bool playAutomatically() const { return m_playAutomatically; }
  void SetPlayAutomatically(bool play) { m_playAutomatically = play; }

  // Every Play asked, with the name (tests).
  const std::vector<std::string>& plays() const { return m_plays; }
  // Every stop, rewind, play, queue and cross-fade asked, in order.
  const std::vector<Call>& calls() const { return m_calls; }
  // Names waiting for the others to end.
  const std::vector<std::string>& queued() const { return m_queue; }

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void AdvanceAnimation(float dt) override;

 private:
  std::vector<std::unique_ptr<AnimationState>> m_states;
  std::string m_defaultClip;
  bool m_playAutomatically = true;
  std::vector<std::string> m_plays;
  std::vector<Call> m_calls;
  std::vector<std::string> m_queue;
};

}  // namespace engine
