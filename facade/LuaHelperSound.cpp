// The facade's sound: every entry forwards to the sound module.
#include "facade/LuaHelper.h"
#include "platform/sound/SoundModule.h"

namespace Lumora::GameFramework {

using helper_detail::Require;

namespace {

SoundModule& Sound() { return Require(SoundModule::Instance(), "SoundModule"); }

}  // namespace

bool LuaHelper::MusicMute() { return Sound().MusicMute(); }
void LuaHelper::SetMusicMute(bool mute) { Sound().SetMusicMute(mute); }
bool LuaHelper::SoundMute() { return Sound().SoundMute(); }
void LuaHelper::SetSoundMute(bool mute) { Sound().SetSoundMute(mute); }
bool LuaHelper::VoiceMute() { return Sound().VoiceMute(); }
void LuaHelper::SetVoiceMute(bool mute) { Sound().SetVoiceMute(mute); }
float LuaHelper::MusicVolume() { return Sound().MusicVolume(); }
void LuaHelper::SetMusicVolume(float volume) { Sound().SetMusicVolume(volume); }
float LuaHelper::SoundVolume() { return Sound().SoundVolume(); }
void LuaHelper::SetSoundVolume(float volume) { Sound().SetSoundVolume(volume); }
float LuaHelper::VoiceVolume() { return Sound().VoiceVolume(); }
void LuaHelper::SetVoiceVolume(float volume) { Sound().SetVoiceVolume(volume); }

void LuaHelper::PlaySound(const std::string& name) { Sound().Play(name); }

void LuaHelper::StopSound(const std::string& name) { Sound().Stop(name); }

void LuaHelper::StopAllSound() { Sound().StopSound(); }

int LuaHelper::PlaySoundInPosition(const engine::Vector3& pos, const std::string& name) {
  return Sound().Play(pos.x, pos.y, pos.z, name);
}

int LuaHelper::PlaySoundInPositionEx(float x, float y, float z, const std::string& name) {
  return Sound().Play(x, y, z, name);
}

int LuaHelper::PlaySoundInGameObject(engine::GameObject* go, const std::string& name) {
  return Sound().Play(go, name);
}

void LuaHelper::StopSoundById(int id) { Sound().Stop(id); }

float LuaHelper::GetPeakLevel(const std::string& busName, int channel) {
  return Sound().GetPeakLevel(busName, channel);
}

float LuaHelper::GetPeakHoldLevel(const std::string& busName, int channel) {
  return Sound().GetPeakHoldLevel(busName, channel);
}

void LuaHelper::SetInteractiveSoundControl(const std::string& categoryName, const std::string& controlName,
                                           float value) {
  Sound().SetCategoryControl(categoryName, controlName, value);
}

void LuaHelper::SetAmbiDistance(float value) { Sound().SetDistanceControl(value); }

bool LuaHelper::InGamePreview() { return Sound().InGamePreview(); }

}  // namespace Lumora::GameFramework
