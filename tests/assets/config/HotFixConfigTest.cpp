#include "assets/config/HotFixConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ConfigTestSupport.h"
#include "engine/PlayerPrefs.h"

namespace {

using namespace Lumora::GameFramework;
using engine::LogType;

// Every base is told apart so each address shows which one it came from.
constexpr const char* kConfig = R"({
  "Version": "9.0",
  "UpdatePlatform": "gp",
  "PackageCode": "cn",
  "Release": "TEST",
  "ServiceAddresses": {
    "ResourceBase": "http://primary.res",
    "OriginResourceBase": "http://origin.res",
    "TestResourceBase": "http://test.res",
    "InnerResourceBase": "http://inner.res",
    "ReleaseCdnBase": "https://release.cdn",
    "WebServiceBase": "https://web.api",
    "FallbackWebServiceBase": "https://fallback.api",
    "TestWebServiceBase": "http://test.api:8080",
    "ReleaseWebUrlPath": "/conf/Web{0}.txt"
  }
})";

class HotFixConfigTest : public config_testing::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    WriteConfig(kConfig);
    ASSERT_TRUE(ConfigData::IsValid()) << ConfigData::LoadError();
  }

  static HotFixState& S() { return HotFixConfig::State(); }

  // A reply with code 1 around the given members of "data".
  static std::string Reply(const std::string& data) { return R"({"code":1,"data":{)" + data + "}}"; }
  // With the versions a reply must name; rest must not name "hotFix".
  static std::string WithVersion(const std::string& rest = {}) {
    return Reply(R"("appVersion":"9.0","hotFix":{"resVersion":1})" + (rest.empty() ? std::string() : "," + rest));
  }
};

TEST_F(HotFixConfigTest, InitChoosesAddressesByReleaseType) {
  struct Case {
    ReleaseType type;
    const char* cdn;
    const char* web;
    const char* fallback;
  };
  const Case cases[] = {
      {ReleaseType::INNER, "http://inner.res/INNER/WebUrl/Web{0}.txt", "https://web.api", "https://web.api"},
      {ReleaseType::RELEASE, "https://release.cdn/conf/Web{0}.txt", "https://web.api", "https://fallback.api"},
      {ReleaseType::TEST, "http://test.res/TEST/WebUrl/Web{0}.txt", "http://test.api:8080", "http://test.api:8080"},
      {ReleaseType::NONE, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ReleaseTypeName(c.type));
    HotFixConfig::Reset();
    HotFixConfig::Init(c.type);
    EXPECT_EQ(S().releaseType, c.type);
    EXPECT_EQ(S().WebUrl_CDN, c.cdn);
    EXPECT_EQ(S().WebUrl, c.web);
    EXPECT_EQ(S().WebUrl_Or, c.web);
    EXPECT_EQ(S().WebUrl_Fallback, c.fallback);
  }
  EXPECT_EQ(m_log.Count(LogType::Error), 0u);
}

TEST_F(HotFixConfigTest, TestBuildWithoutInternalServiceLogsTheError) {
  WriteConfig(R"({"ServiceAddresses": {"TestWebServiceBase": ""}})");
  HotFixConfig::Init(ReleaseType::TEST);
  EXPECT_EQ(S().WebUrl, "");
  EXPECT_EQ(m_log.Messages(LogType::Error),
            std::vector<std::string>{"测试内网 API 仅允许 Editor 或 DEBUG_CONFIG 构建使用。"});
}

