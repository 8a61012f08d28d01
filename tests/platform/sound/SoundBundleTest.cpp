// The sound module in bundle mode: the sound table and substitutes come out
// of a bundle, sheet files are the entries "{ext}_{name}" and
// "{ext}_{language}_{name}" of the version table, in the packaged storage.
#include <gtest/gtest.h>

#include "assets/AssetHelper.h"
#include "assets/LoadingFixture.h"
#include "core/GameConfig.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioMiddleware.h"
#include "platform/sound/SoundModule.h"
#include "tools/CobaltPack.h"

namespace {

using namespace loading_testing;

constexpr const char* kTable = R"({"projectName": "demo", "datas": [
  {"name": "bgm", "events": ["bgm_main"], "soundType": 0},
  {"name": "ui", "events": ["ui_click"], "soundType": 1},
  {"name": "vo", "events": ["vo_hello"], "soundType": 3}]})";
constexpr const char* kSubstitutes = R"({"datas": [], "sounds": [{"substitute": "ui_click", "assets": ["bgm_main"]}]})";

class SoundBundleTest : public LoadingTest {
 protected:
  // A packaged sound file listed as "<ext>_<stem>"; returns its relative name.
  std::string SoundFile(const std::string& stem, const std::string& ext, int status = 0) {
    const std::string content = stem + ext;
    const std::string code = MD5Helper::GetMd5(std::vector<uint8_t>(content.begin(), content.end()));
    const std::string name = ext + "_" + stem;
    if (status == 0) WriteText(Packaged() / "sound" / (name + "_" + code + "." + ext), content);
    extraItems["sound"].push_back(Item(name, "." + ext, code, static_cast<uint32_t>(content.size()), status));
    return "sound/" + name + "_" + code + "." + ext;
  }
  void Start(bool split) {
    ConfigData::Instance().EnableAssetSplit = split;
    ConfigData::Instance().DelayPlayMusic = 0;
    AddBundle("game_config", {{"config/sound_mapping.asset", kTable}, {"config/substitute_mapping.asset", kSubstitutes}});
    Publish();
    ModuleManager::Instance().Add<SoundModule>(true);
    sound = SoundModule::Instance();
    sound->Init();
    audio = engine::HeadlessAudio::Current();
  }
  // A stored patch manifest naming the settings file "acf_demo" with that content.
  void PatchSettingsFile(const std::string& content) {
    const std::string code = MD5Helper::GetMd5(std::string_view(content));
    WriteText(Persistent() / AssetHelper::GetVersionManifestName("patch", 1),
              R"({"patch": {"acf_demo": {"ext": ".acf", "code": ")" + code + R"(", "size": )" +
                  std::to_string(content.size()) + "}}}");
    WriteText(Persistent() / "patch" / ("acf_demo_" + code + ".acf"), content);
  }
  SoundModule* sound = nullptr;
  engine::HeadlessAudio* audio = nullptr;
};

TEST_F(SoundBundleTest, SheetsAreTheVersionTablesSoundEntries) {
  const std::string acf = SoundFile("demo", "acf");
  const std::string ui = SoundFile("ui", "acb");
  const std::string uiWaves = SoundFile("ui", "awb");
  const std::string voice = SoundFile("zh_vo", "acb");
  GameConfig::Language = "zh_tw";
  Start(false);
  EXPECT_EQ(audio->SettingsFile(), acf);
  sound->Play("ui_click");
  ASSERT_TRUE(audio->IsCueSheetLoaded("ui"));
  EXPECT_EQ(audio->Sheets().at("ui").acbPath, ui);
  EXPECT_EQ(audio->Sheets().at("ui").awbPath, uiWaves);
  sound->Play("vo_hello");
  ASSERT_TRUE(audio->IsCueSheetLoaded("vo"));
  EXPECT_EQ(audio->Sheets().at("vo").acbPath, voice);
  EXPECT_EQ(audio->Sheets().at("vo").awbPath, "");
  // The music sheet is not in the table: nothing plays.
  sound->Play("bgm_main");
  EXPECT_FALSE(audio->IsCueSheetLoaded("bgm"));
}

TEST_F(SoundBundleTest, WithSplitAssetsMusicNotDownloadedPlaysItsSubstitute) {
  SoundFile("ui", "acb");
  SoundFile("bgm", "acb", 1);  // listed, not yet downloaded
  Start(true);
  const uint32_t id = sound->Play(sound->MusicSource(), "bgm_main");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(audio->FindPlayback(id)->cue, "ui_click");
  EXPECT_FALSE(audio->IsCueSheetLoaded("bgm"));
}

TEST_F(SoundBundleTest, TheSettingsFileCodeOfTheTableIsStoredWithoutAPatch) {
  SoundFile("demo", "acf");
  ConfigData::Instance().EnableHotFix = true;
  Start(false);
  std::shared_ptr<AssetDataInfo> info;
  ASSERT_TRUE(assets->GetAssetInfo("acf_demo", info));
  EXPECT_EQ(engine::PlayerPrefs::GetString(SoundModule::kAcfCodeKey), info->code);
}

TEST_F(SoundBundleTest, AReinitialisationUnloadsEverySheetOnlyWhenThePatchedSettingsFileChanged) {
  EnableDownloads("http://127.0.0.1:9/", 1);
  SoundFile("demo", "acf");
  SoundFile("bgm", "acb");
  PatchSettingsFile("first settings");
  Start(false);
  sound->Play("bgm_main");
  ASSERT_TRUE(audio->IsCueSheetLoaded("bgm"));
  const std::string firstCode = engine::PlayerPrefs::GetString(SoundModule::kAcfCodeKey);
  EXPECT_EQ(firstCode, MD5Helper::GetMd5(std::string_view("first settings")));

  sound->Init();  // the same settings file: the music in use stays
  EXPECT_TRUE(audio->IsCueSheetLoaded("bgm"));

  PatchSettingsFile("second settings");
  assets->UnInit();
  assets->Init();
  sound->Init();
  EXPECT_FALSE(audio->IsCueSheetLoaded("bgm"));
  EXPECT_EQ(engine::PlayerPrefs::GetString(SoundModule::kAcfCodeKey),
            MD5Helper::GetMd5(std::string_view("second settings")));
}

}  // namespace
