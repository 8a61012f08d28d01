// The tuning and configuration assets as records: the tuning asset's
// defaults, Apply, quality rows and render resolutions, the custom quality
// row, the cache levels, and the lookups of the sound, substitute, launch
// background, login logo, padding and curve tables. Loading them through the
// loading interface is tested in tests/assets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "assets/CacheConfig.h"
#include "assets/DownloadWorkBase.h"
#include "assets/config/AnimationCurveData.h"
#include "assets/config/GameSettingData.h"
#include "assets/config/LaunchPrefabData.h"
#include "assets/config/LoginLogoData.h"
#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "core/PaddingData.h"
#include "core/SubstituteMapping.h"
#include "engine/DevicePlatform.h"
#include "engine/HttpClient.h"
#include "engine/PlayerPrefs.h"
#include "fx/avatar/AvatarRigUpdater.h"
#include "platform/SoundConfig.h"
#include "render/lights/BuildingWithLighting.h"
#include "render/quality/QualityHelper.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Json;

class ConfigAssetsTest : public testing_support::CoreTest {
 protected:
  // Builds a row for whole-row comparisons: the fields not passed in keep the row defaults, so two
  // rows made with the same arguments are equal. The scale goes through its setter because the
  // stored field is named per platform, as in ResolutionScaleAndroid.
  static QualityData Row(int level, int lod, float scale, bool post = false) {
    QualityData row;
    row.QualityLevel = level;
    row.ShaderLod = lod;
    row.SetResolutionScale(scale);
    row.EnablePostprocess = post;
    return row;
  }
};

TEST_F(ConfigAssetsTest, TheTuningAssetReadsOverItsDefaults) {
  const GameSettingData defaults;
  EXPECT_EQ(defaults.HttpContentStreamMaxBuffered, 2097152);
  EXPECT_EQ(defaults.DayNightLightingLayerMask, 3816806367u);
  EXPECT_EQ(defaults.MinResolution, engine::Vector2Int(640, 1136));
  EXPECT_EQ(defaults.LowPowerQualityLevel, QualitySettingLevel::MEDIUM);
  EXPECT_EQ(defaults.BackupQuality, QualityData{});
  EXPECT_FLOAT_EQ(defaults.MissingIconRange.w, 1.2f);

  // The text is deliberately partial. It mixes good values, one of the wrong kind and rows with
  // gaps, so one read covers taking a value, refusing it and falling back to the default.
  const GameSettingData data = GameSettingData::FromData(Json::parse(R"({
      "HttpConnectTimeout": 7, "RetryCount": "five", "MinResolution": [720, 1280],
      "LightingQualityLevel": 3, "AssetGroups": ["extra"],
      "Qualities": [{"ShaderLod": 100}, {"QualityLevel": 4, "ResolutionScaleAndroid": 1.0, "EnablePostprocess": true}],
      "LocalDeviceLevels": [{"level": 1, "memory": 3000, "datas": [{"vendor": "ARM", "patterns": ["Mali-G7\\d"]}]}],
      "SoundDistanceControls": [{"category": "sfx", "control": "far"}]})"));
  EXPECT_EQ(data.HttpConnectTimeout, 7);
  EXPECT_EQ(data.RetryCount, 3) << "a value of the wrong kind keeps the default";
  // The refusal is also logged with the field's name, so a mistyped asset can be traced instead of
  // silently running on defaults.
  EXPECT_TRUE(m_log.Contains("'RetryCount'"));
  EXPECT_EQ(data.MinResolution, engine::Vector2Int(720, 1280));
  EXPECT_EQ(data.LightingQualityLevel, QualitySettingLevel::HIGH);
  ASSERT_EQ(data.Qualities.size(), 2u);
  // The row gives ShaderLod alone, so level 2, scale 0.8 and no postprocess come from the row
  // defaults.
  EXPECT_EQ(data.Qualities[0], Row(2, 100, 0.8f)) << "a row's missing fields keep the row defaults";
  EXPECT_EQ(data.Qualities[1].ToString(), "QualityData QualitySettingLevel:4 ShaderLod:200 ResolutionScale:1 EnablePostprocess:True");
  ASSERT_EQ(data.LocalDeviceLevels.size(), 1u);
  // The JSON sits in a raw string, where its double backslash is one escaped backslash. Both sides
  // therefore hold Mali-G7\d, a pattern with a digit class.
  EXPECT_EQ(data.LocalDeviceLevels[0].datas[0].patterns, std::vector<std::string>{"Mali-G7\\d"});
  EXPECT_EQ(data.SoundDistanceControls[0].control, "far");
  // HotTipSize does not occur in the text, so this is the default passing through FromData.
  EXPECT_EQ(data.HotTipSize, 50);
}