TEST_F(HotFixConfigTest, OverridesReplaceBasesAndKeepTheFormats) {
  HotFixConfig::Init(ReleaseType::RELEASE);
  // After Init the addresses are chosen again; a trailing "/" is dropped.
  EXPECT_EQ(HotFixConfig::OverrideBaseAddresses("http://10.0.0.5:9000/"), "");
  EXPECT_EQ(S().WebUrl, "http://10.0.0.5:9000");
  EXPECT_EQ(S().WebUrl_Fallback, "http://10.0.0.5:9000");
  EXPECT_EQ(S().WebUrl_CDN, "http://10.0.0.5:9000/conf/Web{0}.txt");
  EXPECT_EQ(HotFixConfig::defaultHotFixUrl(), "http://10.0.0.5:9000/RELEASE/9_0/android/");

  BaseAddressOverrides one;
  one.FallbackWebServiceBase = "https://other.api";
  one.ReleaseWebUrlPath = "/alt/W{0}.txt";
  EXPECT_EQ(HotFixConfig::OverrideBaseAddresses(one), "");
  EXPECT_EQ(S().WebUrl, "http://10.0.0.5:9000");
  EXPECT_EQ(S().WebUrl_Fallback, "https://other.api");
  EXPECT_EQ(S().WebUrl_CDN, "http://10.0.0.5:9000/alt/W{0}.txt");
}

