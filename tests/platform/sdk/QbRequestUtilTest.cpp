#include "platform/sdk/QbRequestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "common/TestHttpServer.h"
#include "engine/PlayerPrefs.h"
#include "platform/sdk/QbStorageUtils.h"
#include "platform/sdk/SdkFixture.h"

namespace {

using qbgame::Internal::QbForm;
using qbgame::Internal::QbRequestUtil;
using qbgame::Internal::QbStorageUtils;
using testing_support::TestHttpServer;

class QbRequestUtilTest : public sdk_testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    qbgame::QbSdk::Instance();
    util = QbRequestUtil::Instance();
    ASSERT_NE(util, nullptr);
  }

  struct Outcome {
    std::optional<nlohmann::json> data;
    std::optional<std::string> text;
    std::optional<int64_t> error;
    bool Done() const { return data || text || error; }
  };

  void Post(const std::string& path, const QbForm* form) {
    util->PostUrl(server.Url(path), form, nullptr, [this](const nlohmann::json& d) { outcome.data = d; },
                  [this](std::shared_ptr<qbgame::QbError> e) { outcome.error = e->ErrorCode; });
  }
  void Get(const std::string& path, const QbForm* form) {
    util->GetUrl(server.Url(path), form, [this](const std::string& t) { outcome.text = t; },
                 [this](std::shared_ptr<qbgame::QbError> e) { outcome.error = e->ErrorCode; });
  }
  void RunUntilDone() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!outcome.Done() && std::chrono::steady_clock::now() < until) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(outcome.Done()) << "the request did not end";
  }
  int64_t PostError(const std::string& reply, int status = 200) {
    outcome = {};
    server.Serve("/post", status, reply, "application/json");
    QbForm form = {{"k", "v"}};
    Post("/post", &form);
    RunUntilDone();
    return outcome.error.value_or(-1);
  }

  TestHttpServer server;
  QbRequestUtil* util = nullptr;
  Outcome outcome;
};

TEST_F(QbRequestUtilTest, PostReadsStatusAndError) {
  server.Serve("/ok", 200, R"({"status":1,"uid":"x"})", "application/json");
  QbForm form = {{"k", "v"}};
  Post("/ok", &form);
  RunUntilDone();
  ASSERT_TRUE(outcome.data.has_value());
  EXPECT_EQ((*outcome.data)["status"], 1);
  EXPECT_FALSE(outcome.error.has_value());

  EXPECT_EQ(PostError(R"({"status":0,"error":77})"), 77);
  EXPECT_EQ(PostError(R"({"status":1.0})"), 1208);
  EXPECT_EQ(PostError(R"({"error":3})"), 1208);
  EXPECT_EQ(PostError(R"({"status":0})"), 1208) << "a failed status without a code";
  EXPECT_EQ(PostError("[1]"), 1208);
  EXPECT_EQ(PostError("not json"), 1208);
  EXPECT_EQ(PostError(""), 1208);
  EXPECT_EQ(PostError(R"({"status":1})", 500), 1207);
}

TEST_F(QbRequestUtilTest, PostSendsTheFormSortedAsTheInvariantCultureSorts) {
  server.Serve("/form", 200, R"({"status":1})", "application/json");
  // Culture-aware, not ordinal: case is a tie-breaker, "B" goes between a and c.
  QbForm form = {{"c", "3"}, {"b", "x&y=z"}, {"B", "2"}, {"a", "1"}};
  Post("/form", &form);
  RunUntilDone();
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "a=1&b=x%26y%3Dz&B=2&c=3");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_TRUE(m_log.Contains("[qb] postData:a=***&b=***&B=***&c=***"));
}

TEST_F(QbRequestUtilTest, PostHeadersAreSentInOrder) {
  server.Serve("/h", 200, R"({"status":1})", "application/json");
  QbForm form = {{"k", "v"}};
  QbForm headers = {{"X-One", "1"}, {"X-Two", "2"}};
  util->PostUrl(server.Url("/h"), &form, &headers, [this](const nlohmann::json& d) { outcome.data = d; }, nullptr);
  RunUntilDone();
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("X-One"), "1");
  EXPECT_EQ(requests[0].Header("X-Two"), "2");
}

TEST_F(QbRequestUtilTest, NullPostFormSendsNothing) {
  server.Serve("/none", 200, R"({"status":1})", "application/json");
  bool called = false;
  util->PostUrl(server.Url("/none"), nullptr, nullptr, [&](const nlohmann::json&) { called = true; },
                [&](std::shared_ptr<qbgame::QbError>) { called = true; });
  Step(5);
  EXPECT_FALSE(called);
  EXPECT_EQ(server.Requests().size(), 0u);
  EXPECT_TRUE(m_log.Contains(
      "[qb] Failed to call QbRequest.Request(), the `formData` parameter must not be null."));
}

