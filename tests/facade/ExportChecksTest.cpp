// What the exported API refuses, driven by tests/facade/scripts/ExportChecks.lua:
// writes to class tables that would change what every later script sees,
// and numbers and vectors that no native value stands for.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "facade/LuaHelper.h"
#include "facade/LuaHelperFixture.h"

namespace {

using namespace Lumora::GameFramework;

class ExportChecksTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("ExportChecks");
  }
  void TearDown() override {
    LuaHelper::chat_test = 0;
    ScriptHost::TearDown();
  }
};

TEST_F(ExportChecksTest, ReadOnlyStaticPropertiesRefuseWrites) { Run("ReadOnlyStaticPropertiesRefuseWrites"); }

TEST_F(ExportChecksTest, StaticFieldsAndPropertiesTakeWritesThroughTheirSetters) {
  Run("StaticFieldsAndPropertiesTakeWritesThroughTheirSetters");
  EXPECT_EQ(LuaHelper::chat_test, 5);
}

TEST_F(ExportChecksTest, ExportedMembersAreNotReplaced) {
  Run("ExportedMethodsAreNotReplaced");
  Run("EnumerationValuesAreNotReplaced");
  Run("NestedTypesAndDelegatesAreNotReplaced");
}

TEST_F(ExportChecksTest, ScriptsStillAddTheirOwnNames) { Run("ScriptsStillAddTheirOwnNames"); }

TEST_F(ExportChecksTest, VectorTablesNeedEveryFieldAsANumber) { Run("VectorTablesNeedEveryFieldAsANumber"); }

TEST_F(ExportChecksTest, IntegersAreWholeFiniteAndInRange) { Run("IntegersAreWholeFiniteAndInRange"); }

}  // namespace
