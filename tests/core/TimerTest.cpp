#include <gtest/gtest.h>

#include <vector>

#include "core/CoreFixture.h"
#include "core/ExTimer.h"
#include "core/TimerModule.h"

namespace {

using namespace Lumora::GameFramework;

// --- TimerModule -------------------------------------------------------------

struct Counter {
  int fired = 0;
  void Tick() { ++fired; }
};

TEST(TimerModuleTest, OneShotFiresOnTheFifthSecondAndEnds) {
  TimerModule timers;
  Counter c;
  timers.AddClock(TimerModule::TimerHandler::Of(&c, &Counter::Tick), 5.0f, 1);
  for (int i = 0; i < 4; ++i) timers.Update(1.0f);
  EXPECT_EQ(c.fired, 0);
  timers.Update(1.0f);
  EXPECT_EQ(c.fired, 1);
  EXPECT_EQ(timers.TimerCount(), 0u);
  for (int i = 0; i < 10; ++i) timers.Update(1.0f);
  EXPECT_EQ(c.fired, 1);
}

TEST(TimerModuleTest, LongFrameFiresOnceAndKeepsTheSurplus) {
  TimerModule timers;
  Counter c;
  timers.AddClock(TimerModule::TimerHandler::Of(&c, &Counter::Tick), 2.0f, 0);
  timers.Update(5.0f);
  EXPECT_EQ(c.fired, 1);  // elapse 3 left
  timers.Update(0.0f);
  EXPECT_EQ(c.fired, 2);  // due again at once
  timers.Update(0.5f);
  EXPECT_EQ(c.fired, 2);
}

TEST(TimerModuleTest, SameHandlerResetsInsteadOfAddingAndNonPositiveStepFiresEveryUpdate) {
  TimerModule timers;
  Counter c;
  auto key = [&] { return TimerModule::TimerHandler::Of(&c, &Counter::Tick); };  // a fresh handler each time
  timers.AddClock(key(), 2.0f, 0);
  timers.Update(1.5f);
  timers.AddClock(key(), 0.0f, 3);  // reset: new step and count
  EXPECT_EQ(timers.TimerCount(), 1u);
  timers.Update(0.0f);
  timers.Update(0.0f);
  timers.Update(0.0f);
  timers.Update(0.0f);
  EXPECT_EQ(c.fired, 3);
  timers.Remove(key());
  timers.Remove(key());  // nothing left to remove
  EXPECT_FALSE(timers.Has(key()));
}

TEST(TimerModuleTest, CallbacksThatAddRemoveOrReAddDuringThePass) {
  TimerModule timers;
  int late = 0, self = 0, readd = 0;
  int owner = 0;
  TimerModule::TimerHandler lateH = TimerModule::TimerHandler::Keyed(&owner, 2, [&] { ++late; });
  TimerModule::TimerHandler selfH;
  selfH = TimerModule::TimerHandler::Keyed(&owner, 3, [&] {
    ++self;
    timers.Remove(TimerModule::TimerHandler::Keyed(&owner, 3, {}));
  });
  TimerModule::TimerHandler adder = TimerModule::TimerHandler::Keyed(&owner, 1, [&] { timers.AddClock(lateH, 0.5f, 1); });
  TimerModule::TimerHandler again = TimerModule::TimerHandler::Keyed(&owner, 4, [&] {
    if (++readd == 1) timers.AddClock(TimerModule::TimerHandler::Keyed(&owner, 4, {}), 1.0f, 2);
  });
  timers.AddClock(adder, 1.0f, 1);
  timers.AddClock(selfH, 1.0f, 0);
  timers.AddClock(again, 1.0f, 1);
  timers.Update(1.0f);
  EXPECT_EQ(late, 1);  // added in the pass, advanced by the same dt and fired at once
  EXPECT_EQ(self, 1);
  EXPECT_FALSE(timers.Has(selfH));
  // Re-added during its firing: the firing counts against the new count of 2.
  EXPECT_TRUE(timers.Has(again));
  timers.Update(1.0f);
  EXPECT_EQ(readd, 2);
  EXPECT_FALSE(timers.Has(again));
}

// --- ExTimer -----------------------------------------------------------------

struct TimeNode : ICoTimer {
  float period = 0.5f;
  std::vector<float> fires;
  std::function<void(TimeNode&)> onFire;
  float CoTime() const override { return period; }
  void OnCoTimer(float dt) override {
    fires.push_back(dt);
    if (onFire) onFire(*this);
  }
};

struct FrameNode : IFrameTimer {
  int every = 1;
  bool late = false;
  int fired = 0;
  std::function<void(FrameNode&)> onFire;
  int FrameCount() const override { return every; }
  bool IsLateUpdate() const override { return late; }
  void OnFrameTimer() override {
    ++fired;
    if (onFire) onFire(*this);
  }
};

class ExTimerTest : public testing_support::CoreTest {};

TEST_F(ExTimerTest, TimeTimerAccumulatesUntilItsPeriod) {
  TimeNode node;
  ExTimer::Add(&node);
  Step(2, 0.2f);
  EXPECT_TRUE(node.fires.empty());
  Step(1, 0.2f);
  ASSERT_EQ(node.fires.size(), 1u);
  EXPECT_NEAR(node.fires[0], 0.6f, 1e-5f);
  EXPECT_NEAR(node.CoRecord, 0.1f, 1e-5f);
  Step(2, 0.2f);
  EXPECT_EQ(node.fires.size(), 1u);
  Step(1, 0.2f);  // the next pass comes three frames later
  EXPECT_EQ(node.fires.size(), 2u);
  ExTimer::Remove(&node, true);
}

TEST_F(ExTimerTest, LongPassFiresOnceAndKeepsThePeriods) {
  TimeNode node;
  ExTimer::Add(&node);
  Step(1, 1.6f);
  EXPECT_EQ(node.fires.size(), 1u);
  EXPECT_NEAR(node.CoRecord, 1.1f, 1e-5f);
  ExTimer::Remove(&node, true);
}

TEST_F(ExTimerTest, LazyRemovalFromItsOwnCallbackAndReAddBeforeThePass) {
  TimeNode a, b;
  a.period = b.period = 0.1f;
  a.onFire = [](TimeNode& self) { ExTimer::Remove(&self); };
  ExTimer::Add(&a);
  ExTimer::Add(&b);
  Step(1, 0.1f);
  EXPECT_EQ(a.fires.size(), 1u);
  EXPECT_TRUE(a.CoDiscard);
  EXPECT_NE(a.CoNextNode, nullptr);  // still linked until the next pass
  ExTimer::Add(&a);  // live again in place, not duplicated
  Step(1, 0.1f);
  EXPECT_EQ(a.fires.size(), 2u);
  EXPECT_EQ(b.fires.size(), 2u);
  ExTimer::Remove(&a, true);
  ExTimer::Remove(&b, true);
}

TEST_F(ExTimerTest, ImmediateSelfRemovalEndsThePass) {
  TimeNode a, b;
  a.period = b.period = 0.1f;
  a.onFire = [](TimeNode& self) { ExTimer::Remove(&self, true); };
  ExTimer::Add(&a);
  ExTimer::Add(&b);
  Step(1, 0.1f);
  EXPECT_EQ(a.fires.size(), 1u);
  EXPECT_EQ(b.fires.size(), 0u);  // the walk read a's emptied link
  Step(1, 0.1f);
  EXPECT_EQ(b.fires.size(), 1u);
  ExTimer::Remove(&b, true);
}

TEST_F(ExTimerTest, FrameTimersCountUpdatesAndLateOnesLateUpdates) {
  FrameNode every3, always, late;
  every3.every = 3;
  always.every = 0;
  late.late = true;
  late.every = 2;
  ExTimer::Add(&every3);
  ExTimer::Add(&always);
  ExTimer::Add(&late);
  Step(6);
  EXPECT_EQ(every3.fired, 2);
  EXPECT_EQ(always.fired, 6);
  EXPECT_EQ(late.fired, 3);
  ExTimer::Clear();
  EXPECT_EQ(every3.FrameNextNode, nullptr);
  Step(3);
  EXPECT_EQ(every3.fired, 2);
  ExTimer::Add(&every3);  // detached nodes can come back
  Step(3);
  EXPECT_EQ(every3.fired, 3);
  ExTimer::Remove(&every3, true);
}

TEST_F(ExTimerTest, ThrowingCallbackEndsThePassQuietly) {
  FrameNode bad, good;
  bad.onFire = [](FrameNode&) { throw std::runtime_error("x"); };
  ExTimer::Add(&bad);
  ExTimer::Add(&good);
  Step();
  EXPECT_EQ(bad.fired, 1);
  EXPECT_EQ(good.fired, 0);
  EXPECT_EQ(m_log.Count(engine::LogType::Exception), 0u);
  ExTimer::Clear();
}

TEST_F(ExTimerTest, SingletonObjectAndDump) {
  TimeNode node;
  ExTimer::Add(&node);
  ExTimer* timer = ExTimer::Existing();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->gameObject()->Name(), "~ExTimer");
  const std::string dump = timer->Dump();
  EXPECT_NE(dump.find("时间定时器"), std::string::npos);
  EXPECT_NE(dump.find("帧定时器(Late)"), std::string::npos);
  ExTimer::Remove(&node, true);
}

}  // namespace
