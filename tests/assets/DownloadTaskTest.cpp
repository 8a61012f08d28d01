// Download tasks over the loopback server: present files count as done and
// a complete list ends inside Start, progress is the share of what was
// missing at the start, the first failing file ends the task, a stopped task
// is silent and recounts when started again, queued files become more
// urgent, and a task in download-task-first mode pulls one file ahead of the
// queue.
#include <gtest/gtest.h>

#include "assets/DownloadScheduler.h"
#include "assets/DownloadTask.h"
#include "assets/FileSimpleDownloaderWork.h"
#include "assets/PlanningFixture.h"

namespace {

using namespace planning_testing;

class DownloadTaskTest : public PlanningTest {
 protected:
  std::shared_ptr<DownloadTask> Task(const std::vector<File>& files, Calls& calls) {
    auto task = std::make_shared<DownloadTask>();
    DownloadTask::AssetList list;
    for (const auto& f : files) list.push_back(f.record);
    task->SetData(std::move(list));
    task->AddCallback(calls.Progress(), calls.Completed(), std::string("mine"));
    return task;
  }
  // Frames with the scheduler's step and the task's.
  bool Run(const std::shared_ptr<DownloadTask>& task, const std::function<bool()>& done, double seconds = 10.0) {
    return RunUntil(done, seconds, [&] {
      DownloadScheduler::Instance().Update();
      task->Update();
    });
  }
};

TEST_F(DownloadTaskTest, IdsComeOneByOneAndACompleteListEndsInsideStart) {
  const int before = DownloadTask::LastId();
  auto a = std::make_shared<DownloadTask>();
  auto b = std::make_shared<DownloadTask>();
  EXPECT_EQ(a->ID(), before + 1);
  EXPECT_EQ(b->ID(), before + 2);

  // No list at all.
  Calls none;
  a->AddCallback(nullptr, none.Completed(), {});
  a->Start();
  ASSERT_EQ(none.Count(), 1u);
  EXPECT_EQ(none.Code(), ErrorCode::UP_OF_DATE);
  EXPECT_EQ(none.done[0].taskId, a->ID());
  EXPECT_TRUE(a->IsFinish());
  EXPECT_FALSE(a->IsRunning());

  // Every file present: nothing is requested.
  const File x = MakeFile("ui", "x", 1000), y = MakeFile("art", "y", 2000);
  Store(x);
  Store(y);
  Calls calls;
  auto task = Task({x, y}, calls);
  task->Start();
  ASSERT_EQ(calls.Count(), 1u);
  EXPECT_EQ(calls.Code(), ErrorCode::UP_OF_DATE);
  EXPECT_EQ(std::any_cast<std::string>(calls.done[0].param), "mine");
  EXPECT_EQ(DownloadScheduler::Instance().QueuedCount(), 0u);
  EXPECT_FLOAT_EQ(task->NeedDownloadSize(), 0.0f);
  EXPECT_FLOAT_EQ(task->Size(), AssetHelper::ToMB(3000));
  // Finished: a second start reports nothing more.
  task->Start();
  EXPECT_EQ(calls.Count(), 1u);
}

TEST_F(DownloadTaskTest, ProgressIsTheShareOfTheBytesMissingAtTheStart) {
  const File present = MakeFile("ui", "present", 30000);
  const File a = MakeFile("ui", "a", 6000), b = MakeFile("art", "b", 4000);
  Store(present);
  Serve(a, "split", true);
  Serve(b, "split", true);
  Calls calls;
  auto task = Task({present, a, b}, calls);
  task->Start();
  EXPECT_TRUE(task->IsRunning());
  EXPECT_FLOAT_EQ(task->NeedDownloadSize(), AssetHelper::ToMB(10000));
  ASSERT_TRUE(Run(task, [&] { return calls.Count() == 1; }));
  EXPECT_EQ(calls.Code(), ErrorCode::SUCCESS);
  EXPECT_EQ(calls.done[0].msg, "");
  ASSERT_FALSE(calls.progress.empty());
  EXPECT_FLOAT_EQ(calls.progress.front(), 0.0f) << "the present 30000 bytes are not progress";
  for (size_t i = 0; i < calls.progress.size(); ++i) {
    EXPECT_GE(calls.progress[i], 0.0f);
    EXPECT_LE(calls.progress[i], 1.0f);
    if (i) {
      EXPECT_GE(calls.progress[i], calls.progress[i - 1]);
    }
    EXPECT_FLOAT_EQ(calls.totalSize[i], AssetHelper::ToMB(10000));
    EXPECT_EQ(calls.progressIds[i], task->ID());
  }
  EXPECT_GT(calls.progress.size(), 2u) << "throttled bodies report on the way";
  EXPECT_EQ(ReadAll(Stored(a)), a.body);
  EXPECT_EQ(ReadAll(Stored(b)), b.body);
}

TEST_F(DownloadTaskTest, AStoppedTaskIsSilentAndAStartRequestsOnlyWhatIsStillMissing) {
  const File fast = MakeFile("ui", "fast", 3000), slow = MakeFile("ui", "slow", 8000);
  Serve(fast);
  server.ServeThrottled("/cdn/split/" + slow.Relative(), slow.body, 256, 60);
  Calls calls;
  auto task = Task({fast, slow}, calls);
  task->Start();
  ASSERT_TRUE(Run(task, [&] { return fs::exists(Stored(fast)); }));
  task->Stop();
  EXPECT_FALSE(task->IsRunning());
  EXPECT_FALSE(task->IsFinish());
  const size_t heard = calls.progress.size();
  // The slow download is stopped and reports its abort to nobody.
  ASSERT_TRUE(RunUntil([&] { return DownloadScheduler::Instance().Downloading().empty(); }, 10.0,
                       [&] { DownloadScheduler::Instance().Update(); task->Update(); }));
  EXPECT_EQ(calls.Count(), 0u);
  EXPECT_EQ(calls.progress.size(), heard);

  task->Start();
  EXPECT_FLOAT_EQ(task->NeedDownloadSize(), AssetHelper::ToMB(8000));
  const size_t resumedAt = calls.progress.size();
  ASSERT_TRUE(Run(task, [&] { return calls.Count() == 1; }));
  EXPECT_EQ(calls.Code(), ErrorCode::SUCCESS);
  ASSERT_GT(calls.progress.size(), resumedAt);
  EXPECT_FLOAT_EQ(calls.progress[resumedAt], 0.0f) << "counted from the restart";
  EXPECT_FLOAT_EQ(calls.totalSize.back(), AssetHelper::ToMB(8000));
  EXPECT_EQ(Hits(fast), 1) << "a present file is not fetched again";
  EXPECT_EQ(ReadAll(Stored(slow)), slow.body);
}

TEST_F(DownloadTaskTest, TheFirstFailingFileEndsTheTaskAndWithdrawsTheRest) {
  WriteConfig(R"({"Version": "1.2.3", "VersionCode": "45", "DownloadThread": 1, "Release": 2})");
  const File broken = MakeFile("ui", "broken", 1000), queued = MakeFile("ui", "queued", 1000);
  server.Serve("/cdn/split/" + broken.Relative(), 404, "no");
  Serve(queued);
  Calls calls;
  auto task = Task({broken, queued}, calls);
  // The failed download is the data; it lives only during the call.
  std::string failedPath;
  task->AddCallback(nullptr,
                    [&](int, ErrorCode, const std::string&, const std::any& data, const std::any&) {
                      if (const auto* work = std::any_cast<DownloadWorkBase*>(&data)) failedPath = (*work)->Path();
                    },
                    {});
  task->Start();
  ASSERT_TRUE(Run(task, [&] { return calls.Count() == 1; }));
  EXPECT_FALSE(Helper::IsSuccess(calls.Code()));
  EXPECT_EQ(failedPath, broken.Relative());
  EXPECT_TRUE(task->IsFinish());
  EXPECT_EQ(DownloadScheduler::Instance().QueuedCount(), 0u);
  Step(5);
  DownloadScheduler::Instance().Update();
  EXPECT_EQ(Hits(queued), 0);
  EXPECT_EQ(calls.Count(), 1u);
}

// Exposes the progress step to feed it byte counts.
class ProgressProbe : public DownloadTask {
 public:
  void Prime(int64_t total) {
    m_totalBytes = total;
    m_isRunning = true;
  }
  void Feed(int64_t bytes) { OnProgress(bytes); }
};

TEST_F(DownloadTaskTest, ChangesOfAHundredThousandthOrLessAreNotReported) {
  auto probe = std::make_shared<ProgressProbe>();
  Calls calls;
  probe->AddCallback(calls.Progress(), nullptr, {});
  probe->Prime(10000000);
  struct Case {
    int64_t bytes;
    bool reported;
  };
  const Case cases[] = {{0, true}, {100, false}, {101, true}, {150, false}, {5000000, true}, {5000000, false},
                        {4999899, true}, {10000000, true}};
  for (const auto& c : cases) {
    const size_t before = calls.progress.size();
    probe->Feed(c.bytes);
    EXPECT_EQ(calls.progress.size() > before, c.reported) << c.bytes;
  }
  EXPECT_FLOAT_EQ(calls.progress.back(), 1.0f);
}

TEST_F(DownloadTaskTest, SetPriorityOnlyHurriesQueuedFilesAndKeepsTheTasksOwn) {
  WriteConfig(R"({"Version": "1.2.3", "VersionCode": "45", "DownloadThread": 0, "Release": 2})");
  const File a = MakeFile("ui", "a", 100);
  Calls calls;
  auto task = Task({a}, calls);
  task->Priority = LoadPriority::LOWER;
  task->Start();
  auto& scheduler = DownloadScheduler::Instance();
  EXPECT_EQ(scheduler.QueuedPaths(LoadPriority::LOWER), std::vector<std::string>{a.Relative()});
  task->SetPriority(LoadPriority::HIGH);
  EXPECT_EQ(scheduler.QueuedPaths(LoadPriority::HIGH), std::vector<std::string>{a.Relative()});
  task->SetPriority(LoadPriority::LOWER);
  EXPECT_EQ(scheduler.QueuedPaths(LoadPriority::HIGH), std::vector<std::string>{a.Relative()}) << "never lowered";
  EXPECT_EQ(task->Priority, LoadPriority::LOWER);
  task->Stop();
  EXPECT_EQ(scheduler.QueuedCount(), 0u);
  task->Start();
  EXPECT_EQ(scheduler.QueuedPaths(LoadPriority::LOWER), std::vector<std::string>{a.Relative()});
}

TEST_F(DownloadTaskTest, DownloadTaskFirstKeepsOneOfItsFilesRunningAheadOfTheQueue) {
  WriteConfig(R"({"Version": "1.2.3", "VersionCode": "45", "DownloadThread": 1, "Release": 2})");
  GameConfig::DownloadTaskFirst = true;
  auto& scheduler = DownloadScheduler::Instance();
  // One manifest download fills the only slot.
  server.ServeThrottled("/cdn/patch/busy", std::string(4000, 'b'), 100, 100);
  auto busy = std::make_shared<FileSimpleDownloaderWork>("patch", "busy", &HotFixConfig::GetHotFixUrl);
  busy->Run();
  scheduler.AddRequest(busy);
  const File a = MakeFile("ui", "a", 2000), b = MakeFile("ui", "b", 2000);
  Serve(a);
  Serve(b);
  Calls calls;
  auto task = Task({a, b}, calls);
  task->Start();
  scheduler.Update();
  EXPECT_EQ(scheduler.QueuedCount(), 2u) << "the limit holds the queue";
  task->Update();
  EXPECT_EQ(scheduler.QueuedCount(), 1u) << "one file pulled ahead";
  EXPECT_EQ(scheduler.FindQueued(a.Relative()), nullptr);
  ASSERT_TRUE(Run(task, [&] { return calls.Count() == 1; }));
  EXPECT_EQ(calls.Code(), ErrorCode::SUCCESS);
  EXPECT_FALSE(busy->IsFinish) << "both files went past the busy slot";
  busy->Stop();
}

}  // namespace
