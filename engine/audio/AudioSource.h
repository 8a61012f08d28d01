// AudioSource: a scene component holding one middleware source. The source
// is made on first use and destroyed with the component; a play places it
// at its object's world position first. Disabling the component disables
// the source (its playbacks go on, as the middleware's do).
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/audio/AudioMiddleware.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  // The middleware's source id (made when missing); 0 without a middleware.
  int SourceId();

  bool use3D() const { return m_use3D; }
  void SetUse3D(bool use3D);
  bool lowLatency() const { return m_lowLatency; }
  // Taken when the source is made.
  void SetLowLatency(bool on) { m_lowLatency = on; }

  // Starts the cue of a loaded sheet; the playback id, 0 when nothing starts.
  uint32_t Play(const std::string& sheet, const std::string& cue);
  void Stop();
  AudioSourceStatus Status() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int m_source = 0;
  bool m_use3D = true;
  bool m_lowLatency = false;
};

}  // namespace engine
