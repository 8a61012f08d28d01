// The statistics module: cleared as the modules initialise, dumped as they
// shut down, and registered only in TEST builds.
#include "devtools/DebugModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/CoreFixture.h"
#include "core/DebugData.h"
#include "core/PathHelper.h"

namespace {

using namespace Lumora::GameFramework;
namespace fs = std::filesystem;

// The run touches two things that outlive the module object: the DebugData singleton and the
// debug.txt report under the persistent data path.
class DebugModuleTest : public testing_support::CoreTest {};

TEST_F(DebugModuleTest, InitClearsTheStatisticsAndEveryShutDownRewritesTheReport) {
  const fs::path file = fs::path(PathHelper::PersistentDataPath()) / "Log" / "debug.txt";
  DebugModule module;
  for (int run = 1; run <= 2; ++run) {
    // Seeds a maximum that Init has to clear, so the 0 expected below cannot come from an
    // untouched singleton.
    DebugData::Instance().SetUsageMemory(999);
    module.Init();
    EXPECT_TRUE(module.IsInit());
    EXPECT_EQ(DebugData::Instance().UsageMemoryMax(), 0) << "run " << run;
    // The value differs per run, 100 and then 200, so the second search cannot be satisfied by
    // text left from the first.
    DebugData::Instance().SetUsageMemory(100 * run);
    module.Update(0.1f);
    module.UnInit();
    EXPECT_FALSE(module.IsInit());
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("UsageMemoryMax: " + std::to_string(100 * run) + "M\n"), std::string::npos)
        << text.str();
  }
}

}  // namespace
