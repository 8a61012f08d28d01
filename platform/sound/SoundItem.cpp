#include "platform/sound/SoundItem.h"

#include "core/RegisteredModule.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/audio/AudioSource.h"
#include "platform/sound/SoundModule.h"

namespace Lumora::GameFramework {

void SoundItem::Transfer(engine::Serializer& s) {
  s.Field("use3D", use3D);
  s.Field("standaloneIn2D", standaloneIn2D);
  s.Field("StopInDisable", StopInDisable);
  s.Field("isIgnoreScenePause", isIgnoreScenePause);
  s.Field("CueNames", CueNames);
}

void SoundItem::OnEnable() { Play(CueNames); }

void SoundItem::OnDisable() {
  if (StopInDisable) Stop();
}

void SoundItem::Play(const std::vector<std::string>& cueNames) {
  if (ms_pause && !isIgnoreScenePause) return;
  for (const std::string& name : cueNames) PlayOne(name);
}

void SoundItem::Play(const std::string& cueName) {
  if (ms_pause && !isIgnoreScenePause) return;
  PlayOne(cueName);
}

void SoundItem::PlayOne(const std::string& cueName) {
  SoundModule* sounds = FindRegisteredModule<SoundModule>();
  if (!sounds) return;
  if (!use3D && !standaloneIn2D) {
    sounds->Play(cueName);
    return;
  }
  if (!m_source.Get()) {
    m_source = gameObject()->AddComponent<engine::AudioSource>();
    m_source->SetUse3D(use3D);
  }
  sounds->Play(m_source.Get(), cueName);
}

void SoundItem::Stop() {
  if (engine::AudioSource* source = m_source.Get()) source->Stop();
}

}  // namespace Lumora::GameFramework
