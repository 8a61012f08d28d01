// The facade's files and folders, driven by tests/facade/scripts/LuaHelperFiles.lua.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/PathHelper.h"
#include "facade/LuaHelperFixture.h"

namespace {

using namespace Lumora::GameFramework;

// Runs one Lua case per test against a scratch folder and checks the outcome in two ways: through
// the strings the script passes to Record, and by looking at the disk or the error log directly.
// SetUp opens the script first, because that is what creates the Lua state, and then hands it the
// folder as ROOT. The C++ side keeps the same path in root, so both sides name the same files.
class LuaHelperFilesTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("LuaHelperFiles");
    // generic_string gives forward slashes on every platform, so appending "/a" here and
    // '/blocker' in Lua builds equal paths.
    root = (m_dir.Path() / "files").generic_string();
    std::filesystem::create_directories(root);
    state->SetGlobal("ROOT", root);
  }
  std::string root;
};

TEST_F(LuaHelperFilesTest, PersistentPathIsGluedOnWithoutASlash) {
  Run("PersistentPathIsGluedOnWithoutASlash");
  EXPECT_EQ(recorded, (std::vector<std::string>{PathHelper::PersistentDataPath() + "abc",
                                                PathHelper::PersistentDataPath() + "/abc"}));
}

TEST_F(LuaHelperFilesTest, PathFilesAreNilForNothingAndThePathItselfForAFile) {
  Run("PathFilesAreNilForNothingAndThePathItselfForAFile");
}

TEST_F(LuaHelperFilesTest, ExistenceAndListings) {
  Run("ExistenceChecks");
  Run("AllFilesFollowTheSuffixIgnoringCase");
}

TEST_F(LuaHelperFilesTest, WholeFilesCarryNoByteOrderMark) {
  Run("BytesAndTextRoundTrip");
  // The dump begins with 68 rather than EF BB BF, the UTF-8 byte order mark.
  EXPECT_EQ(recorded, (std::vector<std::string>{"68 C3 A9 6C 6C 6F"}));
}

TEST_F(LuaHelperFilesTest, DeletingWhatIsMissingIsNoError) {
  Run("DeletingWhatIsMissingIsNoError");
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(LuaHelperFilesTest, CloseOfNilDoesNothing) { Run("CloseOfNilDoesNothing"); }

TEST_F(LuaHelperFilesTest, TheWriterMarksANewFileOnce) {
  Run("TheWriterMarksANewFileOnce");
  EXPECT_EQ(recorded, (std::vector<std::string>{"EF BB BF 61 62 0A"}));
}

TEST_F(LuaHelperFilesTest, TwoWritersAppendInFlushOrderUnderOneMark) {
  Run("TwoWritersAppendInFlushOrder");
  // One mark leads, then 32 31, the characters 2 and 1: the later number landed first, as the
  // flushes decide the order.
  EXPECT_EQ(recorded, (std::vector<std::string>{"EF BB BF 32 31"}));
}

TEST_F(LuaHelperFilesTest, AWriterOnAFolderThatCannotBeMadeIsAnError) {
  // The temporary stream closes at the end of this statement, so a regular file already occupies
  // the path when Lua asks for a folder there.
  std::ofstream(root + "/blocker") << "file";
  // pcall turns the raised error into false; without it DoString would throw out of the test.
  state->DoString("ok = pcall(LuaHelper.GetOneStreamWriter, ROOT .. '/blocker', 'f.txt')");
  EXPECT_FALSE(state->GetGlobal<bool>("ok"));
}

TEST_F(LuaHelperFilesTest, PanelsAnswerEmpty) { Run("PanelsAnswerEmpty"); }

TEST_F(LuaHelperFilesTest, PathsHoldingANulAreRefusedAndTheTruncatedNameIsLeftAlone) {
  Run("PathsHoldingANulAreRefused");
  // A name cut at its NUL would create "a" or delete the kept file, so both are checked on disk.
  EXPECT_FALSE(std::filesystem::exists(root + "/a"));
  EXPECT_TRUE(std::filesystem::exists(root + "/keep/f.txt"));
}

TEST_F(LuaHelperFilesTest, EveryOtherPathEntryRefusesANul) { Run("EveryOtherPathEntryRefusesANul"); }

}  // namespace
