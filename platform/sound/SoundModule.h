// SoundModule: music, sound effects and voice through the audio middleware
// (engine/audio). Cues are named; "config/sound_mapping.asset" says which
// cue sheet holds each cue and what kind of sound the sheet carries.
//
//   - three shared sources under GameData.RootAudio (music, sound, voice)
//     and a pool of positional sources;
//   - mutes and volumes in stored preferences, applied as the master
//     control of each channel's category;
//   - sheets loaded on first play (voice per language folder), unloaded by a
//     clock every ConfigData.AssetClearTime seconds once idle for more than
//     ConfigData.AssetCacheTime seconds;
//   - music: block changes without restarts, a substitute while a sheet is
//     not downloaded, the start delay, requests remembered while silenced.
//
// The playing members are virtual so that a test can register a recording
// module under this module's name. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ModuleBase.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "platform/SoundType.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace Lumora::GameFramework {

class SoundConfig;

class SoundModule : public ModuleBase<SoundModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.SoundModule")
 public:
  static constexpr const char* kMusicMuteKey = "__KEY_MUSIC_MUTE__";
  static constexpr const char* kSoundMuteKey = "__KEY_SOUND_MUTE__";
  static constexpr const char* kVoiceMuteKey = "__KEY_VOICE_MUTE__";
  static constexpr const char* kMusicVolumeKey = "__KEY_MUSIC_VOLUME__";
  static constexpr const char* kSoundVolumeKey = "__KEY_SOUND_VOLUME__";
  static constexpr const char* kVoiceVolumeKey = "__KEY_VOICE_VOLUME__";
  // The keys of older clients.
  static constexpr const char* kOldMusicKey = "MusicKey";
  static constexpr const char* kOldSoundKey = "EfffectSoundKey";
  static constexpr const char* kAcfCodeKey = "__SOUND_ACF_CODE__";
  // The cue that stops every sound, and the suffix of a cue's stop cue.
  static constexpr const char* kStopAllCue = "common_SoundStop";
  static constexpr const char* kStopSuffix = "_stop";
  // Each channel's category and its master control.
  static constexpr const char* kMusicCategory = "Music";
  static constexpr const char* kSoundCategory = "Sound";
  static constexpr const char* kVoiceCategory = "Voice";
  static constexpr const char* kMusicControl = "MusicVolume";
  static constexpr const char* kSoundControl = "SoundVolume";
  static constexpr const char* kVoiceControl = "VoiceVolume";
  // Below this a channel is silent.
  static constexpr float kMinVolume = 0.05f;

  struct SheetInfo {
    SoundType soundType = SoundType::Music;
    bool persistent = false;  // never unloaded while idle
    bool playing = false;     // set by every play, cleared when unloaded for idleness
    float releaseTime = 0;    // real time its last playback was seen ended; 0 while in use
    std::vector<uint32_t> playbacks;
  };

  // Makes the three shared sources and subscribes to the middleware.
  SoundModule();
  ~SoundModule() override;

  // Ready at once: the preferences, the substitutes and the sound table.
  void Init() override;
  // Forgets the ids; destroys the positional sources. The clock stays.
  void UnInit() override;
  // Starts the clean-up clock.
  void StartGame() override;
  // Forgets the current music once its playback is gone.
  void Update(float dt) override;

  // Plays the cue on the shared source of its sheet's type.
  virtual void Play(const std::string& name);
  // On a pooled source at pos under the audio root: a new id (from 1), or 0
  // when the name does not resolve or its type is silenced.
  virtual int Play(float x, float y, float z, const std::string& name);
  int Play(const engine::Vector3& pos, const std::string& name) { return Play(pos.x, pos.y, pos.z, name); }
  // On the object's own source (added when missing); ids as above.
  virtual int Play(engine::GameObject* go, const std::string& name);
  // On a given source, without the music delay or the waiting music: the
  // playback id, 0 when nothing played.
  uint32_t Play(engine::AudioSource* source, const std::string& name);
  // Plays name + "_stop".
  virtual void Stop(const std::string& name);
  // Plays "common_SoundStop".
  virtual void StopSound();
  // Stops the playback stored under id and forgets it; unknown ids are ignored.
  virtual void Stop(int id);

  // A mute sets the channel's master control to 0, or to its volume. A
  // volume set while muted is stored (and saved) and applied on unmute.
  bool MusicMute() const { return m_musicMute; }
  void SetMusicMute(bool mute);
  bool SoundMute() const { return m_soundMute; }
  void SetSoundMute(bool mute);
  bool VoiceMute() const { return m_voiceMute; }
  void SetVoiceMute(bool mute);
  float MusicVolume() const { return m_musicVolume; }
  void SetMusicVolume(float volume);
  float SoundVolume() const { return m_soundVolume; }
  void SetSoundVolume(float volume);
  float VoiceVolume() const { return m_voiceVolume; }
  void SetVoiceVolume(float volume);
  virtual bool InGamePreview() const { return m_inGamePreview; }

  // Levels of a bus channel; 0 for a channel the bus does not have.
  virtual float GetPeakLevel(const std::string& busName, int channel);
  virtual float GetPeakHoldLevel(const std::string& busName, int channel);
  virtual void SetCategoryControl(const std::string& categoryName, const std::string& controlName, float value);
  // SetCategoryControl for every pair of GameSettingData::SoundDistanceControls, in order.
  virtual void SetDistanceControl(float value);

  // The clean-up clock's tick.
  void CleanUp();
  // Applies a sound table as Init does with the one it loads: sheets not in
  // use go, the settings file is registered when none is left, the cue map
  // and the sheets' kinds are rebuilt.
  void ApplyMapping(const SoundConfig& config);

  // --- state, for tests and tools
  const std::unordered_map<std::string, SheetInfo>& Sheets() const { return m_sheets; }
  const std::string& CurrentMusicCue() const { return m_currentMusicCueName; }
  const std::string& CurrentMusicFullName() const { return m_currentMusicFullName; }
  const std::string& WaitMusicName() const { return m_waitMusicName; }
  uint32_t CurrentMusicPlayback() const { return m_currentMusicPlayback; }
  engine::AudioSource* MusicSource() const { return m_music.Get(); }
  engine::AudioSource* SoundSource() const { return m_sound.Get(); }
  engine::AudioSource* VoiceSource() const { return m_voice.Get(); }
  size_t PooledSources() const { return m_sourcePool.size(); }
  size_t PositionSources() const { return m_positionSources.size(); }
  // The playback stored under a positional id; 0 when none.
  uint32_t PlaybackOf(int id) const;
  // Where the loose files lie; "./" unless set.
  void SetSoundFullPath(std::string path) { m_soundFullPath = std::move(path); }

 private:
  struct Resolved {
    const std::string* sheet = nullptr;
    std::string cue;
    int block = -1;
  };

  bool Resolve(const std::string& name, Resolved& out) const;
  bool IsSkip(SoundType type) const;
  SheetInfo& SheetOf(const std::string& sheet);
  uint32_t DoPlay(engine::AudioSource* source, const std::string& name, const Resolved& resolved);
  bool LoadSheet(const std::string& sheet);
  std::string FindSoundFile(const std::string& name, const char* extension, const std::string& language) const;
  void RetryWaitMusic();
  void ApplyChannel(const char* category, const char* control, bool mute, float volume);
  void EnsureSources();
  engine::Transform* AudioRoot();
  void ReadPreferences();
  void LoadTables();

  std::unordered_map<std::string, std::string> m_cue2Sheet;
  std::unordered_map<std::string, SheetInfo> m_sheets;
  std::unordered_map<std::string, std::string> m_substitutes;
  engine::Ref<engine::AudioSource> m_music;
  engine::Ref<engine::AudioSource> m_sound;
  engine::Ref<engine::AudioSource> m_voice;
  bool m_musicMute = false;
  bool m_soundMute = false;
  bool m_voiceMute = false;
  float m_musicVolume = 1.0f;
  float m_soundVolume = 1.0f;
  float m_voiceVolume = 1.0f;
  std::string m_currentMusicCueName;
  std::string m_currentMusicFullName;
  std::string m_waitMusicName;
  uint32_t m_currentMusicPlayback = 0;
  int m_delayId = 0;
  bool m_inGamePreview = false;
  std::unordered_map<std::string, std::string> m_languages;
  std::string m_soundFullPath = "./";
  int m_3dId = 0;
  std::unordered_map<int, uint32_t> m_3dPlaybacks;
  std::deque<engine::Ref<engine::AudioSource>> m_sourcePool;
  std::vector<engine::Ref<engine::AudioSource>> m_positionSources;
  std::vector<int> m_keyBuffer;
  engine::Ref<engine::GameObject> m_audioRoot;  // made when GameData has none
  bool m_clockStarted = false;
};

}  // namespace Lumora::GameFramework