TEST_F(ConfigAssetsTest, ApplyPushesTheSettingsIntoTheirConsumers) {
  GameSettingData& settings = GameSettingData::Instance();
  settings.HttpConnectTimeout = 9;
  settings.EnableHTTP2Connections = false;
  settings.HttpDownloadTimeout = 33;
  settings.HttpContentStreamMaxBuffered = 1024;
  settings.EnableFileCheck = false;
  settings.EnableContinueTransferring = false;
  settings.ForceHttpAll = true;
  settings.ForceHttpTime = 5;
  settings.EnableBoneJobSystem = false;
  settings.RetryCount = 8;
  settings.DayNightLightingLayerMask = 0x0F0Fu;
  // The buffer size is a shared static that Apply may raise but not lower. The settings ask for
  // 1024 here, so the larger 4096 must survive.
  DownloadWorkBase::ContentStreamMaxBuffered = 4096;  // asked for by another caller
  settings.Apply();
  EXPECT_FLOAT_EQ(engine::HttpClient::GetHostSettings("*").connectTimeout, 9.0f);
  EXPECT_FALSE(engine::HttpClient::GetHostSettings("*").enableHttp2);
  EXPECT_EQ(DownloadWorkBase::ContentStreamMaxBuffered, 4096) << "never lowered";
  EXPECT_FLOAT_EQ(DownloadWorkBase::TimeOut, 33.0f);
  EXPECT_FALSE(DownloadWorkBase::EnableFileCheck);
  EXPECT_FALSE(DownloadWorkBase::EnableContinueTransferring);
  EXPECT_TRUE(DownloadWorkBase::ForceHttpAll);
  EXPECT_EQ(DownloadWorkBase::ForceHttpTime, 5);
  EXPECT_FALSE(AvatarRigUpdater::GlobalEnableJobSystem);
  EXPECT_EQ(GameConfig::RetryCount, 8);
  EXPECT_EQ(BuildingWithLighting::DefaultLayer, 0x0F0Fu);
  // 1 << 20 is 1048576, above the 4096 in place, so this time the setting wins.
  settings.HttpContentStreamMaxBuffered = 1 << 20;
  settings.Apply();
  EXPECT_EQ(DownloadWorkBase::ContentStreamMaxBuffered, 1 << 20) << "raised";
  // Both calls are counted, including the first, which left the buffer size as it was.
  EXPECT_EQ(settings.ApplyCount(), 2);
}

TEST_F(ConfigAssetsTest, QualityRowsFallBackToTheBackupRowAndCustomWinsAtCustomLevel) {
  GameSettingData& settings = GameSettingData::Instance();
  // The rows cover levels 0 to 2, so HIGH, which is 3, has none. FindQualityData reports that by
  // returning false, while GetQualityData hands out the backup row instead.
  settings.Qualities = {Row(0, 100, 0.5f), Row(1, 150, 0.6f), Row(2, 200, 0.7f, true)};
  settings.BackupQuality = Row(3, 300, 0.9f);
  QualityData found;
  EXPECT_TRUE(settings.FindQualityData(QualitySettingLevel::LOW, found));
  EXPECT_EQ(found, settings.Qualities[1]);
  EXPECT_FALSE(settings.FindQualityData(QualitySettingLevel::HIGH, found));
  EXPECT_EQ(settings.GetQualityData(QualitySettingLevel::HIGH), settings.BackupQuality) << "three rows, level 3";
  EXPECT_EQ(settings.GetQualityData(QualitySettingLevel::LOW), settings.Qualities[1]);
  EXPECT_FALSE(settings.IsNeedPostprocess()) << "a fresh process is at VERY_LOW";
  // Row 2 is the one built with postprocess on, so the answer changes with the current level
  // although the rows stay the same.
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::MEDIUM);
  EXPECT_TRUE(settings.IsNeedPostprocess()) << "MEDIUM's row";

  // At CUSTOM the custom row is made from the stored values (missing ones from the backup row).
  engine::PlayerPrefs::SetInt(QualityHelper::kCustomQualityLevelKey, 4);
  engine::PlayerPrefs::SetFloat(QualityHelper::kCustomResolutionScaleKey, 0.75f);
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::CUSTOM);
  // Level 4 and scale 0.75 were stored and shader LOD 300 was not, so it comes from the backup
  // row. The LOW argument is ignored while the current level is CUSTOM; otherwise row 1 with LOD
  // 150 would come back.
  EXPECT_EQ(settings.GetQualityData(QualitySettingLevel::LOW), Row(4, 300, 0.75f)) << "whatever the level says";
  // The quality level is taken from the custom row, while the stored setting level below is 5, the
  // value of CUSTOM itself. The two numbers must not be mixed up.
  EXPECT_EQ(QualityHelper::QualityLevel(), 4);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kSettingLevelKey, -1), 5);
  // An existing custom row is kept unless reset.
  settings.CustomQualityData->ShaderLod = 111;
  // The edit made directly on the row is still there, so reading the quality data does not rebuild
  // it from the stored values.
  EXPECT_EQ(settings.GetQualityData().ShaderLod, 111);
}

