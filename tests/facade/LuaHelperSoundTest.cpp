// The facade's sound, driven by tests/facade/scripts/LuaHelperSound.lua: each
// entry reaches the sound module's interface with its arguments. A recording
// module is registered under the sound module's name.
#include <gtest/gtest.h>

#include <fstream>

#include "assets/config/GameSettingData.h"
#include "boot/ModuleManager.h"
#include "common/TempDir.h"
#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioMiddleware.h"
#include "facade/LuaHelperFixture.h"
#include "platform/SoundConfig.h"
#include "platform/sound/SoundModule.h"

namespace {

using namespace Lumora::GameFramework;

// Records the playing members; Stop(name), StopSound and SetDistanceControl
// keep the module's own logic, which plays and sets through the recorded ones.
class RecordingSound : public SoundModule {
 public:
  using SoundModule::Play;
  using SoundModule::Stop;
  // An override hides the base overloads of the same name, so the using declarations above are
  // needed to keep the others, such as Stop by name, callable on this type.
  void Play(const std::string& name) override { calls.push_back("Play " + name); }
  // The ids 41 here and 42 in the overload below differ, so the id a script reports shows which
  // overload it reached.
  int Play(float x, float y, float z, const std::string& name) override {
    calls.push_back(fmt::format("PlayAt {} {} {} {}", x, y, z, name));
    return 41;
  }
  // A null object is written as the word "null", so such a call is recorded and not dereferenced.
  int Play(engine::GameObject* go, const std::string& name) override {
    calls.push_back(fmt::format("PlayOn {} {}", go ? go->Name() : "null", name));
    return 42;
  }
  void Stop(int id) override { calls.push_back(fmt::format("StopId {}", id)); }
  // The two level queries return different values, 0.5 here and 0.75 for the hold level, so a
  // forward to the wrong one shows in the script's output as well as in the log.
  float GetPeakLevel(const std::string& bus, int channel) override {
    calls.push_back(fmt::format("Peak {} {}", bus, channel));
    return 0.5f;
  }
  float GetPeakHoldLevel(const std::string& bus, int channel) override {
    calls.push_back(fmt::format("Hold {} {}", bus, channel));
    return 0.75f;
  }
  // Distance control ends here too, because the module's own SetDistanceControl sets its values
  // through this member.
  void SetCategoryControl(const std::string& category, const std::string& control, float value) override {
    calls.push_back(fmt::format("Control {} {} {}", category, control, value));
  }
  // A fixed true lets the test see that the script's answer came from the module.
  bool InGamePreview() const override { return true; }

  // One line for each recorded call, in call order; the tests compare the whole list, so an extra,
  // missing or reordered call fails.
  std::vector<std::string> calls;
};

// No sound module is added in SetUp. Each test adds the real one or the recorder before it runs
// the script, and the last test depends on there being none.
class LuaHelperSoundTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("LuaHelperSound");
  }
};

TEST_F(LuaHelperSoundTest, ChannelSwitchesAndVolumesAreStoredAndSaved) {
  ModuleManager::Instance().Add<SoundModule>(true);
  SoundModule& sound = *SoundModule::Instance();
  Run("ChannelSwitchesAndVolumes");
  EXPECT_TRUE(sound.MusicMute());
  EXPECT_FALSE(sound.SoundMute());
  EXPECT_FLOAT_EQ(sound.VoiceVolume(), 0.75f);
  // Reading with a default of -1 separates a stored 0 or 1 from a key that was never saved, which
  // matters most for the sound channel, whose expected value is 0.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SoundModule::kMusicMuteKey, -1), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SoundModule::kSoundMuteKey, -1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SoundModule::kVoiceMuteKey, -1), 1);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(SoundModule::kMusicVolumeKey, -1), 0.25f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(SoundModule::kSoundVolumeKey, -1), 0.5f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(SoundModule::kVoiceVolumeKey, -1), 0.75f);
  // The muted music channel's master control is 0 while its volume is kept.
  EXPECT_FLOAT_EQ(engine::HeadlessAudio::Current()->Control(SoundModule::kMusicCategory, SoundModule::kMusicControl),
                  0.0f);
  // The voice channel is muted like the music, so its control is 0 although 0.75 is stored as its
  // volume.
  EXPECT_FLOAT_EQ(engine::HeadlessAudio::Current()->Control(SoundModule::kVoiceCategory, SoundModule::kVoiceControl),
                  0.0f);
  // This channel is not muted, so its volume of 0.5 reaches the mixer unchanged.
  EXPECT_FLOAT_EQ(engine::HeadlessAudio::Current()->Control(SoundModule::kSoundCategory, SoundModule::kSoundControl),
                  0.5f);
}

TEST_F(LuaHelperSoundTest, PlaysAndStopsReachTheModuleWithTheirArguments) {
  ModuleManager::Instance().Add<RecordingSound>(true);
  // The cast holds because the module added on the line above is a RecordingSound and is the one
  // Instance returns.
  auto* sound = static_cast<RecordingSound*>(SoundModule::Instance());
  Run("PlaysAndStops");
  // The two names that end in a stop word come from the module's own logic: stopping by name and
  // StopSound each play a cue, so they are logged as Play. Stopping by id is the separate StopId
  // line.
  EXPECT_EQ(sound->calls, (std::vector<std::string>{"Play ui_click", "Play bgm_main_stop", "Play common_SoundStop",
                                                    "PlayAt 1 2 3 boom", "PlayAt 4 5 6 bang", "PlayOn speaker hum",
                                                    "StopId 7"}));
  // Two positioned plays and one on an object return ids; the plays by name alone return nothing
  // and leave no line here.
  EXPECT_EQ(recorded, (std::vector<std::string>{"id 41", "id 41", "id 42"}));
}

