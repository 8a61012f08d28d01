// The state-machine debugger's collector, the debug console's options and
// the behaviour-tree hooks.
#include "devtools/HfsmDebugger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "devtools/BTreeHelper.h"
#include "devtools/DebugConsoleOptions.h"
#include "engine/GameObject.h"

namespace {

using HFSM::HfsmDebugger;
using Strings = std::vector<std::string>;

class HfsmDebuggerTest : public testing_support::CoreTest {};

TEST_F(HfsmDebuggerTest, WatchedObjectsKeepOneListEachAndOthersAreIgnored) {
  HfsmDebugger& d = HfsmDebugger::Instance();
  // Collecting does not depend on this flag: it is still false while the lines below are gathered.
  EXPECT_FALSE(d.EnableDebug);
  auto* a = engine::GameObject::Create("A");
  auto* b = engine::GameObject::Create("B");
  d.AddDebugTarget(a);
  d.AddLog("enter Idle", a);
  d.AddDebugTarget(a);  // again: the same entry and its lines stay
  d.AddDebugTarget(nullptr);
  d.AddLog("dropped", b);   // not watched
  d.AddLog("", a);          // empty
  d.AddLog("no object", nullptr);
  // Watching starts here for b, so the line logged for it earlier is gone for good and its list
  // begins with "enter Run".
  d.AddDebugTarget(b);
  d.AddLog("enter Walk", a);
  d.AddLog("enter Run", b);
  ASSERT_EQ(d.listeners().size(), 2u);
  EXPECT_EQ(d.listeners()[0].Get(), a);
  EXPECT_EQ(d.listeners()[1].Get(), b);
  EXPECT_EQ(*d.LogsOf(a), (Strings{"enter Idle", "enter Walk"}));
  EXPECT_EQ(*d.LogsOf(b), (Strings{"enter Run"}));

  d.RemoveDebugTarget(a);
  // An unwatched object reads as a null pointer, a watched one without lines as an empty list.
  // Callers have to test for null before they dereference the result.
  EXPECT_EQ(d.LogsOf(a), nullptr);
  ASSERT_EQ(d.listeners().size(), 1u);
  // Removing the first entry moves b to the front, so an index into listeners() does not hold
  // across a removal.
  EXPECT_EQ(d.listeners()[0].Get(), b);
  d.AddLog("after removal", a);
  EXPECT_EQ(d.LogsOf(a), nullptr);
  d.RemoveDebugTarget(a);  // not watched: nothing
  d.AddDebugTarget(a);
  EXPECT_EQ(*d.LogsOf(a), Strings{}) << "watched again, with a fresh list";
}

TEST_F(HfsmDebuggerTest, TheConsoleOptionsHoldAnInertEmptyTimerListAndTheTreeHooksCallWhatIsInstalled) {
  EXPECT_TRUE(Lumora::GameFramework::DebugConsoleOptions::Current().TimerNodes().empty());
  Lumora::GameFramework::DebugConsoleOptions::TimerNode node;
  // A default-constructed node reports 0 and accepts a timer call, so code can use one without any
  // setup.
  EXPECT_EQ(node.CoTime(), 0.0f);
  node.OnCoTimer(1.0f);

  using Lumora::GameFramework::BTreeHelper;
  BTreeHelper::UpdateBtreeList();  // nothing installed: nothing happens
  int list = 0;
  int data = 0;
  BTreeHelper::_UpdateBtreeList = [&] { ++list; };
  BTreeHelper::_UpdateBtreeData = [&] { ++data; };
  BTreeHelper::UpdateBtreeList();
  // One list call against two data calls makes the expected counts differ, so hooks wired to the
  // wrong function would show up as 2 and 1.
  BTreeHelper::UpdateBtreeData();
  BTreeHelper::UpdateBtreeData();
  EXPECT_EQ(list, 1);
  EXPECT_EQ(data, 2);
}

}  // namespace