TEST_F(ConfigAssetsTest, TheCustomRowIsCopiedFromTheLevelsRowOrTheBackupRow) {
  GameSettingData& settings = GameSettingData::Instance();
  settings.Qualities = {Row(0, 100, 0.5f), Row(1, 150, 0.6f, true)};
  settings.BackupQuality = Row(3, 300, 0.9f);
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::LOW);
  // Passing true rebuilds the custom row even if one exists. It becomes a copy of the current
  // level's row, here row 1, and its fields are written to PlayerPrefs, with the flag stored as 1.
  QualityHelper::InitCustomData(true);
  EXPECT_EQ(*settings.CustomQualityData, settings.Qualities[1]);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kCustomShaderLodKey), 150) << "stored for the next start";
  EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kCustomPostProcessKey), 1);

  // Removes the values stored by the first half, so that they cannot find their way into the
  // second custom row.
  engine::PlayerPrefs::DeleteAll();
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::VERY_HIGH);  // no row
  QualityHelper::InitCustomData(true);
  EXPECT_EQ(*settings.CustomQualityData, settings.BackupQuality);
  EXPECT_TRUE(m_log.Contains("-->QualityHelper.InitCustomData Level Not Found: 1"));
}

// The scale is raised to the larger of the two minimum ratios and capped at 1, then both sides are
// multiplied by it, which keeps the aspect ratio. For 1080x2400 at 0.5 the ratios are 640/1080 =
// 0.593 and 1136/2400 = 0.473, so 0.593 applies: 640 by 1422.2, rounded to 1422. At 0.8 the
// minimum changes nothing.
TEST_F(ConfigAssetsTest, RenderResolutionsRoundHalvesToEvenAndRespectTheMinimum) {
  struct Case {
    int screenWidth, screenHeight;
    float scale;
    bool minimum;
    int width, height;
  };
  const Case cases[] = {
      {1080, 2400, 0.8f, true, 864, 1920},
      {1080, 2400, 0.5f, true, 640, 1422},  // below the minimum: max(640/1080, 1136/2400)
      {1080, 2400, 0.5f, false, 540, 1200},
      {600, 1000, 0.5f, true, 600, 1000},  // smaller than the minimum: the full screen
      {5, 7, 0.5f, false, 2, 4},           // 2.5 and 3.5 go to the even neighbour
      {1080, 2400, 1.0f, true, 1080, 2400},
  };
  // A plain object with the default minimum of 640x1136, on which the expected sizes depend.
  GameSettingData settings;
  for (const Case& c : cases) {
    // The screen size is read from these statics and not passed in, so they must be set before
    // GetResolutionSize is called.
    GameConfig::originWidth = c.screenWidth;
    GameConfig::originHeight = c.screenHeight;
    settings.EnableMinResolution = c.minimum;
    QualityData row;
    row.SetResolutionScale(c.scale);
    int width = 0, height = 0;
    settings.GetResolutionSize(row, width, height);
    EXPECT_EQ(width, c.width) << c.screenWidth << "x" << c.screenHeight << " * " << c.scale;
    EXPECT_EQ(height, c.height) << c.screenWidth << "x" << c.screenHeight << " * " << c.scale;
  }
  // The current level's row, here the backup row (0.8).
  GameConfig::originWidth = 1000;
  GameConfig::originHeight = 2000;
  int width = 0, height = 0;
  // This overload takes no row and works on the shared instance, which has no rows here, so
  // 1000x2000 is scaled by the backup row's default.
  GameSettingData::Instance().GetResolutionSize(width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 1600);
}

