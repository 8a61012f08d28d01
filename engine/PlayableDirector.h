// PlayableDirector: the least of a timeline player, its play state only
// (playing, paused, stopped). Nothing is evaluated; what a timeline would
// drive is left to its users.
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {

enum class PlayState { Paused = 0, Playing = 1 };

class PlayableDirector : public Behaviour {
 public:
  PlayableDirector() = default;
  std::string TypeName() const override { return "PlayableDirector"; }
  void Transfer(Serializer& s) override;

  // Starts from the beginning (or goes on from a pause).
  void Play();
  // Keeps the time; Resume or Play goes on from it.
  void Pause();
  void Resume();
  // Back to the beginning, not playing.
  void Stop();

  PlayState state() const { return m_playing ? PlayState::Playing : PlayState::Paused; }
  bool playing() const { return m_playing; }
  // Stopped: not playing and at the beginning after Stop (or never played).
  bool stopped() const { return m_stopped; }
  bool playOnAwake() const { return m_playOnAwake; }
  void SetPlayOnAwake(bool value) { m_playOnAwake = value; }
  // How many times Play, Pause, Resume and Stop were called (tests).
  int playCalls() const { return m_playCalls; }
  int pauseCalls() const { return m_pauseCalls; }

 protected:
  void Awake() override;

 private:
  bool m_playing = false;
  bool m_stopped = true;
  bool m_playOnAwake = true;
  int m_playCalls = 0;
  int m_pauseCalls = 0;
};

}  // namespace engine