TEST_F(HotFixConfigTest, BadOverrideChangesNothing) {
  HotFixConfig::Init(ReleaseType::RELEASE);
  const HotFixState before = S();
  for (const char* bad : {"ftp://host", "host:8088", "http://", "http://a b", "http://x/{1}"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(HotFixConfig::OverrideBaseAddresses(bad), "");
  }
  BaseAddressOverrides mixed;
  mixed.WebServiceBase = "http://good";
  mixed.ReleaseWebUrlPath = "/Web{0}{1}.txt";
  EXPECT_NE(HotFixConfig::OverrideBaseAddresses(mixed), "");
  EXPECT_EQ(S(), before);
  EXPECT_EQ(HotFixConfig::BaseAddresses(), ConfigData::Instance().ServiceAddresses);
}

TEST_F(HotFixConfigTest, DefaultHotFixAddresses) {
  HotFixConfig::Init(ReleaseType::RELEASE);
  EXPECT_EQ(HotFixConfig::defaultHotFixUrl(), "http://primary.res/RELEASE/9_0/android/");
  EXPECT_EQ(HotFixConfig::defaultHotFixUrlOrigin(), "http://origin.res/RELEASE/9_0/android/");
  HotFixConfig::Init(ReleaseType::INNER);
  EXPECT_EQ(HotFixConfig::defaultHotFixUrl(), "http://primary.res/RELEASE/9_0/android/");
  HotFixConfig::Init(ReleaseType::TEST);
  EXPECT_EQ(HotFixConfig::defaultHotFixUrl(), "http://test.res/TEST/android/");
  EXPECT_EQ(HotFixConfig::defaultHotFixUrlOrigin(), "http://test.res/TEST/android/");
}

TEST_F(HotFixConfigTest, QueryAddresses) {
  HotFixConfig::Init(ReleaseType::RELEASE);
  GameConfig::Kingdom = 42;
  GameConfig::Language = "zh_tw";
  EXPECT_EQ(HotFixConfig::AppConfigUrl(),
            "https://web.api/client-api/version/info?platform=gp&version=9.0&kingdom=42&language=zh_tw");
  EXPECT_EQ(HotFixConfig::NoticeUrl(), "https://web.api/client-api/maintain_data?kingdom=42&language=zh_tw");
}

TEST_F(HotFixConfigTest, WholeReplyIsTaken) {
  HotFixConfig::Init(ReleaseType::RELEASE);
  Clock().Advance(12.5);
  const std::string reply = Reply(R"(
    "appVersion": "9.1", "weakVersion": "9.2", "update_content": "new ships",
    "switch": 1, "AppleStoreUrl": "https://apple/app", "GoogleStoreUrl": "https://google/app",
    "hotFix": {"resVersion": 17, "url": "https://cdn-a/hot", "url_origin": "https://origin/hot/",
               "url_backuplist": ["https://b1/x", "https://b2/y/"], "is_cdn_switch": 1},
    "maintain_data": {"title": "Down", "content": "Back soon", "countdown": 3600, "is_switch_role": 1},
    "ip": ["10.0.0.1:7001", "10.0.0.2:7002"], "specator_ip": ["s:1"], "rtm_ip": ["r:2"],
    "ws_ip": ["wss://g/ws"], "ws_specator_ip": ["wss://s/ws", "wss://s2/ws"], "ws_rtm_ip": [],
    "ip_tag": [3, 4], "timestamp": 4000000000)");
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(reply));
  EXPECT_EQ(S().curForceVersion, "9.1");
  EXPECT_TRUE(S().isForceUpdateApp);
  EXPECT_EQ(S().curWeakVersion, "9.2");
  EXPECT_TRUE(S().isOldApp);
  EXPECT_EQ(S().updateNoticeContent, "new ships");
  EXPECT_TRUE(S().isSwitch);
  EXPECT_EQ(HotFixConfig::GetAppStoreUrl(), "https://google/app");
  EXPECT_EQ(S().AppleStoreUrl, "https://apple/app");
  EXPECT_EQ(S().curResVersion, 17);
  EXPECT_EQ(S().curHotFixUrl, "https://cdn-a/hot/");
  EXPECT_EQ(S().curHotFixUrlOrigin, "https://origin/hot/");
  EXPECT_EQ(S().backupHotFixUrls, (std::vector<std::string>{"https://b1/x/", "https://b2/y/"}));
  EXPECT_TRUE(S().isCDNSwitch);
  EXPECT_TRUE(S().isMaintainNotice);
  EXPECT_TRUE(S().isSkipMaintainNotice);
  EXPECT_EQ(S().noticeTitle, "Down");
  EXPECT_EQ(S().noticeContent, "Back soon");
  EXPECT_EQ(S().noticeCountDown, 3600);
  EXPECT_EQ(S().ServerIPs, (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
  EXPECT_EQ(S().ServerPorts, (std::vector<std::string>{"7001", "7002"}));
  EXPECT_EQ(S().SpecatorIPs, std::vector<std::string>{"s"});
  EXPECT_EQ(S().RtmPorts, std::vector<std::string>{"2"});
  EXPECT_EQ(S().WsServerIPs, std::vector<std::string>{"wss://g/ws"});
  EXPECT_EQ(S().WsSpecatorPorts, (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(S().WsRtmIPs.empty());
  EXPECT_EQ(S().ServerTags, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(S().TimeStamp, 4000000000u);
  EXPECT_FLOAT_EQ(S().TimeStampBeginTime, 12.5f);

  // The content networks are built from the addresses taken.
  EXPECT_EQ(CDNConfig::initCount, 1);
  EXPECT_EQ(CDNConfig::lastInit.url, "https://cdn-a/hot/");
  EXPECT_EQ(CDNConfig::lastInit.backupUrl, "https://origin/hot/");
  EXPECT_EQ(CDNConfig::lastInit.backupUrls, S().backupHotFixUrls);
  EXPECT_TRUE(CDNConfig::lastInit.isCDNSwitch);
  EXPECT_EQ(HotFixConfig::GetHotFixUrl(0), "https://cdn-a/hot/");
  EXPECT_EQ(m_log.Count(LogType::Error), 0u);
}

TEST_F(HotFixConfigTest, SparseReplyUsesDefaults) {
  HotFixConfig::Init(ReleaseType::RELEASE);
  ASSERT_TRUE(
      HotFixConfig::ParseAppVersionJson(Reply(R"("appVersion": "8.9", "hotFix": {"resVersion": 1, "url": ""})")));
  // No weak version: the forced one stands for it.
  EXPECT_EQ(S().curWeakVersion, "8.9");
  EXPECT_FALSE(S().isOldApp);
  EXPECT_EQ(S().isOldApp, S().isForceUpdateApp);
  EXPECT_EQ(S().curHotFixUrl, "http://primary.res/RELEASE/9_0/android/");
  EXPECT_EQ(S().curHotFixUrlOrigin, "http://origin.res/RELEASE/9_0/android/");
  EXPECT_TRUE(S().backupHotFixUrls.empty());
  EXPECT_FALSE(S().isMaintainNotice);
  EXPECT_EQ(S().noticeCountDown, 0);
  EXPECT_TRUE(S().ServerIPs.empty());
  EXPECT_EQ(S().TimeStamp, 0u);
}

TEST_F(HotFixConfigTest, BadServerEntriesAreLoggedAndLeftEmpty) {
  const std::string reply = WithVersion(R"("ip": ["a:1", "nocolon", "b:2:3", 7, ":", "c:3"])");
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(reply));
  EXPECT_EQ(S().ServerIPs, (std::vector<std::string>{"a", "", "", "", "", "c"}));
  EXPECT_EQ(S().ServerPorts, (std::vector<std::string>{"1", "", "", "", "", "3"}));
  EXPECT_EQ(m_log.Messages(LogType::Error),
            std::vector<std::string>(3, "服务器IP地址获取错误:" + reply));

  m_log.Clear();
  const std::string spectators = WithVersion(R"("specator_ip": ["x"], "rtm_ip": [["r", 1]])");
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(spectators));
  EXPECT_EQ(m_log.Messages(LogType::Error),
            (std::vector<std::string>{"观战服务器IP地址获取错误:" + spectators, "Rtm服务器IP地址获取错误:" + spectators}));
}

TEST_F(HotFixConfigTest, NonListKeysKeepTheirOldValues) {
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(Reply(R"("appVersion": "9.0", "ip": ["a:1"], "ip_tag": [5],
      "ws_ip": ["w"], "hotFix": {"resVersion": 1, "url_backuplist": ["https://b/"]})")));
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(Reply(R"("appVersion": "9.0", "ip": "a:1", "ip_tag": {},
      "ws_ip": "w", "hotFix": {"resVersion": 1, "url_backuplist": 3})")));
  EXPECT_EQ(S().ServerIPs, std::vector<std::string>{"a"});
  EXPECT_EQ(S().ServerTags, std::vector<int32_t>{5});
  EXPECT_EQ(S().backupHotFixUrls, std::vector<std::string>{"https://b/"});
  EXPECT_TRUE(S().WsServerIPs.empty());  // a WebSocket list that is not a list reads as none
  // A reply without the keys empties them.
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(WithVersion()));
  EXPECT_TRUE(S().ServerIPs.empty());
  EXPECT_TRUE(S().ServerTags.empty());
  EXPECT_TRUE(S().backupHotFixUrls.empty());
}

TEST_F(HotFixConfigTest, MaintenanceNotice) {
  struct Case {
    const char* maintain;
    bool notice;
    int64_t countdown;
    bool skip;
  };
  const Case cases[] = {
      {R"({"content": "closed", "countdown": 60})", true, 60, false},
      {R"({"content": "closed", "countdown": " 120 "})", true, 120, false},
      {R"({"content": "closed", "countdown": 0})", false, 0, false},
      {R"({"content": "closed", "countdown": "0", "is_switch_role": 1})", false, 0, true},
      {R"({"content": "", "countdown": 60})", false, 60, false},
      {R"({"content": "closed", "countdown": -5, "is_switch_role": 0})", false, -5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maintain);
    ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(WithVersion(std::string(R"("maintain_data": )") + c.maintain)));
    EXPECT_EQ(S().isMaintainNotice, c.notice);
    EXPECT_EQ(S().noticeCountDown, c.countdown);
    EXPECT_EQ(S().isSkipMaintainNotice, c.skip);
  }
}

TEST_F(HotFixConfigTest, MaintenanceDataThatIsNoObjectKeepsTheTexts) {
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(
      WithVersion(R"("maintain_data": {"title": "T", "content": "C", "countdown": 9, "is_switch_role": 1})")));
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(WithVersion(R"("maintain_data": [1])")));
  EXPECT_EQ(S().noticeTitle, "T");
  EXPECT_EQ(S().noticeContent, "C");
  EXPECT_EQ(S().noticeCountDown, 9);
  EXPECT_FALSE(S().isMaintainNotice);
  EXPECT_FALSE(S().isSkipMaintainNotice);
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(WithVersion()));
  EXPECT_EQ(S().noticeTitle, "");
  EXPECT_EQ(S().noticeCountDown, 0);
}

