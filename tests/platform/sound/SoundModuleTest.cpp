// The sound module over the headless middleware: music requests (same name,
// blocks, silenced, delayed), voice folders, positional plays and their pool,
// levels, idle unloading, re-initialisation, the stored volumes and the
// sound table's duplicate check.
#include "platform/sound/SoundModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioSource.h"
#include "platform/sound/SoundFixture.h"

namespace {

using namespace sound_testing;

TEST_F(SoundTest, MusicOfTheNamePlayingGoesOnAndABlockChangeMovesWithoutARestart) {
  engine::AudioSource* music = sound->MusicSource();
  const uint32_t first = sound->Play(music, "bgm_main");
  ASSERT_NE(first, 0u);
  EXPECT_EQ(sound->Play(music, "bgm_main"), first);
  sound->Play("bgm_main");
  EXPECT_EQ(Started("bgm_main"), 1);
  EXPECT_EQ(sound->CurrentMusicCue(), "bgm_main");

  // Blocks: "bgm_main:2" is a new full name of the cue playing.
  sound->StopSound();
  audio->StopPlayback(first);
  sound->Update(0);
  const uint32_t second = sound->Play(music, "bgm_main:2");
  ASSERT_NE(second, first);
  EXPECT_EQ(audio->CurrentBlock(second), 2);
  EXPECT_EQ(sound->Play(music, "bgm_main:3"), second);
  EXPECT_EQ(audio->CurrentBlock(second), 3);
  EXPECT_EQ(audio->FindPlayback(second)->blockMoves, 2);
  EXPECT_EQ(sound->CurrentMusicFullName(), "bgm_main:3");
  // The block playing chosen under another name: it goes on, the name is kept.
  EXPECT_EQ(sound->Play(music, "bgm_main:3|3"), second);
  EXPECT_EQ(audio->FindPlayback(second)->blockMoves, 2);
  EXPECT_EQ(sound->CurrentMusicFullName(), "bgm_main:3|3");
  EXPECT_EQ(Started("bgm_main"), 2);
}

TEST_F(SoundTest, ABlockListThatDoesNotParsePlaysFromTheStartWithOneWarning) {
  const uint32_t id = sound->Play(sound->MusicSource(), "bgm_main:x");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(audio->FindPlayback(id)->blockMoves, 0);
  EXPECT_EQ(m_log.Count(engine::LogType::Warning), 1u);
  // An unknown cue before ':' plays nothing.
  EXPECT_EQ(sound->Play(sound->MusicSource(), "nope:1"), 0u);
}

TEST_F(SoundTest, SilencedMusicWaitsForUnmuteOrAVolumeOfAtLeastTheThreshold) {
  sound->SetMusicMute(true);
  sound->Play("bgm_main");
  EXPECT_EQ(Started("bgm_main"), 0);
  EXPECT_EQ(sound->WaitMusicName(), "bgm_main");
  sound->SetMusicMute(false);
  EXPECT_EQ(Active("bgm_main"), 1);
  EXPECT_EQ(sound->WaitMusicName(), "");

  sound->SetMusicVolume(0.04f);
  sound->Play("bgm_battle");
  EXPECT_EQ(Started("bgm_battle"), 0);
  sound->SetMusicVolume(0.05f);
  EXPECT_EQ(Active("bgm_battle"), 1);
}

TEST_F(SoundTest, AVolumeSetWhileMutedIsStoredAndTheControlStaysZeroUntilUnmuted) {
  sound->SetSoundMute(true);
  sound->SetSoundVolume(0.7f);
  EXPECT_FLOAT_EQ(audio->Control(SoundModule::kSoundCategory, SoundModule::kSoundControl), 0.0f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(SoundModule::kSoundVolumeKey), 0.7f);
  sound->SetSoundMute(false);
  EXPECT_FLOAT_EQ(audio->Control(SoundModule::kSoundCategory, SoundModule::kSoundControl), 0.7f);
}

// A volume that is not a finite number changes nothing (the channel, its control, the
// stored preference) and warns; any other is held to 0..1.
TEST_F(SoundTest, AVolumeIsHeldToZeroToOneAndOneThatIsNotFiniteIsRefused) {
  struct Channel {
    void (SoundModule::*set)(float);
    float (SoundModule::*get)() const;
    const char* category;
    const char* control;
    const char* key;
  };
  const Channel channels[] = {
      {&SoundModule::SetMusicVolume, &SoundModule::MusicVolume, SoundModule::kMusicCategory,
       SoundModule::kMusicControl, SoundModule::kMusicVolumeKey},
      {&SoundModule::SetSoundVolume, &SoundModule::SoundVolume, SoundModule::kSoundCategory,
       SoundModule::kSoundControl, SoundModule::kSoundVolumeKey},
      {&SoundModule::SetVoiceVolume, &SoundModule::VoiceVolume, SoundModule::kVoiceCategory,
       SoundModule::kVoiceControl, SoundModule::kVoiceVolumeKey},
  };
  struct Case {
    float given;
    float kept;  // after 0.3 was set
    size_t warnings;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {{std::nanf(""), 0.3f, 1}, {inf, 0.3f, 1}, {-inf, 0.3f, 1},
                        {1.5f, 1.0f, 0},         {-0.2f, 0.0f, 0}, {0.6f, 0.6f, 0}};
  for (const Channel& channel : channels) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(channel.key) + " " + std::to_string(c.given));
      (*sound.*channel.set)(0.3f);
      m_log.Clear();
      (*sound.*channel.set)(c.given);
      EXPECT_FLOAT_EQ((*sound.*channel.get)(), c.kept);
      EXPECT_FLOAT_EQ(audio->Control(channel.category, channel.control), c.kept);
      EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(channel.key), c.kept);
      EXPECT_EQ(m_log.Count(engine::LogType::Warning), c.warnings);
    }
  }
}

