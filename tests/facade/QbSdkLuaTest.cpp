// The scripts' way to the platform SDK: the records, the facades and the
// help desk's unread-count event, from Lua.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/PlayerPrefs.h"
#include "engine/javabridge/JavaBridge.h"
#include "facade/LuaHelperFixture.h"
#include "platform/sdk/QbSdk.h"
#include "platform/sdk/headless/HeadlessSdk.h"

namespace {

// Takes the account callbacks and does nothing with them: the cases here watch the bridge calls
// and what the scripts record, not the delegate.
struct Account : qbgame::QbAccountDelegate {
  void OnLoginSuccess(std::shared_ptr<qbgame::QbSession>) override {}
  void OnLoginError(std::shared_ptr<qbgame::QbError>) override {}
  void OnLogout() override {}
};

class QbSdkLuaTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  // The headless SDK is installed before the first use of QbSdk, and the delegate is in place
  // before a script can ask for a login.
  void SetUp() override {
    ScriptHost::SetUp();
    sdk = &qbgame::Headless::HeadlessSdk::Install();
    qbgame::QbSdk::Instance();
    qbgame::QbAccount::Instance().SetDelegate(std::make_shared<Account>());
    OpenScript("QbSdkExport");
  }
  qbgame::Headless::HeadlessSdk* sdk = nullptr;
};

TEST_F(QbSdkLuaTest, RecordsFromTheScripts) {
  Run("Records");
  EXPECT_EQ(recorded, (std::vector<std::string>{"records"}));
}

TEST_F(QbSdkLuaTest, FacadesFromTheScripts) {
  // The list is compared whole below, so calls made during SetUp must not be in it.
  engine::javabridge::JavaBridge::ClearCalls();
  Run("Facades");
  EXPECT_EQ(engine::PlayerPrefs::GetString("qb-language"), "fr");
  std::vector<std::string> methods;
  for (const auto& call : engine::javabridge::JavaBridge::Calls()) {
    // Field reads share the list with method calls; leaving them out keeps the comparison to the
    // calls, in their order.
    if (!call.fieldRead) methods.push_back(call.method);
  }
  EXPECT_EQ(methods, (std::vector<std::string>{"setGameLanguage", "login", "setCustomTags"}));

  qbgame::QbHelpshift::Instance().OnRequestUnreadWithWebView.Invoke("m", qbgame::QbError::E(3));
  EXPECT_EQ(recorded, (std::vector<std::string>{"unread m 3"}));

  // Session needs the login that Facades asked for: WaitIdle lets the SDK finish its work, and the
  // frame after it hands the answer on.
  sdk->WaitIdle();
  Step();
  Run("Session");
  // The unread entry is still at the front, so only the newest is looked at.
  EXPECT_EQ(recorded.back(), "session headless-player");
}

}  // namespace