TEST_F(HotFixConfigTest, RefusedReplyIsLoggedAndChangesNothing) {
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(WithVersion(R"("ip": ["a:1"])")));
  const HotFixState before = S();
  m_log.Clear();
  for (const std::string reply : {R"({"code":0,"data":{"appVersion":"9.5"}})", R"({"data":{"appVersion":"9.5"}})",
                                  R"({"code":"1","data":{"appVersion":"9.5"}})", R"([1])"}) {
    SCOPED_TRACE(reply);
    EXPECT_FALSE(HotFixConfig::ParseAppVersionJson(reply));
    EXPECT_EQ(m_log.Messages(LogType::Error).back(), "ParseAppVersionJson Error:" + reply);
  }
  EXPECT_EQ(S(), before);
  EXPECT_EQ(CDNConfig::initCount, 1);
}

// Arrays nested that deep around a value.
std::string Nested(size_t depth, const std::string& inner = "1") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST_F(HotFixConfigTest, ARefusedReplyIsLoggedByABoundedPrefix) {
  const std::string reply = R"({"code":0,"msg":")" + std::string(400000, 'x') + R"("})";
  EXPECT_FALSE(HotFixConfig::ParseAppVersionJson(reply));
  const std::vector<std::string> errors = m_log.Messages(LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("ParseAppVersionJson Error:{\"code\":0,\"msg\":\"xxx")) << errors[0].substr(0, 80);
  EXPECT_LT(errors[0].size(), 1000u);
  EXPECT_NE(errors[0].find(std::to_string(reply.size()) + " bytes"), std::string::npos)
      << "the cut says how long the reply was";
}

