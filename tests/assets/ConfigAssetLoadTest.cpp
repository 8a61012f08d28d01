// The configuration assets that load themselves through the loading
// interface: first access, the held asset's bundle count, a load again once
// the asset was destroyed, and what a missing asset answers.
#include <gtest/gtest.h>

#include "assets/CDNRetryData.h"
#include "assets/LoadingFixture.h"
#include "assets/config/AnimationCurveData.h"
#include "assets/config/GameSettingData.h"
#include "assets/config/LaunchPrefabData.h"
#include "assets/config/LoginLogoData.h"

namespace {

using namespace loading_testing;

// Publishes small bundles of JSON assets and then reads each configuration through its static
// accessor, which triggers the load. Bundles must be added and published before the first access.
// The bundle counts show what is still held, and the error log shows how often a missing asset was
// looked for.
class ConfigAssetLoadTest : public LoadingTest {
 protected:
  // Compares whole messages, so errors about other paths do not count, and each failed attempt for
  // this path adds one.
  size_t MissingLogs(const std::string& path) const {
    size_t n = 0;
    for (const auto& m : m_log.Messages(engine::LogType::Error)) n += m == "Not found asset in mapping: " + path;
    return n;
  }
};

TEST_F(ConfigAssetLoadTest, TheTuningAssetLoadsOnceAndAgainAfterItsAssetWasDestroyed) {
  AddBundle("settings", {{"config/game_setting.asset", R"({"RetryCount": 6, "AssetGroups": ["g"]})"}});
  Publish();
  GameSettingData& first = GameSettingData::Instance();
  EXPECT_TRUE(GameSettingData::IsLoaded());
  EXPECT_EQ(first.RetryCount, 6);
  EXPECT_EQ(first.AssetGroups, std::vector<std::string>{"g"});
  EXPECT_EQ(first.HttpConnectTimeout, 20) << "left out: the default";
  // Marks the loaded object with something the asset does not contain. If the mark is gone later,
  // the data was really read again and not just kept.
  first.CustomQualityData.emplace();
  EXPECT_EQ(&GameSettingData::Instance(), &first);
  EXPECT_EQ(Count("settings"), 1) << "one load, its count kept";

  // A forced clear destroys what the bundles held; the table is read again.
  loads->Clear(true);
  // The loader is initialised again before the next access, which then has to load the bundle
  // afresh; its count is 1 again, not 2.
  loads->Init();
  GameSettingData& second = GameSettingData::Instance();
  EXPECT_EQ(second.RetryCount, 6);
  EXPECT_FALSE(second.CustomQualityData) << "forgotten with the asset";
  EXPECT_EQ(Count("settings"), 1);
}

TEST_F(ConfigAssetLoadTest, AMissingTuningAssetAnswersTheDefaultsAndIsTriedAgain) {
  AddBundle("other", {{"ui/Note.txt", "n"}});
  Publish();
  EXPECT_EQ(GameSettingData::Instance().RetryCount, 3);
  GameSettingData::Instance().RetryCount = 9;  // the defaults answered meanwhile are one object
  // This access failed to load as well, and the edited value survives it: a failed attempt does
  // not reset the defaults.
  EXPECT_EQ(GameSettingData::Instance().RetryCount, 9);
  EXPECT_FALSE(GameSettingData::IsLoaded());
  EXPECT_EQ(MissingLogs(GameSettingData::kAssetPath), 4u) << "every access tries again";
}

TEST_F(ConfigAssetLoadTest, CurvesBackgroundsAndLogosLoadOnFirstAccess) {
  AddBundle("launch", {{"config/AnimationCurve.asset", R"({"curves": [{"name": "up", "curve": {"keys": [[0, 0, 1, 1], [2, 2, 1, 1]]}}]})"},
                       {"config/Launch_Prefab.asset", R"({"Config": [{"prefabName": "Bg_Spring", "beginTime": [0], "endTime": [100]}]})"}});
  Publish();
  ASSERT_NE(AnimationCurveData::Instance(), nullptr);
  engine::AnimationCurve curve;
  ASSERT_TRUE(AnimationCurveData::Instance()->FindCurve("up", curve));
  // The keys run from 0, 0 to 2, 2 with tangents of 1, a straight line, so time 1.5 gives 1.5.
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 1.5f);
  ASSERT_NE(LaunchPrefabData::Instance(), nullptr);
  // Time 50 lies between 0 and 100, and a row that names no region or language also serves this
  // pair.
  EXPECT_EQ(LaunchPrefabData::Instance()->GetPrefabName("TW", "en", 50), "Bg_Spring");
  EXPECT_EQ(LoginLogoData::Instance(), nullptr) << "not in this build's content";
  EXPECT_EQ(LoginLogoData::Instance(), nullptr);
  // One message for each of the two accesses: the null answer is not remembered.
  EXPECT_EQ(MissingLogs(LoginLogoData::kAssetPath), 2u);
  EXPECT_EQ(Count("launch"), 2) << "each held asset keeps its count";
}

TEST_F(ConfigAssetLoadTest, TheRetryCountsAreReadThroughTheLoadingInterfaceAndKept) {
  AddBundle("cdn", {{"config/CDNRetryData.asset", R"({"Config": [{"CDN": "origin", "Count": 3}], "CDNUrlsCount": 1})"}});
  Publish();
  CDNRetryData* data = CDNRetryData::Instance();
  ASSERT_NE(data, nullptr);
  // The record's "origin" is part of this address, so its 3 wins over the passed 1. The next
  // address matches no record and gets back the 2 it passed.
  EXPECT_EQ(data->GetCount("https://origin.example/hot/", 1), 3);
  EXPECT_EQ(data->GetCount("https://main.example/hot/", 2), 2);
  EXPECT_EQ(data->CDNUrlsCount, 1);
  // The same forced clear makes the tuning asset load again, whereas this object has to survive
  // it.
  loads->Clear(true);
  EXPECT_EQ(CDNRetryData::Instance(), data) << "kept for the process";
}

}  // namespace
