// The download scheduler over a loopback server: one request per path shared
// by its tasks, the priority lists, the start limit with works handed in from
// outside, StartRequest, removal, StopAll, restart, focus and the request log.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "assets/CDNRetryData.h"
#include "assets/DownloadTask.h"
#include "assets/DownloadTestSupport.h"
#include "assets/FileSimpleDownloaderWork.h"
#include "assets/FileStreamingDownloaderWork.h"

namespace {

using namespace download_testing;
namespace fs = std::filesystem;

// Records what the scheduler tells it.
class RecordingTask : public DownloadTask {
 public:
  void OnDownloadStart(const std::shared_ptr<DownloadWorkBase>& work) override { started.push_back(work); }
  void OnDownloadCompleted(ErrorCode code, const std::string& msg, const std::any& data) override {
    const auto* work = std::any_cast<DownloadWorkBase*>(&data);
    completed.push_back({code, msg, work ? (*work)->Path() : std::string()});
  }
  struct Done {
    ErrorCode code;
    std::string msg;
    std::string path;
  };
  std::vector<std::shared_ptr<DownloadWorkBase>> started;
  std::vector<Done> completed;
};

class DownloadSchedulerTest : public DownloadTest {
 protected:
  void SetUp() override {
    DownloadTest::SetUp();
    CDNConfig::Init(server.Url("/cdn/"), "", {}, false);
  }
  DownloadScheduler& S() { return DownloadScheduler::Instance(); }