// Replies nested past the limit anywhere are refused before they are read:
// nothing walks them, nothing of them is kept, and the log takes a prefix.
TEST_F(HotFixConfigTest, AReplyNestedTooDeeplyIsRefusedWhereverTheNesting) {
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(WithVersion(R"("ws_rtm_ip": ["wss://r/ws"])")));
  const HotFixState before = S();
  const std::string deep = Nested(200000);
  const std::string replies[] = {
      WithVersion(R"("ws_rtm_ip": [)" + deep + "]"),
      WithVersion(R"("ws_ip": [)" + Nested(510) + "]"),  // 513 levels with the reply and "data"
      WithVersion(R"("unknown": )" + deep),
      WithVersion(R"("maintain_data": {"content": )" + deep + "}"),
      deep,
      R"({"code":1,"data":)" + std::string(200000, '{') + "}",  // cut short as well
  };
  for (const std::string& reply : replies) {
    SCOPED_TRACE(reply.substr(0, 60));
    m_log.Clear();
    EXPECT_FALSE(HotFixConfig::ParseAppVersionJson(reply));
    EXPECT_EQ(S(), before);
    const std::vector<std::string> errors = m_log.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("ParseAppVersionJson Error:")) << errors[0].substr(0, 80);
    EXPECT_NE(errors[0].find("nested deeper than 512"), std::string::npos) << errors[0].substr(0, 200);
    EXPECT_LT(errors[0].size(), 1000u);
  }
  // 512 levels are within the limit: the entry is taken as its text.
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(WithVersion(R"("ws_ip": [)" + Nested(509) + "]")));
  ASSERT_EQ(S().WsServerIPs.size(), 1u);
  EXPECT_EQ(S().WsServerIPs[0], Nested(509));
}