TEST_F(SoundTest, WithAMusicDelayTwoRequestsInsideItPlayOnlyTheSecond) {
  ConfigData::Instance().DelayPlayMusic = 0.5f;
  sound->Play("bgm_main");
  Step(1, 0.25f);
  sound->Play("bgm_battle");
  Step(1, 0.25f);
  EXPECT_EQ(Started("bgm_main"), 0);
  EXPECT_EQ(Started("bgm_battle"), 0);
  Step(1, 0.3f);
  EXPECT_EQ(Started("bgm_main"), 0);
  EXPECT_EQ(Active("bgm_battle"), 1);
  Step(4, 0.25f);
  EXPECT_EQ(Started("bgm_main"), 0);
}

TEST_F(SoundTest, AVoiceSheetLoadsFromItsLanguageFolderThenEnglishThenNone) {
  GameConfig::Language = "zh_cn";
  fs::remove(root / "vo.acb");
  struct Case {
    std::vector<std::string> folders;  // where "vo.acb" lies
    std::string expected;               // the folder it loads from ("": none)
    bool loads;
  };
  const std::vector<Case> cases = {
      {{"zh", "en", ""}, "zh", true}, {{"en", ""}, "en", true}, {{""}, "", true}, {{}, "", false}};
  for (const Case& c : cases) {
    for (const char* folder : {"zh", "en"}) fs::remove(root / folder / "vo.acb");
    fs::remove(root / "vo.acb");
    for (const std::string& folder : c.folders) Sheet("vo", folder);
    Sheet("vo", c.expected, "awb");
    audio->RemoveCueSheet("vo");
    sound->Play("vo_hello");
    ASSERT_EQ(audio->IsCueSheetLoaded("vo"), c.loads) << c.expected;
    if (!c.loads) continue;
    const fs::path folder = c.expected.empty() ? root : root / c.expected;
    EXPECT_EQ(fs::path(audio->Sheets().at("vo").acbPath).lexically_normal(), (folder / "vo.acb").lexically_normal());
    EXPECT_EQ(fs::path(audio->Sheets().at("vo").awbPath).lexically_normal(), (folder / "vo.awb").lexically_normal());
  }
}

TEST_F(SoundTest, TheInGamePreviewFolderIsTriedFirstForLooseFiles) {
  audio->SetInGamePreview(true);
  SoundModule preview;  // the flag is read when the module is made
  EXPECT_TRUE(preview.InGamePreview());
  preview.SetSoundFullPath(root.string());
  preview.ApplyMapping(Table());
  Sheet("ui", "inGamePreview");
  preview.Play("ui_click");
  EXPECT_EQ(fs::path(audio->Sheets().at("ui").acbPath).lexically_normal(),
            (root / "inGamePreview" / "ui.acb").lexically_normal());
  preview.Play("bgm_main");
  EXPECT_EQ(fs::path(audio->Sheets().at("bgm").acbPath).lexically_normal(), (root / "bgm.acb").lexically_normal());
}