TEST_F(ConfigAssetsTest, LightingFollowsTheSettingLevel) {
  GameSettingData& settings = GameSettingData::Instance();
  settings.LightingQualityLevel = QualitySettingLevel::HIGH;
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::MEDIUM);
  EXPECT_FALSE(settings.EnableLighting());
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::HIGH);
  // The threshold is inclusive: a level equal to LightingQualityLevel already turns lighting on.
  EXPECT_TRUE(settings.EnableLighting());
}

TEST_F(ConfigAssetsTest, TheCacheLevelIsLimitedByTheDevicesMemory) {
  auto& device = engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
  const CacheConfig config = CacheConfig::FromData(Json::parse(R"({"datas": [
      {"Memory_Android": {"Limit": 0}}, {"Memory_Android": {"Limit": 2048}}, {"Memory_Android": {"Limit": 3072}}]})"));
  struct Case {
    int64_t totalMiB;
    int limit;
  };
  // Memory has to exceed a row's limit, not just reach it: 3072 MiB stays at row 1 and 3073 gets
  // row 2. Row 0 is the floor, even when the device reports 0.
  for (const Case& c : {Case{3072, 1}, Case{3073, 2}, Case{1024, 0}, Case{0, 0}}) {
    // The platform counts in bytes and the rows in MiB, hence the shift by 20.
    device.SetTotalMemory(c.totalMiB << 20);
    EXPECT_EQ(config.GetLevelLimit(), c.limit) << c.totalMiB;
  }
  device.SetTotalMemory(3LL << 30);
  QualityHelper::SetQualityLevel(4);
  // The result is the lower of the quality level and the memory limit: 3 GiB is 3072 MiB, which
  // allows 1, so quality 4 is cut to 1 and quality 0 stays 0.
  EXPECT_EQ(config.GetLevel(), 1);
  QualityHelper::SetQualityLevel(0);
  EXPECT_EQ(config.GetLevel(), 0);
  // An index outside the rows, on either side, gives null, so callers have to check before
  // reading.
  EXPECT_EQ(config.GetData(3), nullptr);
  EXPECT_EQ(config.GetData(-1), nullptr);
  ASSERT_NE(config.GetData(2), nullptr);
  EXPECT_EQ(config.GetData(2)->AssetCacheTime, 10) << "the row defaults";
  EXPECT_TRUE(config.Enabled);
  engine::DevicePlatform::Uninstall();
}

TEST_F(ConfigAssetsTest, SoundEventsAndSubstitutesKeepTheirFirstMapping) {
  const SoundConfig sounds = SoundConfig::FromData(Json::parse(R"({"projectName": "p", "datas": [
      {"name": "s1", "events": ["a", "b"], "soundType": 3, "preload": true}, {"name": "s2", "events": ["b", "c"]}]})"));
  EXPECT_EQ(sounds.datas[0].soundType, SoundType::Voice);
  std::unordered_map<std::string, std::string> mapping{{"stale", "x"}};
  // The map is emptied before it is filled, so "stale" goes. Event "b" is listed under both sounds
  // and stays with s1, the first.
  sounds.InitTo(mapping);
  EXPECT_EQ(mapping, (std::unordered_map<std::string, std::string>{{"a", "s1"}, {"b", "s1"}, {"c", "s2"}}));
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
  // The message names the event, the sound that keeps it and then the one turned away.
  EXPECT_TRUE(m_log.Contains("音效名重复:b s1 - s2"));

  m_log.Clear();
  const SubstituteMapping substitutes = SubstituteMapping::FromData(Json::parse(R"({
      "datas": [{"substitute": "sub/one.prefab", "assets": ["a.prefab", "b.prefab"]},
                {"substitute": "sub/two.prefab", "assets": ["b.prefab"]}],
      "sounds": [{"substitute": "s", "assets": ["x"]}]})"));
  // The same map is used again, so the sound events must disappear. Only "datas" is read into it:
  // "x" from "sounds" is absent. The repeated b.prefab keeps its first substitute as well, but
  // without an error.
  substitutes.InitTo(mapping);
  EXPECT_EQ(mapping, (std::unordered_map<std::string, std::string>{{"a.prefab", "sub/one.prefab"},
                                                                   {"b.prefab", "sub/one.prefab"}}));
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