TEST_F(HotFixConfigTest, AReplyLargerThanTwoMebibytesIsRefused) {
  // The limit itself is taken; a byte more is not.
  const std::string head = R"({"code":1,"data":{"appVersion":"9.0","hotFix":{"resVersion":1},"update_content":")";
  const std::string tail = "\"}}";
  const size_t limit = 2u << 20;
  const std::string fits = head + std::string(limit - head.size() - tail.size(), 'n') + tail;
  ASSERT_EQ(fits.size(), limit);
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(fits));
  EXPECT_EQ(S().updateNoticeContent.size(), limit - head.size() - tail.size());
  const HotFixState before = S();
  m_log.Clear();
  const std::string over = head + std::string(limit - head.size() - tail.size() + 1, 'n') + tail;
  EXPECT_FALSE(HotFixConfig::ParseAppVersionJson(over));
  EXPECT_EQ(S(), before);
  const std::vector<std::string> errors = m_log.Messages(LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("2097153 bytes, more than the 2097152 allowed"), std::string::npos)
      << errors[0].substr(0, 200);
  EXPECT_LT(errors[0].size(), 1000u);
}

// A reply that names no resource version to fetch, or a negative one, is as
// unusable as one without an application version.
TEST_F(HotFixConfigTest, AReplyWithoutAUsableResourceVersionIsMalformed) {
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(Reply(R"("appVersion": "9.0", "hotFix": {"resVersion": 0})")));
  EXPECT_EQ(S().curResVersion, 0);
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(Reply(R"("appVersion": "9.0", "hotFix": {"resVersion": 3})")));
  const HotFixState before = S();
  for (const std::string& reply : {Reply(R"("appVersion": "9.0")"), Reply(R"("appVersion": "9.0", "hotFix": {})"),
                                  Reply(R"("appVersion": "9.0", "hotFix": {"url": "https://h/"})"),
                                  Reply(R"("appVersion": "9.0", "hotFix": {"resVersion": null})"),
                                  Reply(R"("appVersion": "9.0", "hotFix": {"resVersion": -1})"),
                                  Reply(R"("appVersion": "9.0", "hotFix": null)")}) {
    SCOPED_TRACE(reply);
    EXPECT_THROW(HotFixConfig::ParseAppVersionJson(reply), AppVersionReplyError);
    EXPECT_EQ(S(), before);
  }
}

