#include "core/SimpleEventMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Lumora::GameFramework::EventDefine;
using Lumora::GameFramework::SimpleEventMgr;

constexpr auto kResolution = EventDefine::SCREEN_REAL_RESOLUTION_CHANGE;

class SimpleEventMgrTest : public ::testing::Test {
 protected:
  void TearDown() override { SimpleEventMgr::Instance().RemoveFunc(kResolution); }
};

TEST_F(SimpleEventMgrTest, UnregisteredEventDoesNothing) {
  SimpleEventMgr::Instance().RemoveFunc(kResolution);
  SimpleEventMgr::Instance().CallFunc(kResolution);
}

TEST_F(SimpleEventMgrTest, ActionRunsOutsideTheLockSoItMayUseTheTable) {
  SimpleEventMgr& mgr = SimpleEventMgr::Instance();
  int calls = 0;
  mgr.RegisterFunc(kResolution, [&] {
    ++calls;
    // Would deadlock if the table were still locked.
    mgr.RegisterFunc(kResolution, [&] { calls += 10; });
  });
  mgr.CallFunc(kResolution);
  EXPECT_EQ(calls, 1);
  mgr.CallFunc(kResolution);
  EXPECT_EQ(calls, 11);
  mgr.RegisterFunc(kResolution, nullptr);
  mgr.CallFunc(kResolution);
  EXPECT_EQ(calls, 11);
}

TEST_F(SimpleEventMgrTest, OneInstanceAcrossThreadsAndCallsFromAnyThread) {
  std::atomic<int> calls{0};
  std::vector<SimpleEventMgr*> seen(8, nullptr);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  SimpleEventMgr::Instance().RegisterFunc(kResolution, [&] { calls.fetch_add(1); });
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      seen[i] = &SimpleEventMgr::Instance();
      for (int k = 0; k < 100; ++k) {
        SimpleEventMgr::Instance().CallFunc(kResolution);
        if (k % 10 == 0) SimpleEventMgr::Instance().RegisterFunc(kResolution, [&] { calls.fetch_add(1); });
      }
    });
  }
  go = true;
  for (auto& t : threads) t.join();
  for (SimpleEventMgr* p : seen) EXPECT_EQ(p, &SimpleEventMgr::Instance());
  EXPECT_EQ(calls.load(), 800);
}

}  // namespace
