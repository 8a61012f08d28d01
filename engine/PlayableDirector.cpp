#include "engine/PlayableDirector.h"

#include "engine/Serializer.h"

namespace engine {

void PlayableDirector::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("playOnAwake", m_playOnAwake);
}

void PlayableDirector::Awake() {
  if (m_playOnAwake) Play();
}

void PlayableDirector::Play() {
  ++m_playCalls;
  m_playing = true;
  m_stopped = false;
}

void PlayableDirector::Pause() {
  ++m_pauseCalls;
  m_playing = false;
}

void PlayableDirector::Resume() {
  if (m_stopped) return;
  ++m_playCalls;
  m_playing = true;
}

void PlayableDirector::Stop() {
  m_playing = false;
  m_stopped = true;
}

}  // namespace engine