  // A file on the server; slow ones keep their download running for a while.
  struct File {
    std::string path, code, body;
  };
  File Describe(const std::string& name, size_t size = 3000) {
    File f;
    f.body = Body(size, static_cast<unsigned>(std::hash<std::string>()(name)));
    f.code = Md5(f.body);
    f.path = "ui/" + name + "_" + f.code + ".bundle";
    return f;
  }
  File Serve(const std::string& name, bool slow = false, size_t size = 3000) {
    File f = Describe(name, size);
    if (slow) {
      server.ServeThrottled(Route(f), f.body, 200, 100);
    } else {
      Serve(f);
    }
    return f;
  }
  void Serve(const File& f) { server.ServeRanges(Route(f), f.body); }
  static std::string Route(const File& f) { return "/cdn/patch/" + f.path; }
  // Until the server has answered the file's download and the answer had
  // time to reach the client's queue; nothing is dispatched meanwhile.
  void WaitUntilAnswered(const File& f) {
    for (int i = 0; i < 2000 && server.Hits(Route(f)) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server.Hits(Route(f)), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  void Request(const File& f, const std::shared_ptr<RecordingTask>& task, LoadPriority priority = LoadPriority::NORMAL) {
    S().AddRequest("patch", f.path, f.code, task, priority);
  }
  bool UpdateUntil(const std::function<bool()>& done) {
    return RunUntil(done, 10.0, [&] { S().Update(); });
  }
  std::shared_ptr<RecordingTask> Task() { return std::make_shared<RecordingTask>(); }
};

TEST_F(DownloadSchedulerTest, TasksAskingForTheSamePathShareOneDownload) {
  const File f = Serve("main");
  auto a = Task(), b = Task();
  Request(f, a);
  Request(f, b, LoadPriority::LOWER);
  EXPECT_EQ(S().QueuedCount(), 1u);
  ASSERT_NE(S().FindQueued(f.path), nullptr);
  EXPECT_EQ(S().FindQueued(f.path)->tasks.size(), 2u);
  S().Update();
  ASSERT_EQ(a->started.size(), 1u);
  ASSERT_EQ(b->started.size(), 1u);
  EXPECT_EQ(a->started[0], b->started[0]);
  EXPECT_EQ(S().Downloading().size(), 1u);

  // A request for the running path attaches to it and never queues.
  auto c = Task();
  Request(f, c, LoadPriority::HIGH);
  EXPECT_EQ(S().QueuedCount(), 0u);
  ASSERT_EQ(c->started.size(), 1u);
  EXPECT_EQ(c->started[0], a->started[0]);

  ASSERT_TRUE(UpdateUntil([&] { return S().Downloading().empty(); }));
  for (const auto& task : {a, b, c}) {
    ASSERT_EQ(task->completed.size(), 1u);
    EXPECT_EQ(task->completed[0].code, ErrorCode::SUCCESS);
    EXPECT_EQ(task->completed[0].path, f.path);
  }
  EXPECT_EQ(server.Hits("/cdn/patch/" + f.path), 1);
  EXPECT_EQ(ReadAll(Persistent() / f.path), f.body);
}

TEST_F(DownloadSchedulerTest, AMoreUrgentRequestMovesToTheEndOfItsListALessUrgentOneStays) {
  const File a = Serve("a"), b = Serve("b"), c = Serve("c");
  auto t = Task();
  Request(a, t, LoadPriority::NORMAL);
  Request(b, t, LoadPriority::NORMAL);
  Request(c, t, LoadPriority::HIGH);
  Request(a, Task(), LoadPriority::HIGH);
  Request(b, Task(), LoadPriority::LOWER);
  EXPECT_EQ(S().QueuedPaths(LoadPriority::HIGH), (std::vector<std::string>{c.path, a.path}));
  EXPECT_EQ(S().QueuedPaths(LoadPriority::NORMAL), (std::vector<std::string>{b.path}));
  EXPECT_TRUE(S().QueuedPaths(LoadPriority::LOWER).empty());
  S().SetPriority(b.path, LoadPriority::LOWER);
  EXPECT_EQ(S().FindQueued(b.path)->priority, LoadPriority::NORMAL) << "never lowered";
  S().SetPriority(b.path, LoadPriority::HIGH);
  EXPECT_EQ(S().QueuedPaths(LoadPriority::HIGH), (std::vector<std::string>{c.path, a.path, b.path}));
  S().SetPriority("unknown", LoadPriority::HIGH);
  EXPECT_EQ(S().QueuedCount(), 3u);

  // Started in that order.
  WriteConfig(R"({"DownloadThread": 1})");
  S().Update();
  ASSERT_EQ(S().Downloading().size(), 1u);
  EXPECT_EQ(S().Downloading()[0]->Path(), c.path);
}

TEST_F(DownloadSchedulerTest, FourManifestWorksLeaveRoomForOneQueuedFilePerUpdate) {
  for (int i = 0; i < 4; ++i) {
    const std::string name = "manifest" + std::to_string(i);
    server.ServeThrottled("/cdn/patch/" + name, std::string(2000, 'm'), 100, 100);
    auto work = std::make_shared<FileSimpleDownloaderWork>("patch", name, &HotFixConfig::GetHotFixUrl);
    work->Run();
    S().AddRequest(work);
  }
  std::vector<File> files;
  auto t = Task();
  for (int i = 0; i < 3; ++i) {
    files.push_back(Serve("slow" + std::to_string(i), true));
    Request(files.back(), t);
  }
  S().Update();
  EXPECT_EQ(S().Downloading().size(), 5u);
  EXPECT_EQ(S().QueuedCount(), 2u);
  EXPECT_FALSE(S().IsRequestOverload());
  S().Update();
  EXPECT_EQ(S().Downloading().size(), 5u) << "no room until a work finishes";

  // StartRequest bypasses the limit; running or unknown paths are refused.
  EXPECT_TRUE(S().StartRequest(files[1].path));
  EXPECT_EQ(S().Downloading().size(), 6u);
  EXPECT_EQ(S().QueuedCount(), 1u);
  EXPECT_FALSE(S().StartRequest(files[1].path));
  EXPECT_FALSE(S().StartRequest(files[0].path));
  EXPECT_FALSE(S().StartRequest("ui/unknown"));
  EXPECT_EQ(S().Downloading().size(), 6u);
  S().StopAll();
  ASSERT_TRUE(UpdateUntil([&] { return S().Downloading().empty(); }));
}

TEST_F(DownloadSchedulerTest, OverloadFromTwiceTheLimit) {
  WriteConfig(R"({"DownloadThread": 2})");
  for (int i = 0; i < 4; ++i) {
    auto work = std::make_shared<FileSimpleDownloaderWork>("patch", "m" + std::to_string(i), nullptr);
    S().AddRequest(work);
    EXPECT_EQ(S().IsRequestOverload(), i == 3) << i;
  }
}

TEST_F(DownloadSchedulerTest, RemovingTasksFromQueuedAndRunningRequests) {
  const File queued = Serve("queued");
  auto a = Task(), b = Task();
  Request(queued, a);
  Request(queued, b);
  S().RemoveRequest(queued.path, a);
  ASSERT_NE(S().FindQueued(queued.path), nullptr);
  EXPECT_EQ(S().FindQueued(queued.path)->tasks.size(), 1u);
  S().RemoveRequest(queued.path, b);
  EXPECT_EQ(S().FindQueued(queued.path), nullptr);
  EXPECT_EQ(S().QueuedCount(), 0u);
  S().RemoveRequest("ui/unknown", a);  // nothing happens

  // Running and shared: the download goes on for the task still waiting.
  const File running = Serve("running", true);
  auto c = Task(), d = Task();
  Request(running, c);
  Request(running, d);
  S().Update();
  ASSERT_EQ(S().Downloading().size(), 1u);
  S().RemoveRequest(running.path, c);
  Step(3);
  EXPECT_FALSE(S().Downloading()[0]->IsFinish);
  // The last task leaves: the download is stopped and reports to nobody.
  S().RemoveRequest(running.path, d);
  ASSERT_TRUE(UpdateUntil([&] { return S().Downloading().empty(); }));
  EXPECT_TRUE(c->completed.empty());
  EXPECT_TRUE(d->completed.empty());
  EXPECT_TRUE(fs::exists(Persistent() / (running.path + ".temp"))) << "kept for a later resume";
}

TEST_F(DownloadSchedulerTest, ATaskAskingForAPathWhoseDownloadIsStoppingTakesItBack) {
  const File f = Serve("stopping", true);
  auto first = Task();
  Request(f, first);
  S().Update();
  ASSERT_EQ(S().Downloading().size(), 1u);
  // The last task leaves (a failed task withdraws from its other files); the
  // abort is on its way when a new task asks for the same file.
  S().RemoveRequest(f.path, first);
  auto second = Task();
  Request(f, second);
  ASSERT_TRUE(UpdateUntil([&] { return !second->completed.empty(); }));
  EXPECT_EQ(second->completed[0].code, ErrorCode::SUCCESS) << second->completed[0].msg;
  EXPECT_TRUE(ReadAll(Persistent() / f.path) == f.body) << "the whole file";
  EXPECT_TRUE(first->completed.empty());
  ASSERT_TRUE(UpdateUntil([&] { return S().Downloading().empty(); }));
  EXPECT_EQ(second->completed.size(), 1u);
}

// The answer of the download's last place (a 404) has arrived but is not
// dispatched when the last task leaves and a new one asks for the file,
// which the server has by now: the new task gets it.
TEST_F(DownloadSchedulerTest, ATaskTakingBackAStoppedDownloadWhoseFailureIsOnItsWayGetsTheFile) {
  auto retry = std::make_unique<CDNRetryData>();
  retry->Config = {{"/cdn/", 1}};
  CDNRetryData::SetInstance(std::move(retry));
  CDNConfig::Init(server.Url("/cdn/"), "", {}, false);
  ASSERT_EQ(CDNConfig::CDNUrlsCount, 1);
  const File f = Describe("late");
  auto first = Task();
  Request(f, first);
  S().Update();
  ASSERT_EQ(S().Downloading().size(), 1u);
  WaitUntilAnswered(f);
  S().RemoveRequest(f.path, first);
  Serve(f);
  auto second = Task();
  Request(f, second);
  ASSERT_TRUE(UpdateUntil([&] { return !second->completed.empty(); }));
  EXPECT_EQ(second->completed[0].code, ErrorCode::SUCCESS) << second->completed[0].msg;
  EXPECT_TRUE(ReadAll(Persistent() / f.path) == f.body) << "the whole file";
  EXPECT_TRUE(first->completed.empty());
}

// A stop whose download's failure is already on its way holds: the download
// ends without trying the next place of the list.
TEST_F(DownloadSchedulerTest, AStoppedDownloadWhoseFailureIsOnItsWayTriesNoOtherPlace) {
  ASSERT_GE(CDNConfig::CDNUrlsCount, 2) << "a next place to try";
  const File f = Describe("gone");
  auto task = Task();
  Request(f, task);
  S().Update();
  WaitUntilAnswered(f);
  S().RemoveRequest(f.path, task);
  ASSERT_TRUE(UpdateUntil([&] { return S().Downloading().empty(); }));
  EXPECT_EQ(server.Hits(Route(f)), 1) << "tried again after the stop";
  EXPECT_TRUE(task->completed.empty());
}

TEST_F(DownloadSchedulerTest, StopAllForgetsTheQueueAndStopsEveryDownload) {
  WriteConfig(R"({"DownloadThread": 1})");
  const File running = Serve("running", true), waiting = Serve("waiting");
  auto t = Task();
  Request(running, t);
  Request(waiting, t);
  S().Update();
  ASSERT_EQ(S().Downloading().size(), 1u);
  S().StopAll();
  EXPECT_EQ(S().QueuedCount(), 0u);
  ASSERT_TRUE(UpdateUntil([&] { return S().Downloading().empty(); }));
  ASSERT_EQ(t->completed.size(), 1u);
  EXPECT_EQ(t->completed[0].code, ErrorCode::ABORTED);
  EXPECT_EQ(t->completed[0].msg, "Request Aborted!");
  // A new request for a formerly queued path queues afresh.
  Request(waiting, t);
  EXPECT_EQ(S().QueuedCount(), 1u);
  ASSERT_TRUE(UpdateUntil([&] { return t->completed.size() == 2; }));
  EXPECT_EQ(t->completed[1].code, ErrorCode::SUCCESS);
}

TEST_F(DownloadSchedulerTest, RestartDownloadingResumesEveryRunningDownload) {
  const File f = Serve("restart", true, 2000);
  auto t = Task();
  Request(f, t);
  S().Update();
  const fs::path temp = Persistent() / (f.path + ".temp");
  ASSERT_TRUE(UpdateUntil([&] { return fs::exists(temp) && fs::file_size(temp) >= 300; }));
  S().RestartDownloading();
  ASSERT_TRUE(UpdateUntil([&] { return !t->completed.empty(); }));
  EXPECT_EQ(t->completed.size(), 1u);
  EXPECT_EQ(t->completed[0].code, ErrorCode::SUCCESS);
  const auto ranges = Ranges(server, "/cdn/patch/" + f.path);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_NE(ranges[1], "bytes=0-");
  EXPECT_EQ(ReadAll(Persistent() / f.path), f.body);
}

TEST_F(DownloadSchedulerTest, RegainingFocusRestartsTheReceiveTimeOut) {
  DownloadWorkBase::TimeOut = 5.0f;
  server.ServeStall("/cdn/patch/stall", std::string(1000, 's'), 10);
  auto t = Task();
  S().AddRequest("patch", "stall", "", t, LoadPriority::NORMAL);
  S().Update();
  ASSERT_EQ(S().Downloading().size(), 1u);
  Clock().Advance(4.0);
  Engine().SendApplicationFocus(false);
  Engine().SendApplicationFocus(true);
  Clock().Advance(4.0);
  S().Update();
  EXPECT_FALSE(S().Downloading()[0]->IsFinish) << "the time in the background did not count";
  Clock().Advance(2.0);
  ASSERT_TRUE(UpdateUntil([&] { return !t->completed.empty(); }));
  EXPECT_EQ(t->completed[0].code, ErrorCode::TIME_OUT);
  EXPECT_EQ(t->completed[0].msg, "Processing the request Timed Out!");
}

TEST_F(DownloadSchedulerTest, TheRequestLogInDeveloperBuilds) {
  auto t = Task();
  for (const char* path : {"ui/b_1.x", "ui/a_1.x", "fx/c_1.x", "ui/a_1.x"}) {
    S().AddRequest("patch", path, "1", t, LoadPriority::NORMAL);
  }
  EXPECT_EQ(S().RequestLogCount(), 3u);
  const fs::path file = Persistent() / "log.txt";
  S().DumpRequestLogs(file.string());
  EXPECT_EQ(ReadAll(file),
            "Dump Request. Count = 3\nfx/c_1.x\nui/a_1.x\nui/b_1.x\n----------按请求顺序排序----------\n"
            "ui/b_1.x\nui/a_1.x\nfx/c_1.x\n");
  S().StopAll();
  // Without a path: a timestamped file at the persistent root.
  S().DumpRequestLogs("");
  bool found = false;
  for (const auto& e : fs::directory_iterator(Persistent())) {
    const std::string name = e.path().filename().string();
    found = found || (name.starts_with("download_") && name.ends_with(".txt") && name.size() == 28);
  }
  EXPECT_TRUE(found);
}

TEST_F(DownloadSchedulerTest, NoRequestLogOutsideDeveloperBuilds) {
  WriteConfig(R"({"Release": "RELEASE"})");
  ASSERT_FALSE(ConfigData::Instance().IsDeveloper());
  S().AddRequest("patch", "ui/a_1.x", "1", Task(), LoadPriority::NORMAL);
  const fs::path file = Persistent() / "log.txt";
  S().DumpRequestLogs(file.string());
  EXPECT_FALSE(fs::exists(file));
  S().StopAll();
}

}  // namespace
