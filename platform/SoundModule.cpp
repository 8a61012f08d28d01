#include "platform/SoundModule.h"

#include "assets/config/GameSettingData.h"
#include "engine/PlayerPrefs.h"

namespace Lumora::GameFramework {

void SoundModule::SetMusicMute(bool mute) {
  s_musicMute = mute;
  engine::PlayerPrefs::SetInt(kMusicMuteKey, mute ? 1 : 0);
}

void SoundModule::SetSoundMute(bool mute) {
  s_soundMute = mute;
  engine::PlayerPrefs::SetInt(kSoundMuteKey, mute ? 1 : 0);
}

void SoundModule::SetVoiceMute(bool mute) {
  s_voiceMute = mute;
  engine::PlayerPrefs::SetInt(kVoiceMuteKey, mute ? 1 : 0);
}

void SoundModule::SetMusicVolume(float volume) {
  s_musicVolume = volume;
  engine::PlayerPrefs::SetFloat(kMusicVolumeKey, volume);
}

void SoundModule::SetSoundVolume(float volume) {
  s_soundVolume = volume;
  engine::PlayerPrefs::SetFloat(kSoundVolumeKey, volume);
}

void SoundModule::SetVoiceVolume(float volume) {
  s_voiceVolume = volume;
  engine::PlayerPrefs::SetFloat(kVoiceVolumeKey, volume);
}

void SoundModule::Play(const std::string&) {}

int SoundModule::Play(float, float, float, const std::string&) { return 0; }

int SoundModule::Play(engine::GameObject*, const std::string&) { return 0; }

void SoundModule::Stop(const std::string& name) { Play(name + kStopSuffix); }

void SoundModule::StopSound() { Play(std::string(kStopAllCue)); }

void SoundModule::Stop(int) {}

float SoundModule::GetPeakLevel(const std::string&, int) { return 0.0f; }

float SoundModule::GetPeakHoldLevel(const std::string&, int) { return 0.0f; }

void SoundModule::SetInteractiveSoundControl(const std::string&, const std::string&, float) {}

void SoundModule::SetDistanceControl(float value) {
  for (const SoundDistanceControlData& entry : GameSettingData::Instance().SoundDistanceControls) {
    SetInteractiveSoundControl(entry.category, entry.control, value);
  }
}

}  // namespace Lumora::GameFramework
