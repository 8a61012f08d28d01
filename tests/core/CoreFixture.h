// An engine test that starts from the client's process-wide state as a new
// process finds it, and leaves it so: the process reset runs before the
// engine starts and again after it stopped.
#pragma once

#include "common/EngineFixture.h"
#include "common/ProcessReset.h"

namespace testing_support {

class CoreTest : public EngineTest {
 protected:
  void SetUp() override {
    ResetClientProcess();
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();
    ResetClientProcess();
  }
};

}  // namespace testing_support