TEST_F(HotFixConfigTest, MalformedReplyLeavesTheOldStateWhole) {
  HotFixConfig::Init(ReleaseType::RELEASE);
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(Reply(R"(
    "appVersion": "9.0", "hotFix": {"resVersion": 3, "url": "https://old/"},
    "maintain_data": {"content": "x", "countdown": 5}, "ip": ["a:1"], "timestamp": 7)")));
  const HotFixState before = S();
  const int cdnInits = CDNConfig::initCount;
  m_log.Clear();

  // Each one gets past its first keys before the bad value, so a parse that
  // wrote as it went would have changed the state.
  const std::string malformed[] = {
      R"({"code":1,"data":{"appVersion":"9.9", )",  // invalid JSON
      R"({"code":1})",
      R"({"code":1,"data":[]})",
      Reply(R"("weakVersion": "9.9", "ip": ["b:2"])"),  // no appVersion
      Reply(R"("appVersion": 9.1)"),
      Reply(R"("appVersion": "")"),
      Reply(R"("appVersion": "9.x")"),
      Reply(R"("appVersion": "9.9", "weakVersion": "9.0-beta")"),  // "0-beta" is reached
      Reply(R"("appVersion": "9.9", "update_content": 5)"),
      Reply(R"("appVersion": "9.9", "switch": true)"),
      Reply(R"("appVersion": "9.9", "hotFix": "https://new/")"),
      Reply(R"("appVersion": "9.9", "hotFix": {"resVersion": "4"})"),
      Reply(R"("appVersion": "9.9", "hotFix": {"resVersion": 4, "url": ["https://new/"]})"),
      Reply(R"("appVersion": "9.9", "hotFix": {"resVersion": 4, "url_backuplist": ["https://b/", 1]})"),
      Reply(R"("appVersion": "9.9", "hotFix": {"resVersion": 99999999999})"),
      Reply(R"("appVersion": "9.9", "hotFix": {"resVersion": 4},
               "maintain_data": {"content": "y", "countdown": "soon"})"),
      Reply(R"("appVersion": "9.9", "hotFix": {"resVersion": 4}, "maintain_data": {"content": "y", "countdown": 1.5})"),
      Reply(R"("appVersion": "9.9", "hotFix": {"resVersion": 4},
               "maintain_data": {"content": "y", "countdown": 1, "is_switch_role": "1"})"),
      Reply(R"("appVersion": "9.9", "hotFix": {"resVersion": 4}, "ip": ["b:2"], "ip_tag": [1, "2"])"),
      Reply(R"("appVersion": "9.9", "hotFix": {"resVersion": 4}, "ip": ["b:2", "bad"], "timestamp": -1)"),
      Reply(R"("appVersion": "9.9", "hotFix": {"resVersion": 4}, "ip": ["b:2"], "timestamp": "7")"),
  };
  for (const std::string& reply : malformed) {
    SCOPED_TRACE(reply);
    EXPECT_THROW(HotFixConfig::ParseAppVersionJson(reply), AppVersionReplyError);
    EXPECT_EQ(S(), before);
  }
  EXPECT_EQ(CDNConfig::initCount, cdnInits);
  // Entry errors of a reply that was not taken are not reported either.
  EXPECT_EQ(m_log.Count(LogType::Error), 0u);
}

TEST_F(HotFixConfigTest, VersionComparison) {
  enum Outcome { kOlder, kNotOlder, kRefused };
  struct Case {
    const char* local;
    const char* remote;
    Outcome outcome;
  };
  // Only the parts the two share are read, and only up to the first that differs.
  const Case cases[] = {
      // Equal.
      {"9.0", "9.0", kNotOlder},
      {"1.2.3", "1.2.3", kNotOlder},
      // Shorter or longer: parts beyond the shorter list are ignored.
      {"9.0", "9.0.5", kNotOlder},
      {"1.2", "1.2.1", kNotOlder},
      {"9.0", "9", kNotOlder},
      {"9", "10.0.1", kOlder},
      // The first difference decides, as numbers.
      {"9.0", "9.1", kOlder},
      {"9.0", "10.0", kOlder},
      {"9.0", "8.9", kNotOlder},
      {"1.2.1", "1.3", kOlder},
      {"9.10", "9.9", kNotOlder},
      {"9.0", "09.1", kOlder},
      // A non-numeric tail the comparison never reaches.
      {"9.0", "9.1.x", kOlder},
      {"9.0", "9.1.0-rc", kOlder},
      {"9.0", "10.beta", kOlder},
      {"9.0", "8.x", kNotOlder},
      {"9.0", "9.0.x", kNotOlder},
      {"9.0.x", "9.1", kOlder},
      {"9.x", "10.0", kOlder},
      // A reached part that is not a 32-bit decimal number.
      {"9.0", "9.x", kRefused},
      {"9.0", "9.0-rc", kRefused},
      {"9.0", "9.0b", kRefused},
      {"9.0", "9.", kRefused},
      {"9.0", "9..1", kRefused},
      {"9.0", "a.1", kRefused},
      {"9.0", "99999999999.0", kRefused},
      {"9.x", "9.1", kRefused},
      // Empty.
      {"9.0", "", kRefused},
      {"", "9.0", kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.local) + " vs " + c.remote);
    if (c.outcome == kRefused) {
      EXPECT_THROW(HotFixConfig::IsVersionOlder(c.local, c.remote), std::invalid_argument);
    } else {
      EXPECT_EQ(HotFixConfig::IsVersionOlder(c.local, c.remote), c.outcome == kOlder);
    }
  }
  // Against the configured 9.0.
  EXPECT_TRUE(HotFixConfig::CheckAppUpdate("9.1"));
  EXPECT_TRUE(HotFixConfig::CheckAppUpdate("9.1.0-rc"));
  EXPECT_FALSE(HotFixConfig::CheckAppUpdate("9.0.5"));
  EXPECT_THROW(HotFixConfig::CheckAppUpdate("9.x"), std::invalid_argument);
}

TEST_F(HotFixConfigTest, AReplyWithATailBeyondTheDecidingPartIsTaken) {
  // Forced: the tail lies after the part that already differs from 9.0.
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(Reply(R"("appVersion": "9.1.x", "hotFix": {"resVersion": 4})")));
  EXPECT_EQ(S().curForceVersion, "9.1.x");
  EXPECT_TRUE(S().isForceUpdateApp);
  EXPECT_TRUE(S().isOldApp);
  EXPECT_EQ(S().curResVersion, 4);

  // Suggested only.
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(
      Reply(R"("appVersion": "9.0", "weakVersion": "9.1.0-rc", "hotFix": {"resVersion": 4})")));
  EXPECT_FALSE(S().isForceUpdateApp);
  EXPECT_TRUE(S().isOldApp);
  EXPECT_EQ(S().curWeakVersion, "9.1.0-rc");

  // A tail beyond the local version's parts: not older.
  ASSERT_TRUE(HotFixConfig::ParseAppVersionJson(Reply(R"("appVersion": "9.0.hotfix", "hotFix": {"resVersion": 4})")));
  EXPECT_FALSE(S().isForceUpdateApp);
  EXPECT_FALSE(S().isOldApp);
  EXPECT_EQ(m_log.Count(LogType::Error), 0u);
}

TEST_F(HotFixConfigTest, GameServerVersionsStandInForAReply) {
  HotFixConfig::Init(ReleaseType::RELEASE);
  HotFixConfig::SetVersionByGameServer("9.3", 12);
  EXPECT_EQ(S().curForceVersion, "9.3");
  EXPECT_EQ(S().curResVersion, 12);
  EXPECT_TRUE(S().isSkipChectAppVersion);
  S().isSwitch = S().isCDNSwitch = S().isMaintainNotice = true;
  S().curHotFixUrlOrigin = "https://kept";
  HotFixConfig::ParseAppVersionByGameServer();
  EXPECT_TRUE(S().isForceUpdateApp);
  EXPECT_FALSE(S().isSwitch);
  EXPECT_FALSE(S().isCDNSwitch);
  EXPECT_FALSE(S().isMaintainNotice);
  EXPECT_EQ(S().curHotFixUrl, "http://primary.res/RELEASE/9_0/android/");
  EXPECT_EQ(S().curHotFixUrlOrigin, "https://kept/");
  EXPECT_EQ(CDNConfig::lastInit.url, S().curHotFixUrl);
  EXPECT_FALSE(CDNConfig::lastInit.isCDNSwitch);
}

TEST_F(HotFixConfigTest, ResourceVersionIsWrittenThroughUnderItsKey) {
  EXPECT_EQ(PrefsKeyDefine::APP_RES_VERSION(), "__KEY_RES_VERSION_cn__");
  EXPECT_EQ(HotFixConfig::resVersion(), 1);  // nothing stored
  HotFixConfig::SetResVersion(7);
  EXPECT_EQ(HotFixConfig::resVersion(), 7);
  // Already on disk: a second store on the same file (a new process) reads it.
  engine::PrefsStore other(Engine().Prefs()->File());
  EXPECT_EQ(other.GetInt("__KEY_RES_VERSION_cn__"), 7);

  // A new process starts from what is stored.
  HotFixConfig::Reset();
  engine::PlayerPrefs::SetInt("__KEY_RES_VERSION_cn__", 9);
  EXPECT_EQ(HotFixConfig::resVersion(), 9);
}

TEST_F(HotFixConfigTest, ResourceVersionKeyIsBuiltOnce) {
  WriteConfig("{}");
  PrefsKeyDefine::Reset();
  EXPECT_EQ(PrefsKeyDefine::APP_RES_VERSION(), "__KEY_RES_VERSION___");
  ConfigData::Instance().PackageCode = "later";
  EXPECT_EQ(PrefsKeyDefine::APP_RES_VERSION(), "__KEY_RES_VERSION___");
}

}  // namespace
