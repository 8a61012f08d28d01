// The developer tools through the scripts, driven by tests/facade/scripts/Devtools.lua.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "devtools/BTreeHelper.h"
#include "devtools/HfsmDebugger.h"
#include "devtools/ProfilerSample.h"
#include "engine/GameObject.h"
#include "facade/LuaHelperFixture.h"

namespace {

using Strings = std::vector<std::string>;

// Opens the script once per test and gives it two objects as globals. Each test then runs one
// named function of the script and checks its effect from C++.
class DevtoolsLuaTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  // The base set-up comes first, since OpenScript and Set need the script host it prepares.
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("Devtools");
    watched = engine::GameObject::Create("Watched");
    other = engine::GameObject::Create("Other");
    Set("WATCHED", watched);
    Set("OTHER", other);
  }
  engine::GameObject* watched = nullptr;
  // The control object: it is handed to the script too, but must end up without a log.
  engine::GameObject* other = nullptr;
};

TEST_F(DevtoolsLuaTest, AScriptCreatesAValueRecordAndReadsItsFieldsBack) {
  Run("ValueRecord");
  EXPECT_EQ(recorded, (Strings{"gold|number|1200|true"}));
}

TEST_F(DevtoolsLuaTest, TheFacadeFeedsTheStateMachineDebugger) {
  Run("StateMachineLog");
  HFSM::HfsmDebugger& d = HFSM::HfsmDebugger::Instance();
  ASSERT_EQ(d.listeners().size(), 1u);
  // Fatal on purpose, because the next line dereferences the result.
  ASSERT_NE(d.LogsOf(watched), nullptr);
  EXPECT_EQ(*d.LogsOf(watched), (Strings{"enter Idle", "enter Walk"}));
  // An object that was not logged gives null, not an empty list.
  EXPECT_EQ(d.LogsOf(other), nullptr);
  Run("StopWatching");
  EXPECT_TRUE(d.listeners().empty());
}

TEST_F(DevtoolsLuaTest, TheTreeHooksTakeAnyArgumentsAndCallWhatIsInstalled) {
  int list = 0;
  // Installed before the script runs, so that the script's call has a native function to reach;
  // the counter shows that it does so once.
  Lumora::GameFramework::BTreeHelper::_UpdateBtreeList = [&] { ++list; };
  Run("TreeHooks");
  EXPECT_EQ(list, 1);
}

TEST_F(DevtoolsLuaTest, TheProfilerEntryHandsOutIdsAndIgnoresTheSamplingCalls) {
  // Ids and names are static. Starting from an empty list is what makes the first id 0.
  Lumora::GameFramework::ProfilerSample::Reset();
  Run("ProfilerEntry");
  EXPECT_EQ(recorded, (Strings{"0|1"}));
  // The same name entered twice is not merged: it takes ids 0 and 1 and two places in the list.
  EXPECT_EQ(Lumora::GameFramework::ProfilerSample::Names(), (Strings{"battle", "battle"}));
  Lumora::GameFramework::ProfilerSample::Reset();
}

}  // namespace
