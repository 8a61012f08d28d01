// An engine test whose process-wide framework state (module registry, task
// registry, event registry, timer and worker bridges) starts fresh.
#pragma once

#include "boot/ModuleManager.h"
#include "common/EngineFixture.h"
#include "core/ExTimer.h"
#include "core/Loom.h"
#include "core/TaskManager.h"
#include "lua/LuaEventMgr.h"

namespace testing_support {

class CoreTest : public EngineTest {
 protected:
  void SetUp() override {
    ResetFramework();
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();
    ResetFramework();
  }
  static void ResetFramework() {
    using namespace Lumora::GameFramework;
    Loom::ResetAfterTeardown();
    ExTimer::ResetAfterTeardown();
    ModuleManager::DestroyInstance();
    TaskManager::DestroyInstance();
    LuaEventMgr::DestroyInstance();
    Task::s_behaviour = nullptr;
  }
};

}  // namespace testing_support
