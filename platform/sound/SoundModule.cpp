#include "platform/sound/SoundModule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>

#include "assets/AssetModule.h"
#include "assets/LoadModule.h"
#include "assets/config/GameSettingData.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "core/RegisteredModule.h"
#include "core/SubstituteMapping.h"
#include "core/TimerModule.h"
#include "engine/Asset.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/StringFormat.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TweenPackage.h"
#include "engine/audio/AudioMiddleware.h"
#include "engine/audio/AudioSource.h"
#include "lua/LuaEventMgr.h"
#include "platform/SoundConfig.h"

namespace Lumora::GameFramework {

namespace {

engine::AudioSource* AddSource(engine::GameObject* go, bool use3D, bool lowLatency) {
  auto* source = go->AddComponent<engine::AudioSource>();
  source->SetUse3D(use3D);
  source->SetLowLatency(lowLatency);
  source->SourceId();
  return source;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// --- construction, Init, UnInit -----------------------------------------------

SoundModule::SoundModule() {
  m_languages = {{"zh_tw", "zh"}, {"zh_cn", "zh"}};
  m_keyBuffer.reserve(64);
  if (engine::AudioMiddleware* audio = engine::AudioMiddleware::Current()) {
    m_inGamePreview = audio->InGamePreview();
    audio->SetSequenceHandler([](const std::string& tag, uint64_t position) {
      LuaEventMgr::Instance().CallFunc(LuaEventDefine::SOUND_EVENT_CALLBACK, tag, position);
    });
    audio->SetErrorHandler([](const std::string&) {});  // reports are dropped
  }
  EnsureSources();
}

SoundModule::~SoundModule() {
  if (engine::AudioMiddleware* audio = engine::AudioMiddleware::Current()) {
    audio->SetSequenceHandler(nullptr);
    audio->SetErrorHandler(nullptr);
  }
  if (m_delayId) engine::TweenPackage::Cancel(m_delayId);
  if (TimerModule* timers = FindRegisteredModule<TimerModule>(); timers && m_clockStarted) {
    timers->Remove(TimerModule::TimerHandler::Of(this, &SoundModule::CleanUp));
  }
}

engine::Transform* SoundModule::AudioRoot() {
  if (GameData* data = GameConfig::gameData.Get(); data && data->RootAudio.Get()) return data->RootAudio.Get();
  if (!m_audioRoot.Get()) {
    if (!engine::Engine::Current()) return nullptr;
    m_audioRoot = engine::GameObject::Create("audio");
  }
  return m_audioRoot->transform();
}

void SoundModule::EnsureSources() {
  if (m_music.Get() && m_sound.Get() && m_voice.Get()) return;
  engine::Transform* root = AudioRoot();
  if (!root) return;
  engine::GameObject* go = root->gameObject();
  if (!m_music.Get()) m_music = AddSource(go, false, false);
  if (!m_sound.Get()) m_sound = AddSource(go, false, true);
  if (!m_voice.Get()) m_voice = AddSource(go, false, true);
}

void SoundModule::Init() {
  ModuleBase::Init();
  EnsureSources();
  ReadPreferences();
  LoadTables();
}

void SoundModule::ReadPreferences() {
  using engine::PlayerPrefs;
  const GameSettingData& settings = GameSettingData::Instance();
  m_musicMute = PlayerPrefs::GetInt(kMusicMuteKey, 0) == 1;
  m_soundMute = PlayerPrefs::GetInt(kSoundMuteKey, 0) == 1;
  m_voiceMute = PlayerPrefs::GetInt(kVoiceMuteKey, 0) == 1;
  m_musicVolume = PlayerPrefs::GetFloat(kMusicVolumeKey, settings.MusicInitVolume);
  m_soundVolume = PlayerPrefs::GetFloat(kSoundVolumeKey, settings.SoundInitVolume);
  m_voiceVolume = PlayerPrefs::GetFloat(kVoiceVolumeKey, settings.SoundInitVolume);
  if (!PlayerPrefs::HasKey(kMusicVolumeKey)) m_musicVolume = PlayerPrefs::GetFloat(kOldMusicKey, settings.MusicInitVolume);
  if (!PlayerPrefs::HasKey(kSoundVolumeKey)) {
    m_soundVolume = PlayerPrefs::GetFloat(kOldSoundKey, settings.SoundInitVolume);
    // A voice volume of its own is kept: the older key only stands in for a missing one.
    if (!PlayerPrefs::HasKey(kVoiceVolumeKey)) m_voiceVolume = m_soundVolume;
  }
}

void SoundModule::LoadTables() {
  const ConfigData& config = ConfigData::Instance();
  m_substitutes.clear();
  LoadModule* loads = FindRegisteredModule<LoadModule>();
  if (!loads) {
    ApplyMapping(SoundConfig{});
    return;
  }
  if (config.AssetBundleMode && config.EnableAssetSplit && loads->HasAsset(SubstituteMapping::kAssetPath)) {
    loads->LoadAssetImmediate<engine::DataAsset>(SubstituteMapping::kAssetPath, [this](engine::DataAsset* asset) {
      if (!asset) return;
      for (const SubstituteMapping::Data& row : SubstituteMapping::FromData(asset->data()).sounds) {
        for (const std::string& name : row.assets) m_substitutes[name] = row.substitute;
      }
    });
  }
  SoundConfig sounds;
  if (!loads->HasAsset(SoundConfig::kAssetPath)) {
    ApplyMapping(sounds);
    return;
  }
  loads->LoadAssetImmediate<engine::DataAsset>(SoundConfig::kAssetPath, [&sounds](engine::DataAsset* asset) {
    if (asset) sounds = SoundConfig::FromData(asset->data());
  });
  ApplyMapping(sounds);
}

void SoundModule::ApplyMapping(const SoundConfig& config) {
  const ConfigData& cfg = ConfigData::Instance();
  engine::AudioMiddleware* audio = engine::AudioMiddleware::Current();
  // Is the settings file a new patch?
  bool newSettings = false;
  if (cfg.EnableHotFix && cfg.AssetBundleMode) {
    const std::string acf = engine::StringFormat("acf_{0}", {config.projectName});
    AssetModule* assets = FindRegisteredModule<AssetModule>();
    std::shared_ptr<AssetDataInfo> info;
    if (assets && assets->GetPatchInfo(acf, info) && info->IsFileExist()) {
      if (engine::PlayerPrefs::GetString(kAcfCodeKey) != info->code) {
        newSettings = true;
        engine::PlayerPrefs::SetString(kAcfCodeKey, info->code);
      }
    } else if (assets && assets->GetAssetInfo(acf, info)) {
      engine::PlayerPrefs::SetString(kAcfCodeKey, info->code);
    }
  }
  // Only music, stinger and voice sheets in use survive.
  std::vector<std::string> names;
  names.reserve(m_sheets.size());
  for (const auto& [name, sheet] : m_sheets) names.push_back(name);
  for (const std::string& name : names) {
    const SheetInfo& sheet = m_sheets.at(name);
    if (newSettings || sheet.soundType == SoundType::Sound || !sheet.playing || sheet.releaseTime != 0) {
      if (audio) audio->RemoveCueSheet(name);
      m_sheets.erase(name);
    }
  }
  if (!config.datas.empty() && m_sheets.empty()) {
    const std::string path = FindSoundFile(config.projectName, "acf", "");
    if (audio && !path.empty()) audio->RegisterSettingsFile(path);
    SetMusicMute(m_musicMute);
    SetSoundMute(m_soundMute);
    SetVoiceMute(m_voiceMute);
  }
  config.InitTo(m_cue2Sheet);
  for (const SoundConfig::Data& row : config.datas) {
    SheetInfo& sheet = m_sheets[row.name];
    sheet.soundType = row.soundType;
    sheet.persistent = row.persistent;
  }
}

void SoundModule::UnInit() {
  ModuleBase::UnInit();
  m_3dPlaybacks.clear();
  for (auto& ref : m_positionSources) {
    if (engine::AudioSource* source = ref.Get()) {
      source->Stop();
      engine::Object::Destroy(source->gameObject());
    }
  }
  m_positionSources.clear();
  for (auto& ref : m_sourcePool) {
    if (engine::AudioSource* source = ref.Get()) engine::Object::Destroy(source->gameObject());
  }
  m_sourcePool.clear();
}

void SoundModule::StartGame() {
  TimerModule* timers = FindRegisteredModule<TimerModule>();
  if (!timers) return;
  timers->AddClock(TimerModule::TimerHandler::Of(this, &SoundModule::CleanUp),
                   static_cast<float>(ConfigData::Instance().AssetClearTime), 0);
  m_clockStarted = true;
}

void SoundModule::Update(float) {
  engine::AudioMiddleware* audio = engine::AudioMiddleware::Current();
  if (!audio || m_currentMusicCueName.empty()) return;
  if (audio->PlaybackStatus(m_currentMusicPlayback) == engine::AudioPlaybackStatus::Removed) {
    m_currentMusicCueName.clear();
    m_currentMusicFullName.clear();
  }
}

// --- names -------------------------------------------------------------------

bool SoundModule::Resolve(const std::string& name, Resolved& out) const {
  out.block = -1;
  if (auto it = m_cue2Sheet.find(name); it != m_cue2Sheet.end()) {
    out.sheet = &it->second;
    out.cue = name;
    return true;
  }
  const size_t colon = name.find(':');
  if (colon == std::string::npos) return false;
  auto it = m_cue2Sheet.find(name.substr(0, colon));
  if (it == m_cue2Sheet.end()) return false;
  out.sheet = &it->second;
  out.cue = it->first;
  // One block of the list, chosen at random.
  const std::string_view list = std::string_view(name).substr(colon + 1);
  const int parts = static_cast<int>(std::count(list.begin(), list.end(), '|')) + 1;
  int pick = engine::Random::Range(0, parts);
  size_t start = 0;
  for (; pick > 0; --pick) start = list.find('|', start) + 1;
  const size_t end = list.find('|', start);
  const std::string_view part = list.substr(start, end == std::string_view::npos ? list.size() - start : end - start);
  int block = -1;
  const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), block);
  if (ec != std::errc() || ptr != part.data() + part.size() || part.empty()) {
    engine::Debug::LogWarningFormat("SoundModule: block list of {} does not parse; the cue plays from its start",
                                    name);
    block = -1;
  }
  out.block = block;
  return true;
}

bool SoundModule::IsSkip(SoundType type) const {
  switch (type) {
    case SoundType::Sound: return m_soundMute || m_soundVolume < kMinVolume;
    case SoundType::Voice: return m_voiceMute || m_voiceVolume < kMinVolume;
    case SoundType::Music:
    case SoundType::Stinger: return m_musicMute || m_musicVolume < kMinVolume;
  }
  return true;
}

SoundModule::SheetInfo& SoundModule::SheetOf(const std::string& sheet) { return m_sheets[sheet]; }

// --- playing -----------------------------------------------------------------

void SoundModule::Play(const std::string& name) {
  Resolved r;
  if (!Resolve(name, r)) return;
  EnsureSources();
  const SoundType type = SheetOf(*r.sheet).soundType;
  if (IsSkip(type)) {
    if (type == SoundType::Music) m_waitMusicName = name;
    return;
  }
  if (type == SoundType::Music) {
    m_waitMusicName.clear();
    const float delay = ConfigData::Instance().DelayPlayMusic;
    if (delay > 0.001f) {
      if (m_delayId) engine::TweenPackage::Cancel(m_delayId);
      m_delayId = engine::TweenPackage::DelayedCall(delay, [this, name] {
                    m_delayId = 0;
                    Resolved again;
                    if (Resolve(name, again)) DoPlay(m_music.Get(), name, again);
                  }).id();
      return;
    }
  }
  engine::AudioSource* source = nullptr;
  switch (type) {
    case SoundType::Music:
    case SoundType::Stinger: source = m_music.Get(); break;
    case SoundType::Voice: source = m_voice.Get(); break;
    case SoundType::Sound: source = m_sound.Get(); break;
  }
  DoPlay(source, name, r);
}

uint32_t SoundModule::Play(engine::AudioSource* source, const std::string& name) {
  Resolved r;
  if (!Resolve(name, r)) return 0;
  return DoPlay(source, name, r);
}

uint32_t SoundModule::DoPlay(engine::AudioSource* source, const std::string& name, const Resolved& resolved) {
  engine::AudioMiddleware* audio = engine::AudioMiddleware::Current();
  if (!source || !audio) return 0;
  Resolved r = resolved;
  const bool musicPath = source == m_music.Get() && SheetOf(*r.sheet).soundType == SoundType::Music;
  if (musicPath) {
    const ConfigData& config = ConfigData::Instance();
    if (config.AssetBundleMode) {
      if (auto sub = m_substitutes.find(r.cue); sub != m_substitutes.end()) {
        AssetModule* assets = FindRegisteredModule<AssetModule>();
        const std::string& sheet = *r.sheet;
        const bool missing = assets && (!assets->IsAssetDownloaded(engine::StringFormat("{0}_{1}", {"awb", sheet})) ||
                                        !assets->IsAssetDownloaded(engine::StringFormat("{0}_{1}", {"acb", sheet})));
        if (missing) {
          // A substitute that does not resolve plays nothing.
          if (!Resolve(sub->second, r)) return 0;
        }
      }
    }
    const engine::AudioSourceStatus status = source->Status();
    const bool busy = status == engine::AudioSourceStatus::Playing || status == engine::AudioSourceStatus::Prep;
    if (busy && m_currentMusicCueName == r.cue) {
      if (name == m_currentMusicFullName) return m_currentMusicPlayback;
      m_currentMusicFullName = name;
      // Another block moves there; the block playing goes on.
      if (audio->CurrentBlock(m_currentMusicPlayback) != r.block && r.block != -1) {
        audio->SetNextBlock(m_currentMusicPlayback, r.block);
      }
      return m_currentMusicPlayback;
    }
  }
  const std::string sheetName = *r.sheet;
  if (!LoadSheet(sheetName)) return 0;
  const uint32_t playback = source->Play(sheetName, r.cue);
  if (!playback) return 0;
  SheetInfo& sheet = SheetOf(sheetName);
  sheet.playbacks.push_back(playback);
  sheet.releaseTime = 0;
  sheet.playing = true;
  if (musicPath) {
    m_currentMusicPlayback = playback;
    m_currentMusicCueName = r.cue;
    m_currentMusicFullName = name;
  }
  if (r.block != -1 && audio->CurrentBlock(playback) != r.block) audio->SetNextBlock(playback, r.block);
  return playback;
}

bool SoundModule::LoadSheet(const std::string& sheetName) {
  engine::AudioMiddleware* audio = engine::AudioMiddleware::Current();
  if (!audio) return false;
  if (audio->IsCueSheetLoaded(sheetName)) return true;
  auto it = m_sheets.find(sheetName);
  if (it == m_sheets.end()) return false;
  std::string language;
  std::string acb;
  if (it->second.soundType == SoundType::Voice) {
    auto lang = m_languages.find(GameConfig::Language);
    language = lang != m_languages.end() ? lang->second : GameConfig::Language;
    acb = FindSoundFile(sheetName, "acb", language);
    if (acb.empty()) {
      language = "en";
      acb = FindSoundFile(sheetName, "acb", language);
    }
    if (acb.empty()) {
      language.clear();
      acb = FindSoundFile(sheetName, "acb", language);
    }
  } else {
    acb = FindSoundFile(sheetName, "acb", language);
  }
  if (acb.empty()) return false;
  const std::string awb = FindSoundFile(sheetName, "awb", language);
  return audio->AddCueSheet(sheetName, acb, awb);
}

std::string SoundModule::FindSoundFile(const std::string& name, const char* extension,
                                       const std::string& language) const {
  if (ConfigData::Instance().AssetBundleMode) {
    const std::string asset = language.empty() ? engine::StringFormat("{0}_{1}", {extension, name})
                                               : engine::StringFormat("{0}_{1}_{2}", {extension, language, name});
    AssetModule* assets = FindRegisteredModule<AssetModule>();
    std::shared_ptr<AssetDataInfo> info;
    if (!assets || !assets->GetAssetInfo(asset, info) || !info->IsFileExist()) return {};
    if (info->status == AssetStatus::DOWNLOADED) return info->GetFullPath();
    return info->GetFileNameWithSubPath();
  }
  std::string folder = m_soundFullPath + "/";
  if (!language.empty()) folder += language + "/";
  const std::string file = engine::StringFormat("{0}.{1}", {name, extension});
  if (m_inGamePreview) {
    std::string preview = folder + "inGamePreview/" + file;
    if (FileExists(preview)) return preview;
  }
  std::string path = folder + file;
  return FileExists(path) ? path : std::string();
}

int SoundModule::Play(float x, float y, float z, const std::string& name) {
  Resolved r;
  if (!Resolve(name, r) || IsSkip(SheetOf(*r.sheet).soundType)) return 0;
  engine::Transform* root = AudioRoot();
  if (!root) return 0;
  const int id = ++m_3dId;
  engine::AudioSource* source = nullptr;
  while (!source && !m_sourcePool.empty()) {
    source = m_sourcePool.front().Get();
    m_sourcePool.pop_front();
  }
  if (!source) source = AddSource(engine::GameObject::Create("sound", root), true, false);
  source->SetEnabled(true);
  source->transform()->SetLocalPosition(engine::Vector3(x, y, z));
  m_positionSources.emplace_back(source);
  m_3dPlaybacks[id] = DoPlay(source, name, r);
  return id;
}

int SoundModule::Play(engine::GameObject* go, const std::string& name) {
  Resolved r;
  if (!go || !Resolve(name, r) || IsSkip(SheetOf(*r.sheet).soundType)) return 0;
  const int id = ++m_3dId;
  engine::AudioSource* source = go->GetComponent<engine::AudioSource>();
  if (!source) source = AddSource(go, true, false);
  m_3dPlaybacks[id] = DoPlay(source, name, r);
  return id;
}

void SoundModule::Stop(const std::string& name) { Play(engine::StringFormat("{0}_stop", {name})); }

void SoundModule::StopSound() { Play(std::string(kStopAllCue)); }

void SoundModule::Stop(int id) {
  auto it = m_3dPlaybacks.find(id);
  if (it == m_3dPlaybacks.end()) return;
  if (engine::AudioMiddleware* audio = engine::AudioMiddleware::Current()) audio->StopPlayback(it->second);
  m_3dPlaybacks.erase(it);
}

uint32_t SoundModule::PlaybackOf(int id) const {
  auto it = m_3dPlaybacks.find(id);
  return it == m_3dPlaybacks.end() ? 0 : it->second;
}

// --- volumes and mutes ---------------------------------------------------------

namespace {

// A NaN or infinite volume would count as audible, reach the middleware and be saved for
// every later start: it is refused. Any other is held to 0..1.
std::optional<float> UsableVolume(const char* channel, float volume) {
  if (!std::isfinite(volume)) {
    engine::Debug::LogWarningFormat("SoundModule: {} volume {} is not a finite number; it is ignored", channel,
                                    volume);
    return std::nullopt;
  }
  return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

void SoundModule::ApplyChannel(const char* category, const char* control, bool mute, float volume) {
  if (engine::AudioMiddleware* audio = engine::AudioMiddleware::Current()) {
    audio->SetCategoryControl(category, control, mute ? 0.0f : volume);
  }
}

void SoundModule::SetMusicMute(bool mute) {
  m_musicMute = mute;
  ApplyChannel(kMusicCategory, kMusicControl, mute, m_musicVolume);
  engine::PlayerPrefs::SetInt(kMusicMuteKey, mute ? 1 : 0);
  RetryWaitMusic();
}

void SoundModule::SetSoundMute(bool mute) {
  m_soundMute = mute;
  ApplyChannel(kSoundCategory, kSoundControl, mute, m_soundVolume);
  engine::PlayerPrefs::SetInt(kSoundMuteKey, mute ? 1 : 0);
}

void SoundModule::SetVoiceMute(bool mute) {
  m_voiceMute = mute;
  ApplyChannel(kVoiceCategory, kVoiceControl, mute, m_voiceVolume);
  engine::PlayerPrefs::SetInt(kVoiceMuteKey, mute ? 1 : 0);
}

void SoundModule::SetMusicVolume(float volume) {
  const std::optional<float> usable = UsableVolume("music", volume);
  if (!usable) return;
  m_musicVolume = *usable;
  engine::PlayerPrefs::SetFloat(kMusicVolumeKey, *usable);
  if (!m_musicMute) ApplyChannel(kMusicCategory, kMusicControl, false, *usable);
  RetryWaitMusic();
}

void SoundModule::SetSoundVolume(float volume) {
  const std::optional<float> usable = UsableVolume("sound", volume);
  if (!usable) return;
  m_soundVolume = *usable;
  engine::PlayerPrefs::SetFloat(kSoundVolumeKey, *usable);
  if (!m_soundMute) ApplyChannel(kSoundCategory, kSoundControl, false, *usable);
}

void SoundModule::SetVoiceVolume(float volume) {
  const std::optional<float> usable = UsableVolume("voice", volume);
  if (!usable) return;
  m_voiceVolume = *usable;
  engine::PlayerPrefs::SetFloat(kVoiceVolumeKey, *usable);
  if (!m_voiceMute) ApplyChannel(kVoiceCategory, kVoiceControl, false, *usable);
}

void SoundModule::RetryWaitMusic() {
  if (m_waitMusicName.empty() || IsSkip(SoundType::Music)) return;
  const std::string name = m_waitMusicName;
  Play(name);
}

// --- mixer ---------------------------------------------------------------------

float SoundModule::GetPeakLevel(const std::string& busName, int channel) {
  engine::AudioMiddleware* audio = engine::AudioMiddleware::Current();
  if (!audio || channel < 0) return 0.0f;
  const std::span<const float> levels = audio->PeakLevels(busName);
  return static_cast<size_t>(channel) < levels.size() ? levels[static_cast<size_t>(channel)] : 0.0f;
}

float SoundModule::GetPeakHoldLevel(const std::string& busName, int channel) {
  engine::AudioMiddleware* audio = engine::AudioMiddleware::Current();
  if (!audio || channel < 0) return 0.0f;
  const std::span<const float> levels = audio->PeakHoldLevels(busName);
  return static_cast<size_t>(channel) < levels.size() ? levels[static_cast<size_t>(channel)] : 0.0f;
}

void SoundModule::SetCategoryControl(const std::string& categoryName, const std::string& controlName, float value) {
  if (engine::AudioMiddleware* audio = engine::AudioMiddleware::Current()) {
    audio->SetCategoryControl(categoryName, controlName, value);
  }
}

void SoundModule::SetDistanceControl(float value) {
  for (const SoundDistanceControlData& entry : GameSettingData::Instance().SoundDistanceControls) {
    SetCategoryControl(entry.category, entry.control, value);
  }
}

// --- clean-up ------------------------------------------------------------------

void SoundModule::CleanUp() {
  engine::AudioMiddleware* audio = engine::AudioMiddleware::Current();
  if (!audio) return;
  const float now = engine::Time::RealtimeSinceStartup();
  const auto cacheTime = static_cast<float>(ConfigData::Instance().AssetCacheTime);
  for (auto& [name, sheet] : m_sheets) {
    if (sheet.persistent || !sheet.playing) continue;
    if (sheet.releaseTime != 0 && now - sheet.releaseTime > cacheTime) {
      sheet.playing = false;
      audio->RemoveCueSheet(name);
      continue;
    }
    std::erase_if(sheet.playbacks, [audio](uint32_t p) {
      return audio->PlaybackStatus(p) == engine::AudioPlaybackStatus::Removed;
    });
    if (sheet.playbacks.empty() && sheet.releaseTime == 0) sheet.releaseTime = now;
  }
  for (size_t i = 0; i < m_positionSources.size();) {
    engine::AudioSource* source = m_positionSources[i].Get();
    const engine::AudioSourceStatus status = source ? source->Status() : engine::AudioSourceStatus::Stop;
    if (status == engine::AudioSourceStatus::Stop || status == engine::AudioSourceStatus::PlayEnd ||
        status == engine::AudioSourceStatus::Error) {
      if (source) {
        source->SetEnabled(false);
        m_sourcePool.push_back(m_positionSources[i]);
      }
      m_positionSources[i] = m_positionSources.back();
      m_positionSources.pop_back();
    } else {
      ++i;
    }
  }
  m_keyBuffer.clear();
  for (const auto& [id, playback] : m_3dPlaybacks) {
    if (audio->PlaybackStatus(playback) == engine::AudioPlaybackStatus::Removed) m_keyBuffer.push_back(id);
  }
  for (int id : m_keyBuffer) m_3dPlaybacks.erase(id);
}

}  // namespace Lumora::GameFramework