TEST_F(LuaHelperSoundTest, MixerQueriesAndControlsReachTheModule) {
  ModuleManager::Instance().Add<RecordingSound>(true);
  auto* sound = static_cast<RecordingSound*>(SoundModule::Instance());
  // Two rows, so a single distance of 12 from the script must turn into two control calls, one for
  // each category with its own control name.
  GameSettingData::Instance().SoundDistanceControls = {{"Ambience", "Distance"}, {"Birds", "Range"}};
  Run("MixerQueriesAndControls");
  EXPECT_EQ(sound->calls,
            (std::vector<std::string>{"Peak Master 1", "Hold Music 0", "Control Ambience Wind 0.5",
                                      "Control Ambience Distance 12", "Control Birds Range 12"}));
  EXPECT_EQ(recorded, (std::vector<std::string>{"peak 0.5", "hold 0.75", "preview true"}));
}

TEST_F(LuaHelperSoundTest, AKnownCuePlaysAndStopsById) {
  ConfigData::Instance().AssetBundleMode = false;
  testing_support::TempDir dir;
  // The stream is a temporary, so the file is closed and its content on disk by the end of this
  // statement. Its name without the extension matches the "ui" entry of the mapping below.
  std::ofstream(dir.Path() / "ui.acb") << "sheet";
  ModuleManager::Instance().Add<SoundModule>(true);
  SoundModule& sound = *SoundModule::Instance();
  sound.Init();
  // The directory and the mapping must both be in place before the script runs, since the cue name
  // is resolved through the mapping to a sheet in this directory.
  sound.SetSoundFullPath(dir.Path().string());
  SoundConfig table;
  table.projectName = "demo";
  table.datas.push_back({"ui", {"ui_click"}, SoundType::Sound, false, false});
  sound.ApplyMapping(table);
  Run("AKnownCuePlays");
  // The size is asserted first because the next line reads element 0.
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0], "id 1");
  engine::HeadlessAudio& audio = *engine::HeadlessAudio::Current();
  ASSERT_EQ(audio.Playbacks().size(), 1u);
  EXPECT_EQ(audio.Playbacks()[0].cue, "ui_click");
  // The playback stays in the headless list after it stops, so its cue, state and source position
  // can still be examined.
  EXPECT_TRUE(audio.Playbacks()[0].stopped);
  EXPECT_EQ(audio.FindSource(audio.Playbacks()[0].source)->position, engine::Vector3(1, 2, 3));
}

TEST_F(LuaHelperSoundTest, ASoundItemPlaysAndStopsFromLua) {
  ConfigData::Instance().AssetBundleMode = false;
  testing_support::TempDir dir;
  std::ofstream(dir.Path() / "ui.acb") << "sheet";
  ModuleManager::Instance().Add<SoundModule>(true);
  SoundModule& sound = *SoundModule::Instance();
  sound.Init();
  sound.SetSoundFullPath(dir.Path().string());
  SoundConfig table;
  table.datas.push_back({"ui", {"ui_click"}, SoundType::Sound, false, false});
  sound.ApplyMapping(table);
  Run("ASoundItemFromLua");
  EXPECT_EQ(recorded, std::vector<std::string>{"3d false, cues 0"});
  engine::HeadlessAudio& audio = *engine::HeadlessAudio::Current();
  // The script's plays each leave an entry, and the loop below requires all three to be stopped
  // and none to use a 3D source.
  ASSERT_EQ(audio.Playbacks().size(), 3u);
  for (const auto& p : audio.Playbacks()) {
    EXPECT_TRUE(p.stopped);
    EXPECT_FALSE(audio.FindSource(p.source)->use3D);
  }
}

TEST_F(LuaHelperSoundTest, ASequenceCallbackRaisesTheCueEventWithItsTagAndPosition) {
  ModuleManager::Instance().Add<SoundModule>(true);
  Run("ListenToCueEvents");
  engine::HeadlessAudio::Current()->RaiseSequence("beat", 48000);
  // An error is raised as well to show that the cue listener does not hear it: the sequence event
  // remains the one recorded line.
  engine::HeadlessAudio::Current()->RaiseError("dropped");
  EXPECT_EQ(recorded, std::vector<std::string>{"beat 48000"});
}

TEST_F(LuaHelperSoundTest, TheMovieClassIsAlsoRegisteredUnderItsNewerName) { Run("TheMovieClassGoesByBothNames"); }

TEST_F(LuaHelperSoundTest, WithoutTheModuleAPlayIsALuaError) {
  // Try hands back the error text, and the search passes when the message occurs anywhere in it,
  // whatever Lua adds around it. The same script function succeeds above once a module is present.
  EXPECT_NE(Try("PlaysAndStops").find("SoundModule is not available"), std::string::npos);
}

}  // namespace
