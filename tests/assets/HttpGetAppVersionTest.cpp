#include "assets/HttpGetAppVersion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "assets/config/HotFixConfig.h"
#include "common/TestHttpServer.h"
#include "core/CoreFixture.h"
#include "engine/Base64.h"

namespace {

using namespace Lumora::GameFramework;
using testing_support::TestHttpServer;

constexpr const char* kQuery = "/client-api/version/info";
constexpr const char* kDocument = "/TEST/WebUrl/Web{0}.txt";

std::string Document(int n) { return "/TEST/WebUrl/Web" + std::to_string(n) + ".txt"; }

std::string Base64(std::string_view text) {
  return engine::Base64Encode(std::vector<uint8_t>(text.begin(), text.end()));
}

class HttpGetAppVersionTest : public testing_support::CoreTest {
 protected:
  // Runs the work as the launch task does: one Update per frame, at most 20 s.
  void RunToEnd(HttpGetAppVersion& work) {
    work.Run();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!work.IsFinish && std::chrono::steady_clock::now() < until) {
      Step();
      work.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(work.IsFinish) << "the fetch did not end";
  }
  std::unique_ptr<HttpGetAppVersion> Make(const std::string& fallbackBase, int timeout = 5) {
    return std::make_unique<HttpGetAppVersion>(HotFixConfig::GetAppConfigUrl(web.Base()), cdn.Url(kDocument),
                                               fallbackBase, timeout);
  }
  static std::string Body(const WorkBase& work) {
    const auto* bytes = std::any_cast<std::vector<uint8_t>>(&work.Data);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }

