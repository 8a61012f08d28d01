/*
 * Links a scene component to one middleware source. SourceId makes the source and stores its id,
 * Play goes through it, and the other methods reach the middleware only when a source already
 * exists. The middleware is looked up on each call, as it can be absent.
 */
#include "engine/audio/AudioSource.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

int AudioSource::SourceId() {
  AudioMiddleware* audio = AudioMiddleware::Current();
  if (!audio) return 0;
  if (m_source == 0) {
    m_source = audio->CreateSource(m_use3D, m_lowLatency);
    // OnEnable and OnDisable tell the middleware nothing while there is no source, so the present
    // state is handed over here.
    audio->SetSourceEnabled(m_source, isActiveAndEnabled());
  }
  return m_source;
}

void AudioSource::SetUse3D(bool use3D) {
  m_use3D = use3D;
  if (AudioMiddleware* audio = AudioMiddleware::Current(); audio && m_source) audio->SetSource3D(m_source, use3D);
}

uint32_t AudioSource::Play(const std::string& sheet, const std::string& cue) {
  const int source = SourceId();
  if (!source) return 0;
  AudioMiddleware* audio = AudioMiddleware::Current();
  // Set once per play; a moving object does not carry the source along until the next one.
  audio->SetSourcePosition(source, transform()->Position());
  return audio->Start(source, sheet, cue);
}

void AudioSource::Stop() {
  if (AudioMiddleware* audio = AudioMiddleware::Current(); audio && m_source) audio->StopSource(m_source);
}

AudioSourceStatus AudioSource::Status() const {
  AudioMiddleware* audio = AudioMiddleware::Current();
  if (!audio || !m_source) return AudioSourceStatus::Stop;
  return audio->SourceStatus(m_source);
}

void AudioSource::OnEnable() {
  if (AudioMiddleware* audio = AudioMiddleware::Current(); audio && m_source) audio->SetSourceEnabled(m_source, true);
}

void AudioSource::OnDisable() {
  if (AudioMiddleware* audio = AudioMiddleware::Current(); audio && m_source) audio->SetSourceEnabled(m_source, false);
}

void AudioSource::OnDestroy() {
  if (AudioMiddleware* audio = AudioMiddleware::Current(); audio && m_source) audio->DestroySource(m_source);
  m_source = 0;
}

}  // namespace engine
