// The reset point of the process-wide state: the order its resets run in,
// names registered twice, and resets registered while it runs (a module
// looked up for the first time during a reset).
#include "core/ProcessState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Lumora::GameFramework;
using Strings = std::vector<std::string>;

// The entries of these tests stay registered for the rest of the program:
// each records only during the test run that registered it.
int g_run = 0;
Strings g_ran;

std::function<void()> Recording(const char* name) {
  return [run = g_run, name] {
    if (run == g_run) g_ran.push_back(name);
  };
}

class ProcessStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ++g_run;
    g_ran.clear();
    prefix = "test" + std::to_string(g_run) + ".";
  }
  void TearDown() override { ++g_run; }
  std::string prefix;
};

TEST_F(ProcessStateTest, TheLastRegisteredRunsFirstAndANameKeepsItsFirstPlaceAndReset) {
  ProcessState::AddReset(prefix + "lower", Recording("lower"));
  ProcessState::AddReset(prefix + "upper", Recording("upper"));
  ProcessState::AddReset(prefix + "lower", Recording("lower again"));
  ProcessState::Reset();
  EXPECT_EQ(g_ran, (Strings{"upper", "lower"}));
  g_ran.clear();
  ProcessState::Reset();
  EXPECT_EQ(g_ran, (Strings{"upper", "lower"})) << "every Reset runs them all again";
}

TEST_F(ProcessStateTest, AResetAddedWhileTheResetRunsWaitsForTheNextOne) {
  // Enough of them that the list must grow while the reset walks it.
  for (int i = 0; i < 64; ++i) {
    ProcessState::AddReset(prefix + "adding" + std::to_string(i),
                           [added = prefix + "added" + std::to_string(i), first = i == 0, run = g_run] {
                             if (first && run == g_run) g_ran.push_back("adding");
                             ProcessState::AddReset(added, first ? Recording("added") : [] {});
                           });
  }
  ProcessState::Reset();
  EXPECT_EQ(g_ran, (Strings{"adding"}));
  g_ran.clear();
  ProcessState::Reset();
  EXPECT_EQ(g_ran, (Strings{"added", "adding"}));
}

}  // namespace
