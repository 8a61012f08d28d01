// SoundModule: music, sound and voice. Registered by the module framework.
// For now a stand-in with the interface the scripts' sound calls reach: the
// channel mutes and volumes are stored (and saved in stored preferences);
// there is no sound table yet, so every cue is unknown: nothing plays and the
// positioned plays answer 0. The playing members are virtual so that a test
// can register a recording module under this module's name.
#pragma once

#include <string>

#include "core/ModuleBase.h"

namespace engine {
class GameObject;
}

namespace Lumora::GameFramework {

class SoundModule : public Lumora::GameFramework::ModuleBase<SoundModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.SoundModule")
 public:
  static constexpr const char* kMusicMuteKey = "__KEY_MUSIC_MUTE__";
  static constexpr const char* kSoundMuteKey = "__KEY_SOUND_MUTE__";
  static constexpr const char* kVoiceMuteKey = "__KEY_VOICE_MUTE__";
  static constexpr const char* kMusicVolumeKey = "__KEY_MUSIC_VOLUME__";
  static constexpr const char* kSoundVolumeKey = "__KEY_SOUND_VOLUME__";
  static constexpr const char* kVoiceVolumeKey = "__KEY_VOICE_VOLUME__";
  // The cue that stops every sound, and the suffix of a cue's stop cue.
  static constexpr const char* kStopAllCue = "common_SoundStop";
  static constexpr const char* kStopSuffix = "_stop";

  // Channel switches: set stores the value and saves it.
  static bool MusicMute() { return s_musicMute; }
  static void SetMusicMute(bool mute);
  static bool SoundMute() { return s_soundMute; }
  static void SetSoundMute(bool mute);
  static bool VoiceMute() { return s_voiceMute; }
  static void SetVoiceMute(bool mute);
  static float MusicVolume() { return s_musicVolume; }
  static void SetMusicVolume(float volume);
  static float SoundVolume() { return s_soundVolume; }
  static void SetSoundVolume(float volume);
  static float VoiceVolume() { return s_voiceVolume; }
  static void SetVoiceVolume(float volume);

  // Plays the named cue on the channel of its sound type.
  virtual void Play(const std::string& name);
  // A positioned play: its id (from 1), or 0 when nothing plays.
  virtual int Play(float x, float y, float z, const std::string& name);
  virtual int Play(engine::GameObject* go, const std::string& name);
  // Plays name + "_stop".
  virtual void Stop(const std::string& name);
  // Plays "common_SoundStop".
  virtual void StopSound();
  // Stops a positioned play; unknown ids are ignored.
  virtual void Stop(int id);
  // Levels of a bus channel; 0 for a channel the bus does not have.
  virtual float GetPeakLevel(const std::string& busName, int channel);
  virtual float GetPeakHoldLevel(const std::string& busName, int channel);
  virtual void SetInteractiveSoundControl(const std::string& categoryName, const std::string& controlName,
                                          float value);
  // SetInteractiveSoundControl for every (category, control) pair of the game
  // settings' sound-distance list, in order.
  virtual void SetDistanceControl(float value);
  virtual bool InGamePreview() const { return false; }

 private:
  static inline bool s_musicMute = false;
  static inline bool s_soundMute = false;
  static inline bool s_voiceMute = false;
  static inline float s_musicVolume = 1.0f;
  static inline float s_soundVolume = 1.0f;
  static inline float s_voiceVolume = 1.0f;
};

}  // namespace Lumora::GameFramework