  TestHttpServer web, cdn, named, fallback;
};

TEST_F(HttpGetAppVersionTest, ConfiguredBaseAnswers) {
  web.Serve(kQuery, 200, "{\"code\":1}");
  auto work = Make(fallback.Base());
  RunToEnd(*work);
  EXPECT_EQ(work->ErrorCode, ErrorCode::SUCCESS);
  EXPECT_EQ(work->ErrorMsg, "");
  EXPECT_EQ(Body(*work), "{\"code\":1}");
  EXPECT_EQ(web.Hits(kQuery), 1);
  EXPECT_EQ(cdn.Requests().size(), 0u);
  // The query carries the configured parameters.
  EXPECT_NE(web.Requests()[0].query.find("platform="), std::string::npos);
}

TEST_F(HttpGetAppVersionTest, TimeOutThenBase64DocumentNamesTheBaseThatAnswers) {
  web.ServeLate(kQuery, 4000, 200, "too late");
  cdn.Serve(Document(1), 200, Base64("  " + named.Base() + "\n"));
  named.Serve(kQuery, 200, "{\"code\":1,\"from\":\"named\"}");
  auto work = Make(fallback.Base(), 1);
  RunToEnd(*work);
  EXPECT_EQ(work->ErrorCode, ErrorCode::SUCCESS);
  EXPECT_EQ(Body(*work), "{\"code\":1,\"from\":\"named\"}");
  EXPECT_EQ(HotFixConfig::State().WebUrl, named.Base());
  EXPECT_EQ(work->CurrentUrl(), HotFixConfig::GetAppConfigUrl(named.Base()));
  EXPECT_TRUE(m_log.Contains("HttpGetAppVersion:Web request failed, url:" + HotFixConfig::GetAppConfigUrl(web.Base()) +
                             ", error:Request timeout"));
  EXPECT_EQ(fallback.Requests().size(), 0u);
}

TEST_F(HttpGetAppVersionTest, DocumentNamingNoBaseIsSkippedAndAFailingNamedBaseGoesOn) {
  web.Serve(kQuery, 500, "down");
  cdn.Serve(Document(1), 200, "");                           // names nothing
  cdn.Serve(Document(2), 200, "http://127.0.0.1:1/closed");  // a base that fails
  cdn.Serve(Document(3), 200, named.Base());                 // plain text
  named.Serve(kQuery, 200, "ok");
  auto work = Make(fallback.Base());
  RunToEnd(*work);
  EXPECT_EQ(work->ErrorCode, ErrorCode::SUCCESS);
  EXPECT_EQ(Body(*work), "ok");
  EXPECT_EQ(work->TryCount(), 3);
  EXPECT_FALSE(work->IsUsingFallbackUrl());
  EXPECT_EQ(fallback.Requests().size(), 0u);
}

TEST_F(HttpGetAppVersionTest, FailingDocumentTakesTheFallback) {
  web.Serve(kQuery, 503, "");
  cdn.Serve(Document(1), 404, "no document");
  fallback.Serve(kQuery, 200, "from fallback");
  auto work = Make(fallback.Base());
  RunToEnd(*work);
  EXPECT_EQ(work->ErrorCode, ErrorCode::SUCCESS);
  EXPECT_EQ(Body(*work), "from fallback");
  EXPECT_TRUE(work->IsUsingFallbackUrl());
  EXPECT_EQ(HotFixConfig::State().WebUrl, fallback.Base());
  EXPECT_TRUE(m_log.Contains("HttpGetAppVersion:CDN request failed, url:" + cdn.Url(Document(1)) +
                             ", error:ResponseCode Failed: 404"));
  EXPECT_TRUE(m_log.Contains("HttpGetAppVersion:Fallback WebUrl:" + fallback.Base()));
}

TEST_F(HttpGetAppVersionTest, FallbackFailureEndsTheWorkWithItsStatus) {
  web.Serve(kQuery, 204, "");
  cdn.Serve(Document(1), 404, "");
  fallback.Serve(kQuery, 204, "");
  auto work = Make(fallback.Base());
  RunToEnd(*work);
  EXPECT_EQ(work->ErrorCode, ErrorCode::ERROR);
  EXPECT_EQ(work->ErrorMsg, "ResponseCode Failed: 204");
  EXPECT_EQ(fallback.Hits(kQuery), 1);
}

TEST_F(HttpGetAppVersionTest, InvalidFallback) {
  for (const std::string& bad : {std::string(), std::string("ftp://host"), std::string("127.0.0.1")}) {
    web.Serve(kQuery, 500, "");
    cdn.Serve(Document(1), 404, "");
    auto work = Make(bad);
    RunToEnd(*work);
    EXPECT_EQ(work->ErrorCode, ErrorCode::ERROR) << bad;
    EXPECT_EQ(work->ErrorMsg, "Invalid fallback WebUrl") << bad;
  }
}

TEST_F(HttpGetAppVersionTest, WalkOverNetworksThatKeepAnsweringIsBounded) {
  web.Serve(kQuery, 500, "");
  for (int i = 1; i <= 20; ++i) cdn.Serve(Document(i), 200, Base64(named.Base()));
  named.Serve(kQuery, 500, "");  // every named base fails again
  fallback.Serve(kQuery, 200, "fallback after the bound");
  auto work = Make(fallback.Base());
  RunToEnd(*work);
  EXPECT_EQ(work->ErrorCode, ErrorCode::SUCCESS);
  EXPECT_EQ(Body(*work), "fallback after the bound");
  int documents = 0;
  for (int i = 1; i <= 20; ++i) documents += cdn.Hits(Document(i));
  EXPECT_EQ(documents, HttpGetAppVersion::MaxCDNTries);
  EXPECT_EQ(cdn.Hits(Document(HttpGetAppVersion::MaxCDNTries)), 1);
  EXPECT_EQ(named.Hits(kQuery), HttpGetAppVersion::MaxCDNTries);
  EXPECT_TRUE(work->IsUsingFallbackUrl());
}

TEST(HttpGetAppVersionAnswerTest, WhatAContentNetworkAnswerNames) {
  const struct {
    std::string body;
    std::optional<std::string> base;
  } cases[] = {
      {"https://web.example", "https://web.example"},
      {" \r\nhttp://web.example/\n", "http://web.example/"},
      {Base64("https://web.example"), "https://web.example"},
      {Base64(" https://web.example \n") + "\n", "https://web.example"},
      {"", std::nullopt},
      {"web.example", std::nullopt},
      {Base64("ftp://web.example"), std::nullopt},
      {"HTTPS://web.example", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HttpGetAppVersion::WebBaseFromAnswer(std::vector<uint8_t>(c.body.begin(), c.body.end())), c.base)
        << c.body;
  }
}

}  // namespace