TEST_F(SoundTest, PositionalPlaysUseThePoolAndASilencedOneTakesNoSource) {
  audio->SetCueDuration("ui_click", 1.0);
  const int id = sound->Play(engine::Vector3(1, 2, 3), "ui_click");
  EXPECT_EQ(id, 1);
  EXPECT_EQ(sound->PositionSources(), 1u);
  const uint32_t playback = sound->PlaybackOf(id);
  ASSERT_NE(playback, 0u);
  EXPECT_EQ(audio->FindSource(audio->FindPlayback(playback)->source)->position, engine::Vector3(1, 2, 3));
  EXPECT_TRUE(audio->FindSource(audio->FindPlayback(playback)->source)->use3D);
  EXPECT_EQ(sound->Play(engine::Vector3(), "unknown"), 0);
  Clock().Advance(1.5);
  sound->CleanUp();
  EXPECT_EQ(sound->PositionSources(), 0u);
  EXPECT_EQ(sound->PooledSources(), 1u);
  EXPECT_EQ(sound->PlaybackOf(id), 0u) << "an ended playback's id is forgotten";

  sound->SetSoundMute(true);
  EXPECT_EQ(sound->Play(engine::Vector3(4, 5, 6), "ui_click"), 0);
  EXPECT_EQ(sound->PooledSources(), 1u);
  sound->SetSoundMute(false);
  const int again = sound->Play(engine::Vector3(4, 5, 6), "ui_click");
  EXPECT_EQ(again, 2);
  EXPECT_EQ(sound->PooledSources(), 0u);
  sound->Stop(again);
  EXPECT_EQ(audio->PlaybackStatus(sound->PlaybackOf(again)), engine::AudioPlaybackStatus::Removed);
  sound->Stop(99);  // not stored: ignored
}

TEST_F(SoundTest, StopCuesStopByNameAndAll) {
  sound->Play("ui_click");
  sound->Play("ui_click");
  EXPECT_EQ(Active("ui_click"), 2);
  sound->Stop("ui_click");
  EXPECT_EQ(Active("ui_click"), 0);
  sound->Play("ui_click");
  sound->StopSound();
  EXPECT_EQ(Active("ui_click"), 0);
}

TEST_F(SoundTest, PeakLevelsOutsideTheAnalyserAreZero) {
  audio->SetBusLevels("Master", {0.25f, 0.5f}, {0.75f, 1.0f});
  struct Case {
    int channel;
    float peak;
    float hold;
  };
  for (const Case& c : std::vector<Case>{{-1, 0, 0}, {0, 0.25f, 0.75f}, {1, 0.5f, 1.0f}, {2, 0, 0}}) {
    EXPECT_FLOAT_EQ(sound->GetPeakLevel("Master", c.channel), c.peak) << c.channel;
    EXPECT_FLOAT_EQ(sound->GetPeakHoldLevel("Master", c.channel), c.hold) << c.channel;
  }
  EXPECT_FLOAT_EQ(sound->GetPeakLevel("Other", 0), 0.0f);
}

TEST_F(SoundTest, AnIdleSheetUnloadsOnlyAfterTheCacheTimeFromTheFirstIdleTick) {
  audio->SetCueDuration("ui_click", 1.0);
  sound->Play("ui_click");
  ASSERT_TRUE(audio->IsCueSheetLoaded("ui"));
  Clock().Advance(0.5);
  sound->CleanUp();  // still playing
  EXPECT_EQ(sound->Sheets().at("ui").releaseTime, 0.0f);
  Clock().Advance(2.0);
  sound->CleanUp();  // the first tick that sees it idle
  const float idleSince = sound->Sheets().at("ui").releaseTime;
  EXPECT_GT(idleSince, 0.0f);
  Clock().Advance(10.0);
  sound->CleanUp();  // exactly the cache time: kept
  EXPECT_TRUE(audio->IsCueSheetLoaded("ui"));
  EXPECT_EQ(sound->Sheets().at("ui").releaseTime, idleSince);
  Clock().Advance(0.5);
  sound->CleanUp();
  EXPECT_FALSE(audio->IsCueSheetLoaded("ui"));
  EXPECT_FALSE(sound->Sheets().at("ui").playing);
  // The next play loads it again.
  sound->Play("ui_click");
  EXPECT_TRUE(audio->IsCueSheetLoaded("ui"));
}

TEST_F(SoundTest, APersistentSheetStaysLoaded) {
  SoundConfig table = Table();
  table.datas[1].persistent = true;
  sound->ApplyMapping(table);
  audio->SetCueDuration("ui_click", 0.1);
  sound->Play("ui_click");
  for (int i = 0; i < 3; ++i) {
    Clock().Advance(20);
    sound->CleanUp();
  }
  EXPECT_TRUE(audio->IsCueSheetLoaded("ui"));
}

