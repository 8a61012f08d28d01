// The native <-> Lua call paths with the exported API, driven by
// tests/facade/scripts/LuaCallPaths.lua: delegates and native-held callbacks
// inside coroutines, and re-entry that runs away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "facade/LuaHelperFixture.h"
#include "lua/LuaEventMgr.h"

namespace {

using namespace Lumora::GameFramework;

class LuaCallPathsTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("LuaCallPaths");
  }
  int MainTop() const { return lua_gettop(state->L()); }
};

TEST_F(LuaCallPathsTest, DelegatesCalledInsideACoroutineRunOnceOnItsStack) {
  Run("DelegatesRunOnceInsideACoroutine");
  Run("NativeHeldCallbacksRunOnTheCallingCoroutine");
  EXPECT_EQ(MainTop(), 0);
}

// Failing calls leave nothing behind on any stack, so the state closes cleanly.
TEST_F(LuaCallPathsTest, FailingAndYieldingDelegatesInsideACoroutineLeaveTheStacksBalanced) {
  Run("ManyFailedCallsInsideACoroutine");
  EXPECT_EQ(MainTop(), 0);
  Run("YieldingDelegateReportsTheYieldError");
  EXPECT_EQ(MainTop(), 0);
  state.reset();
}

TEST_F(LuaCallPathsTest, AnEventHandlerCallsADelegateInsideACoroutine) {
  Run("RegisterCoroutineHandler");
  LuaEventMgr::Instance().CallFunc(LuaEventDefine::ESCAPE);
  EXPECT_EQ(recorded, (std::vector<std::string>{"delegate ran", "coroutine done"}));
  EXPECT_EQ(m_log.Messages(engine::LogType::Error), std::vector<std::string>{});
  EXPECT_EQ(MainTop(), 0);
}

TEST_F(LuaCallPathsTest, RunawayReentryStopsPromptlyWithOneTraceback) {
  Run("SelfInvokingListenerStopsWithOneTraceback");
  Run("SelfCallingDelegateStopsWithOneTraceback");
  EXPECT_EQ(MainTop(), 0);
  // Uncaught, the native caller gets the innermost error and its traceback once.
  try {
    state->DoString("cases.SelfInvokingListenerUncaught()", "=uncaught");
    FAIL() << "the recursion ended by itself";
  } catch (const cobalt::lua::LuaException& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("callback nesting too deep"), std::string::npos) << message;
    EXPECT_EQ(message.find("stack traceback:"), std::string::npos) << message;
    EXPECT_NE(e.Traceback().find("stack traceback:"), std::string::npos);
    EXPECT_EQ(e.Traceback().find("stack traceback:", 1), std::string::npos) << e.Traceback();
  }
  EXPECT_EQ(MainTop(), 0);
  Run("DelegatesRunOnceInsideACoroutine");
}

}  // namespace