TEST_F(QbRequestUtilTest, GetKeepsInsertionOrderAndEncodesValues) {
  server.Serve("/get", 200, "raw reply, not json");
  QbForm form = {{"b", "x&y=z"}, {"a", "1 2"}};
  Get("/get", &form);
  RunUntilDone();
  EXPECT_EQ(outcome.text, "raw reply, not json");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query, "b=x%26y%3Dz&a=1%202");
  EXPECT_TRUE(m_log.Contains("[qb] postData: key-b, data***"));
}

TEST_F(QbRequestUtilTest, GetWithoutFormRequestsTheBareUrl) {
  server.Serve("/bare", 200, "ok");
  const QbForm empty;
  for (const QbForm* form : {static_cast<const QbForm*>(nullptr), &empty}) {
    outcome = {};
    Get("/bare", form);
    RunUntilDone();
    EXPECT_EQ(outcome.text, "ok");
  }
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& r : requests) EXPECT_EQ(r.query, "");
}

TEST_F(QbRequestUtilTest, GetFailuresAreRequestAndReplyErrors) {
  server.Serve("/500", 500, "oops");
  Get("/500", nullptr);
  RunUntilDone();
  EXPECT_EQ(outcome.error, 1207);
  EXPECT_TRUE(m_log.Contains("[qb] Failed to request to passport server."));

  outcome = {};
  server.Serve("/empty", 200, "");
  Get("/empty", nullptr);
  RunUntilDone();
  EXPECT_EQ(outcome.error, 1208);
  EXPECT_TRUE(m_log.Contains("[qb] Response from passport server is empty."));
}

TEST_F(QbRequestUtilTest, AStallPastTheTimeoutIsARequestError) {
  QbRequestUtil::SetTimeoutSeconds(0.2f);
  server.ServeStall("/stall", std::string(100, 'x'), 10);
  QbForm form = {{"k", "v"}};
  Post("/stall", &form);
  RunUntilDone();
  EXPECT_EQ(outcome.error, 1207);
  EXPECT_TRUE(m_log.Contains("Failed to request to passport server."));

  outcome = {};
  Get("/stall", nullptr);
  RunUntilDone();
  EXPECT_EQ(outcome.error, 1207);
  server.ReleaseStalls();
}

TEST_F(QbRequestUtilTest, TheTimeoutDefaultsToTwentySeconds) {
  EXPECT_EQ(QbRequestUtil::TimeoutSeconds(), 20.0f);
}

TEST(QbRequestUtilCodecTest, HexRoundTrip) {
  EXPECT_EQ(QbRequestUtil::HashEncode({0x0A, 0xFF}), "0aff");
  EXPECT_EQ(QbRequestUtil::HexDecode("0aff"), (std::vector<uint8_t>{0x0A, 0xFF}));
  EXPECT_EQ(QbRequestUtil::HexDecode("abc"), (std::vector<uint8_t>{0xAB}));
  EXPECT_EQ(QbRequestUtil::HexDecode("0AFF"), (std::vector<uint8_t>{0x0A, 0xFF}));
  EXPECT_EQ(QbRequestUtil::HashEncode({}), "");
  EXPECT_EQ(QbRequestUtil::StringEncode("ab"), (std::vector<uint8_t>{'a', 'b'}));
}

class QbStorageUtilsTest : public testing_support::CoreTest {};

TEST_F(QbStorageUtilsTest, SaveStoresByExactTypeAndAlwaysSaves) {
  using Value = QbStorageUtils::Value;
  QbStorageUtils::Save("i", Value(int32_t{7}));
  QbStorageUtils::Save("s", Value(std::string("text")));
  QbStorageUtils::Save("f", Value(1.5f));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("i"), 7);
  EXPECT_EQ(QbStorageUtils::GetString("s"), "text");
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("f"), 1.5f);

  // Another type stores nothing, but what was pending is saved all the same.
  engine::PlayerPrefs::SetString("pending", "p");
  QbStorageUtils::Save("long", Value(int64_t{1} << 40));
  QbStorageUtils::Save("double", Value(2.5));
  QbStorageUtils::Save("null", Value());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("long"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("double"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("null"));
  engine::PrefsStore reread(engine::PlayerPrefs::Bound()->File());
  EXPECT_EQ(reread.GetString("pending"), "p");

  EXPECT_EQ(QbStorageUtils::GetString("never"), "");
  EXPECT_EQ(QbStorageUtils::QB_LANGUAGE, "qb-language");
  EXPECT_EQ(QbStorageUtils::QB_LMID_ICON_MODIFY_NEXT_TS, "qb_lmid_icon_modify_next_ts");
}

}  // namespace
