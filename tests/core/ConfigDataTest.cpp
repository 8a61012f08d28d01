#include "core/ConfigData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigTestSupport.h"

namespace {

using namespace Lumora::GameFramework;
using engine::LogType;

class ConfigDataTest : public config_testing::ConfigTest {};

// md5("Cobalt Harbor" "9.0" "1"), the marker of a configuration with the default names.
constexpr const char* kDefaultMarker = "a1db001a0d965aaa8e99339d3bb9e01d";

TEST_F(ConfigDataTest, AbsentFieldsKeepTheirDefaults) {
  const auto config = ConfigData::FromJson("{}");
  ASSERT_TRUE(config);
  const ConfigData fresh;
  EXPECT_EQ(config->ProjectName, "Cobalt Harbor");
  EXPECT_EQ(config->Version, "9.0");
  EXPECT_EQ(config->VersionCode, "1");
  EXPECT_EQ(config->Release, ReleaseType::TEST);
  EXPECT_EQ(config->PackageType, DevelopmentPackageType::NORMAL);
  EXPECT_TRUE(config->UseLuaJit);
  EXPECT_FALSE(config->AssetBundleMode);  // not corrected: FromJson alone
  EXPECT_EQ(config->LoadThread, 10);
  EXPECT_EQ(config->DownloadThread, 5);
  EXPECT_EQ(config->CollectgarbageTime, 30);
  EXPECT_FLOAT_EQ(config->DelayPlayMusic, 0.5f);
  EXPECT_EQ(config->PackageCode, "");
  EXPECT_EQ(config->ServiceAddresses, fresh.ServiceAddresses);
  EXPECT_EQ(config->ServiceAddresses.WebServiceBase, "http://127.0.0.1:8088");
}

TEST_F(ConfigDataTest, FieldsAreRead) {
  const auto config = ConfigData::FromJson(R"({
    "ProjectName": "P", "Version": "10.2", "VersionCode": "34", "ScriptVersionCode": 5, "BundleId": "b",
    "UpdatePlatform": "gp", "PackageType": "Preview", "TestServerList": "t", "IsInnerTest": true,
    "AssetBundleMode": true, "UseLuaJit": false, "EnableHotFix": true, "EnableAssetSplit": true,
    "ResourceSplit": true, "Release": 2, "LoadThread": 3, "DownloadThread": 2, "AssetCacheTime": 20,
    "AssetClearTime": 4, "CollectgarbageTime": 0, "InstanceCacheCount": 6, "InstantiatePreFrame": 7,
    "DelayPlayMusic": 1, "AssetSkipPattern": ["a", "b"], "RenderOutsideSafeArea": true, "PackageCode": "cn",
    "Unknown": {"ignored": true},
    "ServiceAddresses": {"WebServiceBase": "https://api.example/", "ReleaseWebUrlPath": "/w/{0}"}
  })");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->ProjectName, "P");
  EXPECT_EQ(config->VersionCode, "34");
  EXPECT_EQ(config->ScriptVersionCode, 5);
  EXPECT_EQ(config->PackageType, DevelopmentPackageType::Preview);
  EXPECT_TRUE(config->IsInnerTest);
  EXPECT_FALSE(config->UseLuaJit);
  EXPECT_EQ(config->Release, ReleaseType::RELEASE);
  EXPECT_EQ(config->CollectgarbageTime, 0);
  EXPECT_FLOAT_EQ(config->DelayPlayMusic, 1.0f);
  EXPECT_EQ(config->AssetSkipPattern, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(config->RenderOutsideSafeArea);
  EXPECT_EQ(config->PackageCode, "cn");
  EXPECT_EQ(config->ServiceAddresses.WebServiceBase, "https://api.example");  // no trailing "/"
  EXPECT_EQ(config->ServiceAddresses.ReleaseWebUrlPath, "/w/{0}");
  EXPECT_EQ(config->ServiceAddresses.ResourceBase, "http://127.0.0.1:8088");
}

TEST_F(ConfigDataTest, BadFieldsAreNamed) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  const Case cases[] = {
      {R"({"Version": 9.0})", "\"Version\""},
      {R"({"LoadThread": "10"})", "\"LoadThread\""},
      {R"({"LoadThread": 3000000000})", "\"LoadThread\""},
      {R"({"UseLuaJit": 1})", "\"UseLuaJit\""},
      {R"({"Release": "SHIPPING"})", "\"Release\""},
      {R"({"Release": 4})", "\"Release\""},
      {R"({"PackageType": -1})", "\"PackageType\""},
      {R"({"AssetSkipPattern": ["a", 1]})", "\"AssetSkipPattern\""},
      {R"({"ServiceAddresses": {"ResourceBase": "ftp://x"}})", "ServiceAddresses.ResourceBase"},
      {R"({"ServiceAddresses": {"ReleaseWebUrlPath": "Web{0}.txt"}})", "ServiceAddresses.ReleaseWebUrlPath"},
      {R"({"ServiceAddresses": {"ReleaseWebUrlPath": "/Web{1}.txt"}})", "ServiceAddresses.ReleaseWebUrlPath"},
      {R"([])", "object"},
      {R"({"Version": )", "parse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(ConfigData::FromJson(c.json, &error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST_F(ConfigDataTest, FirstAccessTurnsTheBundleModesOn) {
  WriteConfig(R"({"AssetBundleMode": false, "LuaAssetBundleMode": false, "Version": "9.4"})");
  EXPECT_TRUE(ConfigData::IsValid());
  EXPECT_EQ(ConfigData::Instance().Version, "9.4");
  EXPECT_TRUE(ConfigData::Instance().AssetBundleMode);
  EXPECT_TRUE(ConfigData::Instance().LuaAssetBundleMode);
  EXPECT_EQ(ConfigData::LoadError(), "");
}

TEST_F(ConfigDataTest, ReleaseWithMarkerBecomesInner) {
  WriteConfig(R"({"Release": "RELEASE"})");
  WriteFile(Packaged() / kDefaultMarker, "");
  // The marker lines bypass Debuger's level.
  Debuger::LogLevel = Debuger::Level::DISABLE;
  EXPECT_EQ(ConfigData::Instance().Release, ReleaseType::INNER);
  const std::string markFile = (Packaged() / kDefaultMarker).string();
  EXPECT_EQ(ConfigData::Instance().MarkFilePath(), markFile);
  EXPECT_EQ(m_log.Messages(LogType::Log),
            (std::vector<std::string>{"---------------MarkFilePath---------------", markFile, "Cobalt Harbor", "9.0",
                                      "1", "---------------MarkFilePath---------------", "正测包!!!!"}));
}

TEST_F(ConfigDataTest, MarkerIsOnlyLookedForInReleaseBuilds) {
  WriteFile(Packaged() / kDefaultMarker, "");
  for (const char* release : {"TEST", "INNER", "NONE"}) {
    SCOPED_TRACE(release);
    WriteConfig(std::string(R"({"Release": ")") + release + "\"}");
    EXPECT_EQ(ReleaseTypeName(ConfigData::Instance().Release), std::string(release));
  }
  EXPECT_TRUE(m_log.Entries().empty());

  std::filesystem::remove(Packaged() / kDefaultMarker);
  WriteConfig(R"({"Release": "RELEASE"})");
  EXPECT_EQ(ConfigData::Instance().Release, ReleaseType::RELEASE);
  EXPECT_EQ(m_log.Count(LogType::Log), 6u);
  EXPECT_FALSE(m_log.Contains("正测包"));
}

TEST_F(ConfigDataTest, MarkerNameFollowsProjectVersionAndCode) {
  WriteConfig(R"({"Release": "RELEASE", "ProjectName": "港湾", "Version": "9.0.3", "VersionCode": "42"})");
  EXPECT_EQ(ConfigData::Instance().MarkFilePath(), (Packaged() / "96c4cc1a93f04392647ef696edd4c561").string());
}

TEST_F(ConfigDataTest, MissingOrBrokenConfigIsOneClearError) {
  EXPECT_FALSE(ConfigData::IsValid());
  ASSERT_EQ(m_log.Count(LogType::Error), 1u);
  EXPECT_NE(ConfigData::LoadError().find("\"config\""), std::string::npos);
  EXPECT_EQ(m_log.Messages(LogType::Error)[0], ConfigData::LoadError());
  // Callers that come later still get a usable configuration.
  EXPECT_EQ(ConfigData::Instance().Version, "9.0");
  EXPECT_EQ(m_log.Count(LogType::Error), 1u);

  WriteConfig(R"({"LoadThread": "ten"})");
  EXPECT_FALSE(ConfigData::IsValid());
  EXPECT_NE(ConfigData::LoadError().find("\"LoadThread\""), std::string::npos) << ConfigData::LoadError();

  WriteConfig("{}");
  EXPECT_TRUE(ConfigData::IsValid());
  EXPECT_EQ(ConfigData::LoadError(), "");
}

TEST_F(ConfigDataTest, LuaArchFollowsLuaJitAndPointerSize) {
  ConfigData config;
  config.UseLuaJit = false;
  EXPECT_EQ(config.LuaArch(), LuaArchType::NONE);
  config.UseLuaJit = true;
  EXPECT_EQ(config.LuaArch(), sizeof(void*) == 8 ? LuaArchType::BIT_64 : LuaArchType::BIT_32);
}

TEST_F(ConfigDataTest, DerivedProperties) {
  ConfigData config;
  EXPECT_TRUE(config.IsDeveloper());
  config.Release = ReleaseType::INNER;
  EXPECT_FALSE(config.IsDeveloper());
  EXPECT_EQ(ConfigData::GameName(), "kyr");
}

TEST_F(ConfigDataTest, LanguageCodesFromTheSystemLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"ar", "arab"}, {"nl", "nl"}, {"fr", "fr"}, {"de", "de"}, {"id", "id"},   {"it", "it"},
      {"ja", "ja"},   {"ko", "ko"}, {"pl", "pl"}, {"pt", "pt"}, {"ru", "ru"},   {"es", "es"},
      {"sv", "sv"},   {"th", "th"}, {"tr", "tr"}, {"vi", "vi"}, {"zh_cn", "zh_cn"}, {"zh_tw", "zh_tw"},
      {"zh", "en"},   {"en", "en"}, {"fi", "en"}, {"", "en"},
  };
  for (const auto& [locale, code] : cases) {
    SCOPED_TRACE(locale);
    EXPECT_EQ(ConfigData::LanguageFromLocale(locale), code);
  }
}

TEST_F(ConfigDataTest, LanguageFollowsTheSystem) {
  const std::pair<const char*, const char*> cases[] = {
      {"ar_EG.UTF-8", "arab"}, {"zh_CN", "zh_cn"}, {"zh-Hant", "zh_tw"}, {"zh_HK", "zh_tw"},
      {"zh", "en"},            {"pt_BR", "pt"},    {"C", "en"},          {"uk_UA", "en"},
  };
  for (const auto& [locale, code] : cases) {
    SCOPED_TRACE(locale);
    m_device->SetLocales({locale});
    EXPECT_EQ(ConfigData::Language(), code);
  }
}

}  // namespace