TEST_F(SoundTest, AReinitialisationKeepsTheMusicStingerAndVoiceSheetsInUse) {
  sound->Play("bgm_main");
  sound->Play("sting_win");
  sound->Play("vo_hello");
  sound->Play("ui_click");
  const int registrations = audio->SettingsRegistrations();
  sound->ApplyMapping(Table());
  EXPECT_TRUE(audio->IsCueSheetLoaded("bgm"));
  EXPECT_TRUE(audio->IsCueSheetLoaded("sting"));
  EXPECT_TRUE(audio->IsCueSheetLoaded("vo"));
  EXPECT_FALSE(audio->IsCueSheetLoaded("ui"));
  EXPECT_EQ(audio->SettingsRegistrations(), registrations) << "sheets are left: the settings file stays";
  EXPECT_EQ(Active("bgm_main"), 1);
}

TEST_F(SoundTest, WithNoSheetLeftTheSettingsFileIsRegisteredAndTheMutesReapplied) {
  std::ofstream(root / "demo.acf") << "acf";
  sound->SetMusicMute(true);
  sound->ApplyMapping(SoundConfig{});  // everything not in use goes
  sound->ApplyMapping(Table());
  EXPECT_EQ(fs::path(audio->SettingsFile()).lexically_normal(), (root / "demo.acf").lexically_normal());
  EXPECT_FLOAT_EQ(audio->Control(SoundModule::kMusicCategory, SoundModule::kMusicControl), 0.0f);
}

TEST_F(SoundTest, ADuplicateEventIsLoggedAndKeepsItsFirstSheet) {
  SoundConfig table = Table();
  table.datas[1].events.push_back("bgm_main");
  sound->ApplyMapping(table);
  EXPECT_TRUE(m_log.Contains("音效名重复:bgm_main bgm - ui"));
  sound->Play(sound->MusicSource(), "bgm_main");
  EXPECT_TRUE(audio->IsCueSheetLoaded("bgm"));
}

// The stored volumes, the older keys among them.
TEST_F(SoundTest, InitReadsTheStoredVolumesAndTheOlderKeysOnlyWhereTheNewAreMissing) {
  using engine::PlayerPrefs;
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, float>> stored;
    float music, soundVolume, voice;
  };
  // The game settings' initial volumes are 0.5.
  const std::vector<Case> cases = {
      {"nothing stored", {}, 0.5f, 0.5f, 0.5f},
      {"new keys", {{"__KEY_MUSIC_VOLUME__", 0.1f}, {"__KEY_SOUND_VOLUME__", 0.2f}, {"__KEY_VOICE_VOLUME__", 0.3f}},
       0.1f, 0.2f, 0.3f},
      {"older keys only", {{"MusicKey", 0.6f}, {"EfffectSoundKey", 0.7f}}, 0.6f, 0.7f, 0.7f},
      {"older keys beside new ones", {{"MusicKey", 0.6f}, {"__KEY_MUSIC_VOLUME__", 0.1f}, {"EfffectSoundKey", 0.7f},
       {"__KEY_SOUND_VOLUME__", 0.2f}}, 0.1f, 0.2f, 0.5f},
      {"a stored voice volume survives", {{"EfffectSoundKey", 0.7f}, {"__KEY_VOICE_VOLUME__", 0.3f}}, 0.5f, 0.7f,
       0.3f},
  };
  for (const Case& c : cases) {
    PlayerPrefs::DeleteAll();
    for (const auto& [key, value] : c.stored) PlayerPrefs::SetFloat(key, value);
    sound->Init();
    EXPECT_FLOAT_EQ(sound->MusicVolume(), c.music) << c.name;
    EXPECT_FLOAT_EQ(sound->SoundVolume(), c.soundVolume) << c.name;
    EXPECT_FLOAT_EQ(sound->VoiceVolume(), c.voice) << c.name;
  }
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt(SoundModule::kVoiceMuteKey, 1);
  PlayerPrefs::SetInt(SoundModule::kMusicMuteKey, 2);
  sound->Init();
  EXPECT_TRUE(sound->VoiceMute());
  EXPECT_FALSE(sound->MusicMute()) << "only 1 mutes";
}

TEST_F(SoundTest, UnInitForgetsIdsAndDestroysThePositionalSources) {
  const int id = sound->Play(engine::Vector3(), "ui_click");
  ASSERT_NE(sound->PlaybackOf(id), 0u);
  sound->UnInit();
  EXPECT_EQ(sound->PlaybackOf(id), 0u);
  EXPECT_EQ(sound->PositionSources(), 0u);
  EXPECT_FALSE(sound->IsInit());
  Step();
  EXPECT_EQ(Active("ui_click"), 0);
}

}  // namespace
