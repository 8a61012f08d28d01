// A small on-screen frame-rate counter: writes the frames per second into the
// UI text of its object every UpdateInterval seconds of real time.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace Lumora::GameFramework {

class TextFps : public engine::Behaviour {
 public:
  float UpdateInterval = 0.5f;

  int32_t Fps() const { return m_fps; }

 protected:
  void Start() override;
  void Update() override;

 private:
  // Real time of the last refresh; 0 at first, so the first interval is
  // measured from process start.
  float m_lastRefresh = 0.0f;
  int32_t m_fps = 0;
  int32_t m_frames = 0;
  engine::Ref<engine::Text> m_text;
};

}  // namespace Lumora::GameFramework
