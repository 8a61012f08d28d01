/*
 * Drives a work manager frame by frame with works that finish on demand, and checks when works
 * start, when they are collected and how a run ends. StartWork begins a routine under TaskManager
 * and Step() moves it on: finished works are collected first, then free places are filled up to
 * Loom::maxThreads. The recording manager turns the callbacks into strings and counters that the
 * tests compare. The last test needs no manager and checks the listeners of a single work.
 */
#include "assets/WorkManagerBase.h"

#include <gtest/gtest.h>

#include "assets/EmptyWork.h"
#include "core/CoreFixture.h"
#include "core/Loom.h"
#include "core/TaskManager.h"
#include "engine/GameObject.h"

namespace {

using namespace Lumora::GameFramework;
using Code = Lumora::GameFramework::ErrorCode;

// A work that finishes when the test says so.
class ManualWork : public WorkBase {
 public:
  void Run() override { ++runs; }
  void Update() override { ++updates; }
  void Dispose() override {
    ++disposals;
    WorkBase::Dispose();
  }
  // The id travels as the completion data, so a work finished here always carries a value, unlike
  // EmptyWork, whose record shows none.
  void Finish(Code code = Code::SUCCESS, std::string msg = "") {
    OnCompleted(code, msg, std::any(id));
  }
  int id = 0;
  int runs = 0;
  int updates = 0;
  int disposals = 0;
};

class RecordingManager : public WorkManagerBase {
 public:
  using WorkManagerBase::m_working;
  std::vector<std::string> done;
  std::vector<float> progress;
  int workDone = 0;
  bool failOnFirst = false;

 protected:
  void OnChildWorkDone(Code code, const std::string& msg, const std::any& data) override {
    WorkManagerBase::OnChildWorkDone(code, msg, data);
    // Code name, message and an optional data mark are joined by colons, so Finish() without
    // arguments gives "SUCCESS::data", with the empty message between the two colons.
    done.push_back(std::string(ErrorCodeName(code)) + ":" + msg + (data.has_value() ? ":data" : ""));
    // Raised while the finished work is still being collected, so the manager sees the failure
    // before it fills the free place.
    if (failOnFirst) IsFail = true;
  }
  void OnWorkProgress(float p) override { progress.push_back(p); }
  void OnWorkDone() override { ++workDone; }
};

class Host : public engine::Behaviour {};

class WorkManagerBaseTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    TaskManager::Instance().Init(engine::GameObject::Create("host")->AddComponent<Host>());
  }
  // The returned pointers keep the works alive after the manager has let go of them, so counters
  // such as disposals can still be read.
  std::vector<std::shared_ptr<ManualWork>> AddWorks(RecordingManager& m, int n) {
    std::vector<std::shared_ptr<ManualWork>> works;
    for (int i = 0; i < n; ++i) {
      works.push_back(std::make_shared<ManualWork>());
      works.back()->id = i;
      m.AddWork(works.back());
    }
    return works;
  }
  static int Started(const std::vector<std::shared_ptr<ManualWork>>& works) {
    int n = 0;
    for (const auto& w : works) n += w->runs;
    return n;
  }
};

TEST_F(WorkManagerBaseTest, TwelveWorksStartTenAndTheEleventhWhenTheFirstIsCollected) {
  RecordingManager m;
  auto works = AddWorks(m, 12);
  m.StartWork();
  EXPECT_EQ(Started(works), 0);  // the routine's first step comes next frame
  Step();
  EXPECT_EQ(Started(works), 10);
  Step();
  EXPECT_EQ(Started(works), 10);
  EXPECT_EQ(works[0]->updates, 1);  // running works are stepped

  works[3]->Finish();
  Step();  // collects work 3 and starts work 10 in the same step
  EXPECT_EQ(m.done, (std::vector<std::string>{"SUCCESS::data"}));
  EXPECT_EQ(works[3]->disposals, 1);
  EXPECT_EQ(works[10]->runs, 1);
  EXPECT_EQ(works[11]->runs, 0);

  for (auto& w : works) {
    if (!w->IsFinish) w->Finish();
  }
  Step();  // collects the other ten; starts the twelfth
  EXPECT_EQ(works[11]->runs, 1);
  EXPECT_EQ(m.workDone, 0);
  works[11]->Finish();
  Step();
  EXPECT_EQ(m.workDone, 1);
  EXPECT_FLOAT_EQ(m.progress.back(), 1.0f);
  // One work was collected in the first collecting step, ten in the next and one in the last: 1 +
  // 10 + 1.
  EXPECT_EQ(m.done.size(), 12u);
  Step();
  EXPECT_EQ(m.workDone, 1);
  EXPECT_EQ(TaskManager::Instance().Count(), 0u);
}

TEST_F(WorkManagerBaseTest, ThreeWorksAllStartAndCompletionsAreCollectedNewestFirst) {
  RecordingManager m;
  auto works = AddWorks(m, 3);
  m.StartWork();
  Step();
  EXPECT_EQ(Started(works), 3);
  works[0]->Finish(Code::SUCCESS, "a");
  works[2]->Finish(Code::SUCCESS, "c");
  Step();
  // Work 0 finished first but is reported last, so the order follows the place among the running
  // works and not the time of finishing.
  EXPECT_EQ(m.done, (std::vector<std::string>{"SUCCESS:c:data", "SUCCESS:a:data"}));
  EXPECT_FLOAT_EQ(m.progress.back(), 2.0f / 3.0f);
}

