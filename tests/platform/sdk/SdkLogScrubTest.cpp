// Every callback kind and both request kinds, driven with known secrets:
// none of them may reach the log, and nothing but the language reaches the
// preferences.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <nlohmann/json.hpp>

#include "common/TestHttpServer.h"
#include "engine/PlayerPrefs.h"
#include "platform/sdk/QbRequestUtil.h"
#include "platform/sdk/SdkFixture.h"

namespace {

using namespace qbgame;

// Made-up markers, each planted in at least one payload below. A new marker has to be added here
// as well, or nothing searches for it.
const char* const kSecrets[] = {"SKEY-7f3a", "ACCT-991", "FORMV-42", "REPLY-5c", "ORDER-77", "STORE-RESP-1",
                                "CARGO-ab", "PRODUCT-zz", "UNIMSG-q"};

class SdkLogScrubTest : public sdk_testing::SdkTest {
 protected:
  // Turns an object into text, so it can be nested as a string inside another message, the form in
  // which errors and sessions are pushed here.
  static std::string Text(nlohmann::json j) { return j.dump(); }
};

TEST_F(SdkLogScrubTest, NoSecretReachesTheLogOrTheStore) {
  // With a delegate set on each facade the callbacks run their full course. The recorder may hold
  // secrets, since it stays in memory and isn't part of the log.
  QbSdk::Instance().SetDelegate(std::make_shared<sdk_testing::SdkDelegate>(rec));
  QbAccount::Instance().SetDelegate(std::make_shared<sdk_testing::AccountDelegate>(rec));
  QbPayment::Instance().SetDelegate(std::make_shared<sdk_testing::PaymentDelegate>(rec));
  QbHelpshift::Instance().SetDelegate(std::make_shared<sdk_testing::HelpshiftDelegate>());

  // The paymentError value is JSON text within JSON text, so secrets sit at two levels of parsing,
  // and ORDER-77 appears at both.
  const std::string error = Text({{"errorCode", 5},
                                  {"uniCode", 6},
                                  {"uniMsg", "UNIMSG-q"},
                                  {"extra", {{"order", "ORDER-77"}}},
                                  {"paymentError", Text({{"product_id", "PRODUCT-zz"},
                                                         {"through_cargo", "CARGO-ab"},
                                                         {"provider_order_id", "ORDER-77"},
                                                         {"original_response", "STORE-RESP-1"},
                                                         {"not_match_uid", "ACCT-991"}})}});
  const std::string session = Text({{"tdid", "ACCT-991"}, {"session_key", "SKEY-7f3a"}});
  sdk->Push("QbSdkWrapper", Text({{"callback_function_name", "OnSdkInstallSuccess"}, {"config", "SKEY-7f3a"}}));
  sdk->Push("QbSdkWrapper", Text({{"callback_function_name", "OnSdkInstallError"}, {"error", error}}));
  sdk->Push("QbAccountWrapper", Text({{"callback_function_name", "OnLoginSuccess"}, {"session", session}}));
  // Here the session key has the wrong type, and the secret sits in a field of another name.
  sdk->Push("QbAccountWrapper",
            Text({{"callback_function_name", "OnLoginSuccess"},
                  {"session", Text({{"tdid", "ACCT-991"}, {"session_key", 1}, {"x", "SKEY-7f3a"}})}}));
  // The session text is broken JSON, so a parser's complaint could quote the secret.
  sdk->Push("QbAccountWrapper", Text({{"callback_function_name", "OnLoginSuccess"}, {"session", "SKEY-7f3a{"}}));
  sdk->Push("QbAccountWrapper", Text({{"callback_function_name", "OnLoginError"}, {"error", error}}));
  sdk->Push("QbAccountWrapper", Text({{"callback_function_name", "OnLogout"}, {"tdid", "ACCT-991"}}));
  sdk->Push("QbPaymentCNWrapper", Text({{"callback_function_name", "OnPaymentInitializeSuccess"}, {"p", "PRODUCT-zz"}}));
  sdk->Push("QbPaymentCNWrapper", Text({{"callback_function_name", "OnPaymentInitializeError"}, {"error", error}}));
  sdk->Push("QbPaymentCNWrapper", Text({{"callback_function_name", "OnPaymentPurchaseSuccess"},
                                        {"product_id", "PRODUCT-zz"},
                                        {"through_cargo", "CARGO-ab"}}));
  sdk->Push("QbPaymentCNWrapper", Text({{"callback_function_name", "OnPaymentPurchaseError"}, {"error", error}}));
  sdk->Push("QbPaymentCNWrapper", "ORDER-77 not json");
  sdk->Push("QbHelpshiftWrapper", Text({{"callback_function_name", "x"}, {"tag", "ACCT-991"}}));
  for (int i = 0; i < 6; ++i) Deliver();
  // Thirteen messages were pushed. The one that isn't JSON reaches no delegate, and the Helpshift
  // delegate doesn't record, which leaves 11. Both odd sessions above still produce a login call.
  EXPECT_EQ(rec.calls.size(), 11u);
  // The error reader on texts that are not JSON or carry secrets where numbers go.
  QbError::FromMessage("{\"errorCode\": ORDER-77}");
  QbError::FromMessage(Text({{"errorCode", "ORDER-77"}}));
  QbError::FromMessage(Text({{"errorCode", 1}, {"paymentError", "{\"product_id\": STORE-RESP-1}"}}));

  // Both request kinds, with secrets in the form and the reply.
  testing_support::TestHttpServer server;
  server.Serve("/post", 200, Text({{"status", 1}, {"token", "REPLY-5c"}}), "application/json");
  // The status is 200 but the body isn't valid JSON, so this must end in the error callback.
  server.Serve("/bad", 200, "{\"status\": REPLY-5c}", "application/json");
  server.Serve("/get", 200, "REPLY-5c");
  server.Serve("/fail", 500, "REPLY-5c");
  int done = 0;
  // Successes and errors share one counter, so five requests have to bring five answers. The
  // requests to /bad and /fail pass no success callback and can only be counted through this one.
  auto onError = [&](std::shared_ptr<QbError>) { ++done; };
  auto* util = Internal::QbRequestUtil::Instance();
  const Internal::QbForm form = {{"session_key", "SKEY-7f3a"}, {"uid", "ACCT-991"}, {"v", "FORMV-42"}};
  util->PostUrl(server.Url("/post"), &form, &form, [&](const nlohmann::json&) { ++done; }, onError);
  util->PostUrl(server.Url("/bad"), &form, nullptr, nullptr, onError);
  util->PostUrl(server.Url("/fail"), &form, nullptr, nullptr, onError);
  util->GetUrl(server.Url("/get"), &form, [&](const std::string&) { ++done; }, onError);
  util->GetUrl(server.Url("/fail"), &form, nullptr, onError);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The callbacks need frames to arrive, so the loop steps while it waits, and the five-second
  // limit keeps a lost answer from hanging the test. They also hold references to locals, which
  // must live until all have answered.
  while (done < 5 && std::chrono::steady_clock::now() < until) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(done, 5);
  // The facades' own calls with secrets in their arguments.
  QbHelpshift::Instance().SetCustomTags(Text({{"uid", "ACCT-991"}}));
  const std::vector<std::string> ids = {"PRODUCT-zz"};
  QbPayment::Instance().StartHelper(&ids);
  QbSdk::Instance().setGameLanguage(QbLanguage::French);

  // An empty log would pass the search below without proving anything, so enough lines must have
  // been written first.
  ASSERT_GT(m_log.Entries().size(), 40u);
  for (const auto& entry : m_log.Entries()) {
    for (const char* secret : kSecrets) {
      EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
    }
    // The JSON library's parse errors quote the input after "last read", so this catches its
    // message being logged even when the excerpt cuts a secret short.
    EXPECT_EQ(entry.message.find("last read"), std::string::npos) << entry.message;
    // Catches a logged address that still has its query, even if the value in it were escaped or
    // shortened.
    EXPECT_EQ(entry.message.find("?session_key"), std::string::npos) << entry.message;
  }

  // The store holds the language; no file below the test's folder (the
  // store and its journal included) holds a secret.
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  // A second store reads the file back, so the check covers what was saved and not what is held in
  // memory.
  engine::PrefsStore reread(engine::PlayerPrefs::Bound()->File());
  EXPECT_EQ(reread.GetString("qb-language"), "fr");
  for (const auto& e : std::filesystem::recursive_directory_iterator(m_dir.Path())) {
    if (!e.is_regular_file()) continue;
    // Read as raw bytes, so a secret is found in whatever format the file has.
    std::ifstream f(e.path(), std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    for (const char* secret : kSecrets) EXPECT_EQ(content.find(secret), std::string::npos) << e.path();
  }
}

}  // namespace