// A row applies if its country or its language matches, or if it lists neither, and the time lies
// in one of its windows with both ends included. Begin and end times pair up by index. For TW, fr,
// 160, row A matches by country and B by language, and B wins as the later row.
TEST_F(ConfigAssetsTest, LaunchBackgroundsByCountryLanguageAndWindow) {
  const LaunchPrefabData data = LaunchPrefabData::FromData(Json::parse(R"({"Config": [
      {"prefabName": "A", "countryCode": ["TW"], "beginTime": [100], "endTime": [200]},
      {"prefabName": "B", "countryCode": ["US"], "lan": ["fr"], "beginTime": [150], "endTime": [300]},
      {"prefabName": "C", "beginTime": [0, 500, 900], "endTime": [50, 600]},
      {"prefabName": "D", "lan": ["de"], "beginTime": [0], "endTime": [1000]}]})"));
  struct Case {
    const char* what;
    const char* country;
    const char* lan;
    int64_t time;
    const char* expected;
  };
  const Case cases[] = {
      {"country row", "TW", "en", 150, "A"},
      {"a window's end counts", "TW", "en", 200, "A"},
      {"the country is not listed but the language is", "JP", "fr", 200, "B"},
      {"the last applying row wins", "TW", "fr", 160, "B"},
      {"a row without conditions", "XX", "en", 550, "C"},
      {"a begin time without its end is no window", "XX", "en", 950, ""},
      {"a language-only row", "XX", "de", 950, "D"},
      {"nothing applies", "XX", "en", 300, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(data.GetPrefabName(c.country, c.lan, c.time), c.expected) << c.what;
  // The key holds one prefab name, which is then not returned, while other backgrounds are
  // unaffected.
  engine::PlayerPrefs::SetString(LaunchPrefabData::kHiddenPrefabKey, "A");
  EXPECT_EQ(data.GetPrefabName("TW", "en", 150), "") << "the hidden background";
  EXPECT_EQ(data.GetPrefabName("TW", "fr", 160), "B");
}

TEST_F(ConfigAssetsTest, LogosPaddingsAndCurvesLookUpTheirRows) {
  const LoginLogoData logos = LoginLogoData::FromData(Json::parse(R"({
      "Config_ru": [{"lan": "ru", "logo": "ru_logo"}],
      "Config": [{"lan": "fr", "logo": ""}, {"lan": "fr", "logo": "fr_logo"}, {"lan": "de", "logo": "de_logo"}]})"));
  EXPECT_EQ(logos.GetLogo("fr"), "fr_logo") << "an empty logo is skipped";
  // With no matching row the default logo is returned, which the asset can replace through
  // Default_Logo, as the next check shows.
  EXPECT_EQ(logos.GetLogo("ru"), "login_bg_002") << "Config_ru is not searched";
  EXPECT_EQ(LoginLogoData::FromData(Json::parse(R"({"Default_Logo": "x"})")).GetLogo("de"), "x");

  PaddingData paddings;
  paddings.AddAtlas("Icons", false, {{"a", engine::Vector4(1, 2, 3, 4)}});
  // Atlas names are stored in lower case, so this is the same atlas as "Icons". Its flag and
  // sprites are replaced rather than merged: two sprites remain, not three, and "hero" makes the
  // second atlas.
  paddings.AddAtlas("ICONS", true, {{"b", {}}, {"c", {}}});
  paddings.AddAtlas("hero", false, {});
  ASSERT_EQ(paddings.atlas.size(), 2u);
  EXPECT_EQ(paddings.atlas[0].name, "icons");
  EXPECT_TRUE(paddings.atlas[0].isPoly);
  EXPECT_EQ(paddings.atlas[0].sprites.size(), 2u) << "replaced";

  AnimationCurveData curves = AnimationCurveData::FromData(Json::parse(R"({"curves": [
      {"name": "rise", "curve": {"keys": [[0, 0, 0, 2], [1, 2, 2, 0]]}},
      {"name": "rise", "curve": {"keys": [[0, 9]]}},
      {"name": "flat", "curve": {"keys": [[0, 5]]}}]})"));
  engine::AnimationCurve curve;
  ASSERT_TRUE(curves.FindCurve("rise", curve));
  // The first "rise" climbs from 0 to 2 between times 0 and 1, so its middle is 1. The second one,
  // a single key, would give 9.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f) << "a repeated name keeps its first curve";
  EXPECT_TRUE(curves.FindCurve("flat", curve));
  EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 5.0f);
  EXPECT_FALSE(curves.FindCurve("none", curve));
  // A failed lookup leaves the output alone, so it still holds "flat", whose single key gives 5 at
  // any time.
  EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 5.0f) << "untouched";
}

}  // namespace
