// VisualEffect: an effect graph, headless: whether it plays, and how often
// it was asked to play and to stop.
#pragma once

#include "engine/Component.h"

namespace engine {

class VisualEffect : public Behaviour {
 public:
  VisualEffect() = default;
  std::string TypeName() const override { return "VisualEffect"; }

  void Play() {
    m_playing = true;
    ++m_playCount;
  }
  void Stop() {
    m_playing = false;
    ++m_stopCount;
  }
  bool isPlaying() const { return m_playing; }
  int playCount() const { return m_playCount; }
  int stopCount() const { return m_stopCount; }

 private:
  bool m_playing = true;
  int m_playCount = 0;
  int m_stopCount = 0;
};

}  // namespace engine