TEST_F(WorkManagerBaseTest, EmptyWorkIsCollectedTheStepAfterItStarted) {
  RecordingManager m;
  auto work = std::make_shared<EmptyWork>();
  m.AddWork(work);
  m.StartWork();
  Step();
  EXPECT_TRUE(work->IsFinish);  // completed inside Run
  EXPECT_TRUE(m.done.empty());
  EXPECT_EQ(m.workDone, 0);
  // Collecting comes before starting within a step, so a work that completes inside Run waits for
  // the next one.
  Step();
  EXPECT_EQ(m.done, (std::vector<std::string>{"SUCCESS:"}));
  EXPECT_FLOAT_EQ(m.progress.back(), 1.0f);
  EXPECT_EQ(m.workDone, 1);
}

TEST_F(WorkManagerBaseTest, NoWorksEndsInTheFirstStep) {
  RecordingManager m;
  m.StartWork();
  Step();
  EXPECT_EQ(m.workDone, 1);
  // An empty list counts as complete: a single report of 1, with no 0/0 share.
  EXPECT_EQ(m.progress, (std::vector<float>{1.0f}));
}

TEST_F(WorkManagerBaseTest, FailEndsTheRunAndLeavesTheRestUnstarted) {
  Loom::maxThreads = 2;
  RecordingManager m;
  m.failOnFirst = true;
  auto works = AddWorks(m, 4);
  m.StartWork();
  Step();
  works[0]->Finish(Code::ERROR, "broken");
  const size_t reported = m.progress.size();
  Step();
  EXPECT_EQ(m.progress.size(), reported + 1);  // still reported in the failing step
  EXPECT_EQ(m.workDone, 0);
  // Both places were in use, and the one freed by work 0 is not given to work 2, because IsFail
  // ends the run in that step.
  EXPECT_EQ(works[2]->runs, 0);
  Step(3);
  EXPECT_EQ(works[2]->runs, 0);
  EXPECT_EQ(m.progress.size(), reported + 1);
  m.CleanWork();
  // Works 2 and 3 never ran but are disposed of too. The check is "at least once" because a
  // started work can be disposed of from two lists.
  for (const auto& w : works) EXPECT_GE(w->disposals, 1);
}

TEST_F(WorkManagerBaseTest, CleanWorkStopsTheRoutineOfARunStillGoing) {
  Loom::maxThreads = 1;
  RecordingManager m;
  auto works = AddWorks(m, 3);
  m.StartWork();
  Step();
  ASSERT_EQ(works[0]->runs, 1);
  m.CleanWork();
  EXPECT_EQ(TaskManager::Instance().Count(), 0u);
  works[0]->Finish();
  Step(3);  // the old routine must not walk the emptied lists
  EXPECT_EQ(works[1]->runs, 0);
  EXPECT_TRUE(m.done.empty());
  EXPECT_EQ(works[0]->disposals, 2);  // from the running list and from the list of works

  // A new run on the same manager starts cleanly.
  auto again = AddWorks(m, 1);
  m.StartWork();
  Step();
  EXPECT_EQ(again[0]->runs, 1);
}

TEST_F(WorkManagerBaseTest, BaseLogsFailuresButNotTheCommonNetworkOnes) {
  RecordingManager m;
  auto works = AddWorks(m, 4);
  m.StartWork();
  Step();
  works[0]->Finish(Code::ERROR, "No Internet Connection");
  works[1]->Finish(Code::TIME_OUT, "Request timeout");
  works[2]->Finish(Code::UP_OF_DATE, "nothing to do");
  works[3]->Finish(Code::ERROR, "Cannot resolve destination host");
  Step();
  // The whole list is compared, so the two connection messages and the timeout must leave no error
  // line at all.
  EXPECT_EQ(m_log.Messages(engine::LogType::Error),
            (std::vector<std::string>{"WorkManagerBase Error:UP_OF_DATE,nothing to do"}));
}

TEST(WorkBaseTest, ListenersAreCalledInOrderAndRemovedByIdentity) {
  ManualWork work;
  std::vector<std::string> calls;
  ProgressListener p1 = [&](float v) { calls.push_back("p1:" + std::to_string(static_cast<int>(v * 10))); };
  ProgressListener p2 = [&](float) { calls.push_back("p2"); };
  CompletedListener c1 = [&](Code, const std::string& msg, const std::any&) {
    calls.push_back("c1:" + msg);
  };
  work.AddCallback(p1, c1);
  work.AddCallback(p2, nullptr);
  work.OnProgress(0.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"p1:5", "p2"}));
  EXPECT_FLOAT_EQ(work.Progress, 0.5f);

  // Same body as p2 but a separate object, so removal must not match by behaviour. Null stands for
  // no listener of that kind.
  ProgressListener lookalike = [&](float) { calls.push_back("p2"); };
  work.RemoveCallback(lookalike, nullptr);  // never added: nothing changes
  work.RemoveCallback(p1, nullptr);
  calls.clear();
  work.OnProgress(0.7f);
  EXPECT_EQ(calls, (std::vector<std::string>{"p2"}));

  calls.clear();
  work.OnCompleted(Code::TIME_OUT, "late", std::any(3));
  EXPECT_EQ(calls, (std::vector<std::string>{"c1:late"}));

  work.Dispose();
  calls.clear();
  // Dispose has dropped the listeners, yet a late completion still overwrites the work's own
  // state.
  work.OnCompleted(Code::ERROR, "again", std::any());
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(work.IsFinish);
  EXPECT_EQ(work.ErrorCode, Code::ERROR);
  EXPECT_EQ(work.ErrorMsg, "again");
  EXPECT_FALSE(work.Data.has_value());
}

}  // namespace
