// The load scheduler with built-in resource reads (the engine finishes them
// at the end of the frame): the read limit, priorities, one loader per kind
// and path, forced finishes, late requests on finished loaders, cancel.
#include "assets/LoadScheduler.h"

#include <gtest/gtest.h>

#include "assets/LoadingFixture.h"

namespace {

using namespace loading_testing;

class LoadSchedulerTest : public LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    for (int i = 0; i < 15; ++i) WriteText(Packaged() / "Resources" / ("r" + std::to_string(i) + ".txt"), "text");
  }
  void Request(const std::string& name, Answer& answer, bool async = true,
               LoadPriority priority = LoadPriority::NORMAL) {
    Scheduler().Load(LoaderType::RESOURCE, name, {}, answer.Handler(), name, async, priority);
  }
  LoaderState StateOf(const std::string& name) {
    Loader* loader = Scheduler().FindLoader(LoaderType::RESOURCE, name);
    return loader ? loader->State() : LoaderState::NONE;
  }
};

TEST_F(LoadSchedulerTest, AtMostLoadThreadReadsRunAtOnce) {
  std::vector<Answer> answers(15);
  for (int i = 0; i < 15; ++i) Request("r" + std::to_string(i), answers[i]);
  Scheduler().Update();
  EXPECT_EQ(Scheduler().RunningCount(), 10u);
  EXPECT_EQ(Scheduler().WaitingCount(LoadPriority::NORMAL), 5u);
  Step();  // the ten reads finish; their loaders keep their slots until the next update
  EXPECT_EQ(Scheduler().RunningCount(), 10u);
  EXPECT_EQ(answers[0].calls, 0);
  Scheduler().Update();  // recycle ten, start five, deliver ten
  EXPECT_EQ(Scheduler().RunningCount(), 5u);
  EXPECT_EQ(Scheduler().WaitingCount(LoadPriority::NORMAL), 0u);
  EXPECT_EQ(answers[9].calls, 1);
  EXPECT_EQ(answers[10].calls, 0);
  EXPECT_EQ(Scheduler().PooledCount(LoaderType::RESOURCE), 10u);
  Step();
  Scheduler().Update();
  for (const Answer& a : answers) {
    EXPECT_EQ(a.calls, 1);
    EXPECT_NE(a.Object(), nullptr);
  }
  EXPECT_EQ(Scheduler().LoaderCount(), 0u);
}

TEST_F(LoadSchedulerTest, UrgentRequestsStartFirstAndARaisedRequestGoesToTheEndOfItsNewList) {
  ConfigData::Instance().LoadThread = 1;
  Answer a, b, c, h, late;
  Request("r0", a);
  Request("r1", b);
  Request("r2", c);
  Request("r3", h, true, LoadPriority::HIGH);
  Request("r2", late, true, LoadPriority::HIGH);  // r2 joins the end of HIGH, after r3
  Request("r1", late, true, LoadPriority::LOWER);  // a less urgent request changes nothing
  EXPECT_EQ(Scheduler().WaitingCount(LoadPriority::HIGH), 2u);
  std::vector<std::string> started;
  for (int frame = 0; frame < 4; ++frame) {
    Scheduler().Update();
    for (const char* name : {"r0", "r1", "r2", "r3"}) {
      if (StateOf(name) == LoaderState::LOADING) started.push_back(name);
    }
    Step();
  }
  EXPECT_EQ(started, (std::vector<std::string>{"r3", "r2", "r0", "r1"}));
}

TEST_F(LoadSchedulerTest, ASynchronousRequestForcesTheRunningReadAndAnswersEveryCallerOnce) {
  Answer first, second, now;
  Request("r0", first);
  Request("r0", second);
  Scheduler().Update();
  ASSERT_EQ(StateOf("r0"), LoaderState::LOADING);
  Request("r0", now, false);
  EXPECT_EQ(now.calls, 1);
  EXPECT_EQ(first.calls, 1);  // forced to finish synchronously: everyone at once
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(first.Object(), now.Object());
  EXPECT_EQ(Scheduler().RunningCount(), 0u);
  EXPECT_EQ(Scheduler().LoaderCount(), 0u);  // back in the pool
  Step();  // the engine's own report comes and is ignored
  Scheduler().Update();
  EXPECT_EQ(first.calls + second.calls + now.calls, 3);
}

TEST_F(LoadSchedulerTest, ARequestOnAFinishedLoaderIsAnsweredThroughTheQueue) {
  Answer a, b;
  Request("r0", a);
  Scheduler().Update();
  Step();
  ASSERT_EQ(StateOf("r0"), LoaderState::FINISHED);
  Request("r0", b);
  EXPECT_EQ(b.calls, 0);  // never inside the call
  Scheduler().Update();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
  EXPECT_EQ(b.Object(), a.Object());
}

TEST_F(LoadSchedulerTest, LoadsOfTwoKindsForOnePathDoNotShareALoader) {
  Answer resource, stream;
  Request("r0", resource);
  Scheduler().Update();
  ASSERT_EQ(StateOf("r0"), LoaderState::LOADING);
  // A synchronous stream of the same path neither forces nor takes the resource's read.
  Scheduler().Load(LoaderType::STREAM, "r0", false, stream.Handler(), {}, false, LoadPriority::NORMAL);
  ASSERT_EQ(stream.calls, 1);
  EXPECT_FALSE(stream.result.has_value());  // "r0" is no file
  EXPECT_TRUE(m_log.Contains("Could not read file \"r0\""));
  EXPECT_EQ(StateOf("r0"), LoaderState::LOADING);
  EXPECT_EQ(resource.calls, 0);
  Frame(2);  // finished at the end of the frame, delivered by the next update
  ASSERT_EQ(resource.calls, 1);
  EXPECT_NE(resource.Object(), nullptr);
  EXPECT_NE(Scheduler().CreateLoader(LoaderType::STREAM, "p"), Scheduler().CreateLoader(LoaderType::RESOURCE, "p"));
}

TEST_F(LoadSchedulerTest, CancelDropsWhatIsInFlightAndStillDeliversWhatIsQueued) {
  ConfigData::Instance().LoadThread = 1;
  Answer finished, running, waiting;
  Request("r0", finished);
  Request("r1", running);
  Request("r2", waiting);
  Scheduler().Update();  // r0 runs
  Step();                // r0 finishes: its answer is queued
  Scheduler().Update();  // r0 delivered and recycled, r1 runs, r2 waits
  ASSERT_EQ(finished.calls, 1);
  ASSERT_EQ(StateOf("r1"), LoaderState::LOADING);
  Answer queued;
  Scheduler().ExecuteCallback(queued.Handler(), std::string("kept"), {}, true);
  Scheduler().Cancel();
  EXPECT_EQ(queued.calls, 1);  // results queued before the cancel still arrive
  EXPECT_EQ(std::any_cast<std::string>(queued.result), "kept");
  EXPECT_EQ(Scheduler().LoaderCount(), 0u);
  EXPECT_EQ(Scheduler().RunningCount(), 0u);
  EXPECT_EQ(Scheduler().WaitingCount(LoadPriority::NORMAL), 0u);
  Frame(3);  // the engine's report of r1 reaches nobody
  EXPECT_EQ(running.calls + waiting.calls, 0);

  // The scheduler works on after a cancel.
  Answer after;
  Request("r1", after);
  Frame(2);
  EXPECT_EQ(after.calls, 1);
  EXPECT_NE(after.Object(), nullptr);
}

}  // namespace
