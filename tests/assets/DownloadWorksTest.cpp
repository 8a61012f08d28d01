// The download works against a loopback server that the tests script:
// resume, 416, error answers, MD5 failures, dropped, stalled and
// range-ignoring answers, stop and restart, the walk over the content
// networks, the simple download, the in-memory GET and the file check.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "assets/DownloadTestSupport.h"
#include "assets/FileChecker.h"
#include "assets/FileSimpleDownloaderWork.h"
#include "assets/FileStreamingDownloaderWork.h"
#include "assets/HttpMemoryGetWork.h"
#include "common/TempDir.h"

namespace {

using namespace download_testing;
namespace fs = std::filesystem;

// Several content networks are played by one server: the first path segment names the network. A
// test scripts the routes, builds the network list with CDNConfig::Init, then calls Make and
// RunToEnd. The callbacks that Make installs copy what the work reports into the fields at the
// end, and the expectations read them.
class StreamingDownloadTest : public DownloadTest {
 protected:
  // A kept prefix of 1000 bytes is a fifth of this, which gives the first progress value of 0.2 in
  // the resume test.
  static constexpr size_t kSize = 5000;

  // The file name carries the MD5 of the body, so the body must exist first. Body is seeded, so
  // Body(kSize) gives the same bytes on every run, while Body(kSize, 99) gives a copy of equal
  // length with other bytes.
  void SetUp() override {
    DownloadTest::SetUp();
    body = Body(kSize);
    md5 = Md5(body);
    relative = "ui/main_" + md5 + ".bundle";
  }

  // The server path of the file on the network whose base path is `net`.
  std::string At(const std::string& net) const { return "/" + net + "/patch/" + relative; }
  // The trailing slash matters, because the work appends "patch/..." straight to the base.
  std::string Base(const std::string& net) const { return server.Url("/" + net + "/"); }
  fs::path Saved() const { return Persistent() / relative; }
  // The partial file lies beside the final one under the same name plus ".temp". Tests write it
  // beforehand to stand for an interrupted download.
  fs::path Temp() const { return Persistent() / (relative + ".temp"); }

  // Reads `relative` at the time of the call, so a test that changes that field must do so first.
  // The callbacks capture the fixture and add to `progress` and `completions` without clearing
  // them; a test that makes several works has to reset what it compares.
  std::shared_ptr<FileStreamingDownloaderWork> Make(const std::string& code) {
    auto work = std::make_shared<FileStreamingDownloaderWork>("patch", relative, code, &HotFixConfig::GetHotFixUrl);
    work->AddCallback([this](float p) { progress.push_back(p); },
                      [this](ErrorCode result, const std::string& msg, const std::any& data) {
                        ++completions;
                        lastCode = result;
                        lastMsg = msg;
                        // The pointer form of any_cast gives null on another type instead of
                        // throwing. The match is exact: a pointer to the derived work class stored
                        // in the any would not be found here.
                        const auto* self = std::any_cast<DownloadWorkBase*>(&data);
                        dataWasWork = self && *self != nullptr;
                      });
    return work;
  }
  // Runs the work as the scheduler does (its Update every frame) until it reports.
  void RunToEnd(FileStreamingDownloaderWork& work, double seconds = 10.0) {
    // Run is called once and Update on every frame, which is what lets the receive time-out act. A
    // failed ASSERT leaves this helper only, so the calling test goes on to its own expectations.
    work.Run();
    ASSERT_TRUE(RunUntil([&] { return work.IsFinish; }, seconds, [&] { work.Update(); })) << "the download did not end";
  }

  std::string body, md5, relative;
  std::vector<float> progress;
  int completions = 0;
  // Starts as SUCCESS, so the value tells something only once `completions` has gone up.
  ErrorCode lastCode = ErrorCode::SUCCESS;
  std::string lastMsg;
  bool dataWasWork = false;
};

// With 1000 of 5000 bytes kept, the request starts at byte 1000 and progress starts at 1000/5000 =
// 0.2. TotalLength is that of the whole file, not the 4000 bytes still to come, and the MD5 has to
// cover the kept prefix as well.
TEST_F(StreamingDownloadTest, ResumesFromTheTemporaryFileByRangeAndChecksTheWholeFile) {
  server.ServeRanges(At("a"), body);
  CDNConfig::Init(Base("a"), "", {}, false);
  WriteAll(Temp(), body.substr(0, 1000));
  auto work = Make(md5);
  RunToEnd(*work);
  EXPECT_EQ(lastCode, ErrorCode::SUCCESS);
  EXPECT_EQ(lastMsg, "");
  EXPECT_TRUE(dataWasWork);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Ranges(server, At("a")), std::vector<std::string>{"bytes=1000-"});
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.front(), 0.2f);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(work->TotalLength(), 5000);
  EXPECT_EQ(ReadAll(Saved()), body);
  EXPECT_FALSE(fs::exists(Temp()));
}

// With resuming on, a missing temporary file still produces a Range header, starting at 0. Only
// with resuming off is the header absent.
TEST_F(StreamingDownloadTest, AFreshDownloadAsksFromZeroAndHashesWhileStreaming) {
  server.ServeRanges(At("a"), body);
  CDNConfig::Init(Base("a"), "", {}, false);
  auto work = Make(md5);
  RunToEnd(*work);
  EXPECT_EQ(lastCode, ErrorCode::SUCCESS);
  EXPECT_EQ(Ranges(server, At("a")), std::vector<std::string>{"bytes=0-"});
  EXPECT_EQ(ReadAll(Saved()), body);
}

TEST_F(StreamingDownloadTest, ACompleteTemporaryFileGets416AndIsMovedIntoPlace) {
  server.ServeRanges(At("a"), body);
  CDNConfig::Init(Base("a"), "", {}, false);
  WriteAll(Temp(), body);
  auto work = Make(md5);
  RunToEnd(*work);
  EXPECT_EQ(lastCode, ErrorCode::SUCCESS);
  // The last byte of the file is number 5000 - 1 = 4999, so a range from 5000 asks for nothing
  // that exists and the server answers 416. The work takes that as complete, and the stored bytes
  // still have to match the code.
  EXPECT_EQ(Ranges(server, At("a")), std::vector<std::string>{"bytes=5000-"});
  EXPECT_EQ(work->TotalLength(), 5000);
  EXPECT_EQ(ReadAll(Saved()), body);
  EXPECT_FALSE(fs::exists(Temp()));
}

TEST_F(StreamingDownloadTest, AnErrorAnswerWritesNothingAndFailsAfterEveryPlace) {
  server.Serve(At("a"), 404, "<html>no such file</html>");
  CDNConfig::Init(Base("a"), "", {}, false);  // H, H
  auto work = Make(md5);
  RunToEnd(*work);
  EXPECT_EQ(lastCode, ErrorCode::ERROR);
  // The message ends empty although the server sent a page: the streaming work leaves the error
  // body out, where the simple download puts it after "Message: ".
  EXPECT_EQ(lastMsg,
            "Request finished Successfully, but the server sent an error. Status Code: 404-Not Found Message: ");
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(server.Hits(At("a")), 2);
  EXPECT_EQ(work->RetryCount(), 2);
  EXPECT_FALSE(fs::exists(Saved()));
  // The temporary file is left behind with no bytes in it. Had the HTML been written, the next
  // resume would have started behind it.
  EXPECT_EQ(fs::file_size(Temp()), 0u);
}

TEST_F(StreamingDownloadTest, AnMd5MismatchDeletesTheTemporaryFileAndTheNextNetworkStartsFromZero) {
  auto retry = std::make_unique<CDNRetryData>();
  // Gives the address containing "/a/" one place in the list instead of two, so the walk is a, b.
  // The instance is set before Init because Init builds the list from it.
  retry->Config = {{"/a/", 1}};
  CDNRetryData::SetInstance(std::move(retry));
  // The length is right and only the bytes differ, so nothing but the MD5 can tell the copies
  // apart.
  server.ServeRanges(At("a"), Body(kSize, 99));  // damaged copy
  server.ServeRanges(At("b"), body);
  CDNConfig::Init(Base("a"), Base("b"), {}, false);
  ASSERT_EQ(CDNConfig::CDNUrls, (std::vector<std::string>{Base("a"), Base("b")}));
  auto work = Make(md5);
  RunToEnd(*work);
  EXPECT_EQ(lastCode, ErrorCode::SUCCESS);
  // Had the damaged 5000 bytes been kept, this request would read "bytes=5000-" and the server
  // would answer 416.
  EXPECT_EQ(Ranges(server, At("b")), std::vector<std::string>{"bytes=0-"});
  EXPECT_EQ(ReadAll(Saved()), body);
  EXPECT_TRUE(m_log.Contains("文件校验失败: " + relative + " code:" + md5 + " - " + Md5(Body(kSize, 99))));
}

// Both places serve the damaged copy. The result is then the separate code FILE_CHECK_FAILED with
// no message, and the temporary file is gone too, so a later attempt cannot resume from bad bytes.
TEST_F(StreamingDownloadTest, AMismatchOnTheLastPlaceReportsFileCheckFailed) {
  server.ServeRanges(At("a"), Body(kSize, 99));
  CDNConfig::Init(Base("a"), "", {}, false);
  auto work = Make(md5);
  RunToEnd(*work);
  EXPECT_EQ(lastCode, ErrorCode::FILE_CHECK_FAILED);
  EXPECT_EQ(lastMsg, "");
  EXPECT_FALSE(fs::exists(Saved()));
  EXPECT_FALSE(fs::exists(Temp()));
}

TEST_F(StreamingDownloadTest, AMidBodyDropResumesOnTheNextNetwork) {
  // The 3000 bytes received before the drop stay in the temporary file, so network b is asked only
  // for bytes 3000 to 4999. Bytes from two networks end up in one file, and the MD5 is taken over
  // both.
  server.ServeCutOff(At("a"), body, 3000);
  server.ServeRanges(At("b"), body);
  auto retry = std::make_unique<CDNRetryData>();
  retry->Config = {{"/a/", 1}};
  CDNRetryData::SetInstance(std::move(retry));
  CDNConfig::Init(Base("a"), Base("b"), {}, false);
  auto work = Make(md5);
  RunToEnd(*work);
  EXPECT_EQ(lastCode, ErrorCode::SUCCESS);
  EXPECT_EQ(Ranges(server, At("b")), std::vector<std::string>{"bytes=3000-"});
  EXPECT_EQ(ReadAll(Saved()), body);
}

TEST_F(StreamingDownloadTest, AStallPastTheReceiveTimeOutMovesOnAndTheOldTransferWritesNoMore) {
  // Counted on the scripted clock, so the test passes the limit by moving that clock and not by
  // waiting.
  DownloadWorkBase::TimeOut = 5.0f;
  server.ServeStall(At("a"), body, 2000);
  // The 3000 missing bytes come in pieces of 500, six in all, so this transfer is still running
  // when the stalled one is released below.
  server.ServeThrottled(At("b"), body, 500, 20);
  auto retry = std::make_unique<CDNRetryData>();
  retry->Config = {{"/a/", 1}};
  CDNRetryData::SetInstance(std::move(retry));
  CDNConfig::Init(Base("a"), Base("b"), {}, false);
  auto work = Make(md5);
  work->Run();
  // Waits until the 2000 bytes are on disk, since the resume offset expected later is the size of
  // this file.
  ASSERT_TRUE(RunUntil([&] { return fs::exists(Temp()) && fs::file_size(Temp()) == 2000; }, 10, [&] {
    work->Update();
  }));
  // Thirty frames of 1/60 s add up to half a second, well below the limit of 5.
  Step(30, 1.0f / 60.0f);
  work->Update();
  EXPECT_FALSE(work->IsFinish) << "timed out too early";
  // Six seconds without data exceed the limit of 5. The time-out takes effect through Update,
  // which has to follow the clock change.
  Clock().Advance(6.0);
  Step();
  work->Update();
  EXPECT_EQ(work->RetryCount(), 1);
  // The stalled answer now sends its rest; it must not reach the file the
  // second network is filling.
  server.ReleaseStalls();
  ASSERT_TRUE(RunUntil([&] { return work->IsFinish; }, 10, [&] { work->Update(); }));
  EXPECT_EQ(lastCode, ErrorCode::SUCCESS) << lastMsg;
  EXPECT_EQ(Ranges(server, At("b")), std::vector<std::string>{"bytes=2000-"});
  EXPECT_EQ(ReadAll(Saved()), body);
}

// A 200 to a resume is the whole file: the temporary file starts again from
// its first byte, and the file costs one download, not a failed check and a
// second one.
TEST_F(StreamingDownloadTest, AServerThatIgnoresTheRangeCostsOneDownload) {
  struct Case {
    const char* what;
    std::string kept;  // in the temporary file before the attempt
    size_t chunk;      // 0: the body at once
  };
  // The third case keeps 8000 bytes, so it asks for "bytes=8000-" of a 5000-byte file. Writing
  // over the old file without cutting it would leave 3000 foreign bytes at its end.
  const Case cases[] = {
      {"a prefix of the file", body.substr(0, 1000), 0},
      {"a prefix, the answer in small pieces", body.substr(0, 1000), 256},
      {"bytes of some other file, longer than this one", Body(kSize + 3000, 5), 512},
  };
  int served = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A route of its own for each case, because the server's request and byte counts run on
    // through the whole test.
    const std::string route = "/r" + std::to_string(++served) + "/patch/" + relative;
    server.ServeIgnoringRange(route, body, c.chunk, c.chunk == 0 ? 0 : 2);
    CDNConfig::Init(server.Url("/r" + std::to_string(served) + "/"), "", {}, false);  // H, H
    WriteAll(Temp(), c.kept);
    // The cases share one target name; without this the file of the previous case could satisfy
    // the comparison below.
    fs::remove(Saved());
    progress.clear();
    m_log.Clear();
    auto work = Make(md5);
    RunToEnd(*work);
    EXPECT_EQ(lastCode, ErrorCode::SUCCESS) << lastMsg;
    EXPECT_EQ(Ranges(server, route), std::vector<std::string>{"bytes=" + std::to_string(c.kept.size()) + "-"});
    // A failed check followed by a second download would show as 10000 bytes here.
    EXPECT_EQ(server.BytesSent(route), body.size()) << "one download";
    EXPECT_FALSE(m_log.Contains("文件校验失败"));
    // Compared as a bool, so a failure prints the short text and not thousands of binary bytes.
    EXPECT_TRUE(ReadAll(Saved()) == body) << "the stored bytes differ";
    EXPECT_FALSE(fs::exists(Temp()));
    if (c.chunk == 0) continue;  // no length, no progress
    ASSERT_FALSE(progress.empty());
    // A real resume from 1000 bytes would start at 0.2; the ignored range has to bring the count
    // back to nothing.
    EXPECT_FLOAT_EQ(progress.front(), 0.0f) << "the file starts again";
    for (float p : progress) EXPECT_LE(p, 1.0f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  }
}

// An empty 200 to a resume is an empty file: what the temporary file held
// does not pass for it.
TEST_F(StreamingDownloadTest, AnEmpty200ToAResumeLeavesNothingOfTheOldBytes) {
  const std::string empty = Md5("");
  server.ServeIgnoringRange("/a/patch/ui/empty_" + empty + ".bundle", "");
  CDNConfig::Init(Base("a"), "", {}, false);
  const std::string path = "ui/empty_" + empty + ".bundle";
  WriteAll(Persistent() / (path + ".temp"), "old bytes");
  // Made without Make, so no callback records anything and the expectations read the work's own
  // ErrorCode and ErrorMsg.
  auto work = std::make_shared<FileStreamingDownloaderWork>("patch", path, empty, &HotFixConfig::GetHotFixUrl);
  RunToEnd(*work);
  EXPECT_EQ(work->ErrorCode, ErrorCode::SUCCESS) << work->ErrorMsg;
  // If "old bytes" had stayed, the check against the MD5 of no bytes would fail and the second
  // place in the list would add a second hit.
  EXPECT_EQ(server.Hits("/a/patch/" + path), 1);
  EXPECT_EQ(ReadAll(Persistent() / path), "");
}

TEST_F(StreamingDownloadTest, StopReportsAbortedAndKeepsTheTemporaryFile) {
  // The pieces of 500 keep the transfer going long enough for Stop to fall in the middle of it.
  server.ServeThrottled(At("a"), body, 500, 50);
  CDNConfig::Init(Base("a"), "", {}, false);
  auto work = Make(md5);
  work->Run();
  ASSERT_TRUE(RunUntil([&] { return fs::exists(Temp()) && fs::file_size(Temp()) >= 500; }));
  work->Stop();
  // The wait allows the abort to be reported on a later frame instead of inside Stop.
  ASSERT_TRUE(RunUntil([&] { return work->IsFinish; }));
  EXPECT_EQ(lastCode, ErrorCode::ABORTED);
  EXPECT_EQ(lastMsg, "Request Aborted!");
  EXPECT_EQ(server.Hits(At("a")), 1) << "a stop is not retried";
  EXPECT_GE(fs::file_size(Temp()), 500u);
  // What is kept has to be an exact prefix of the file, or a later resume would join wrong bytes
  // to right ones.
  EXPECT_EQ(ReadAll(Temp()), body.substr(0, fs::file_size(Temp())));
  EXPECT_FALSE(fs::exists(Saved()));
}

TEST_F(StreamingDownloadTest, RestartResumesAtTheSamePlace) {
  server.ServeThrottled(At("a"), body, 500, 30);
  CDNConfig::Init(Base("a"), "", {}, false);
  auto work = Make(md5);
  work->Run();
  ASSERT_TRUE(RunUntil([&] { return fs::exists(Temp()) && fs::file_size(Temp()) >= 1000; }));
  work->Restart();
  ASSERT_TRUE(RunUntil([&] { return work->IsFinish; }));
  EXPECT_EQ(lastCode, ErrorCode::SUCCESS);
  EXPECT_EQ(completions, 1) << "the abort of a restart is not reported";
  // A restart is not a failed attempt: it takes nothing from the budget and does not move to the
  // next place.
  EXPECT_EQ(work->RetryCount(), 0);
  const auto ranges = Ranges(server, At("a"));
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0], "bytes=0-");
  // How much had arrived when Restart was called depends on timing, so only a start other than 0
  // is required, not a fixed offset.
  EXPECT_NE(ranges[1], "bytes=0-");
  EXPECT_EQ(ReadAll(Saved()), body);
}

TEST_F(StreamingDownloadTest, WithTheCheckOffTheFileIsMovedUnchecked) {
  // Must be set before Make: the work already shows an empty Code right after it is built.
  DownloadWorkBase::EnableFileCheck = false;
  const std::string other = Body(kSize, 3);
  server.ServeRanges(At("a"), other);
  CDNConfig::Init(Base("a"), "", {}, false);
  auto work = Make(md5);
  EXPECT_EQ(work->Code(), "");
  RunToEnd(*work);
  EXPECT_EQ(lastCode, ErrorCode::SUCCESS);
  EXPECT_EQ(ReadAll(Saved()), other);
}

TEST_F(StreamingDownloadTest, WithResumeOffTheTemporaryFileStartsEmptyWithoutARange) {
  DownloadWorkBase::EnableContinueTransferring = false;
  server.ServeRanges(At("a"), body);
  CDNConfig::Init(Base("a"), "", {}, false);
  WriteAll(Temp(), "left over from an older version of the file");
  auto work = Make(md5);
  RunToEnd(*work);
  EXPECT_EQ(lastCode, ErrorCode::SUCCESS);
  // One empty string means one request without a Range header. An empty vector would mean that no
  // request was made.
  EXPECT_EQ(Ranges(server, At("a")), std::vector<std::string>{""});
  EXPECT_EQ(ReadAll(Saved()), body);
}

TEST_F(StreamingDownloadTest, AnUnwritableTemporaryFileIsAnIoFailure) {
  CDNConfig::Init(Base("a"), "", {}, false);
  // Opening a folder for writing fails whatever the user's permissions are, so this also holds
  // when the tests run as root.
  fs::create_directories(Temp());  // a folder where the file should be
  auto work = Make(md5);
  work->Run();
  // No frame is stepped between Run and this line: the failure is reported inside Run, before
  // anything is sent to the server.
  EXPECT_TRUE(work->IsFinish);
  EXPECT_EQ(lastCode, ErrorCode::IO_EXCEPTION);
  EXPECT_NE(lastMsg.find(".temp"), std::string::npos);
  EXPECT_EQ(server.Requests().size(), 0u);
}

// However many places the list has, one file makes at most MaxAttempts
// attempts, and every network it gives up is logged.
TEST_F(StreamingDownloadTest, OneFileStopsAtItsAttemptBudgetWhateverTheListHolds) {
  server.Serve(At("a"), 404, "gone");
  auto retry = std::make_unique<CDNRetryData>();
  // One hundred places for the same network, far more than either budget below, so it is the
  // budget that ends the walk.
  retry->Config = {{"/a/", 100}};
  CDNRetryData::SetInstance(std::move(retry));
  CDNConfig::Init(Base("a"), "", {}, false);
  ASSERT_EQ(CDNConfig::CDNUrlsCount, 100);
  ASSERT_EQ(DownloadWorkBase::MaxAttempts, 16) << "the default";
  // The order matters: the second round leaves MaxAttempts at 3, and the in-memory GET after the
  // loop is measured against that value.
  for (const int budget : {16, 3}) {
    SCOPED_TRACE(budget);
    DownloadWorkBase::MaxAttempts = budget;
    // Hits are never reset, so each round counts from here: 16 in the first, then 19 - 16 = 3 in
    // the second.
    const int before = server.Hits(At("a"));
    m_log.Clear();
    completions = 0;
    auto work = Make(md5);
    RunToEnd(*work);
    EXPECT_EQ(lastCode, ErrorCode::ERROR);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(server.Hits(At("a")) - before, budget);
    EXPECT_EQ(work->RetryCount(), budget);
    size_t lines = 0;
    for (const std::string& line : m_log.Messages(engine::LogType::Error)) {
      // Only lines beginning with "attempt" after the name count; the closing "given up after"
      // line has another beginning and is checked separately.
      lines += line.starts_with("Download " + relative + ": attempt ") ? 1 : 0;
    }
    EXPECT_EQ(lines, static_cast<size_t>(budget)) << "one line per network given up";
    EXPECT_TRUE(m_log.Contains("Download " + relative + ": given up after " + std::to_string(budget) +
                               " attempts, the most one file may make"));
  }
  // The in-memory GET keeps the same budget.
  m_log.Clear();
  // The path leads to the same route that answers 404, so each of its attempts fails as well.
  auto get = std::make_shared<HttpMemoryGetWork>(&HotFixConfig::GetHotFixUrl, "patch/" + relative);
  get->Run();
  ASSERT_TRUE(RunUntil([&] { return get->IsFinish; }));
  EXPECT_EQ(get->ErrorCode, ErrorCode::ERROR);
  EXPECT_EQ(get->Retry(), 3);
}

TEST_F(StreamingDownloadTest, AShortListEndsTheWalkBeforeTheBudget) {
  server.Serve(At("a"), 404, "gone");
  CDNConfig::Init(Base("a"), "", {}, false);  // H, H
  auto work = Make(md5);
  RunToEnd(*work);
  EXPECT_EQ(server.Hits(At("a")), 2);
  EXPECT_TRUE(m_log.Contains("Download " + relative + ": attempt 1 at " + server.Url(At("a")) +
                             " failed, ERROR: Request finished Successfully, but the server sent an error. Status "
                             "Code: 404-Not Found Message: "));
  // Two places are fewer than the default budget of 16, so the closing line names the end of the
  // list as the reason and not the attempt limit.
  EXPECT_TRUE(m_log.Contains("Download " + relative + ": given up after 2 attempts, every network tried"));
}

// The content-network walk: H, H, O with switching on.
TEST_F(StreamingDownloadTest, TheNetworkThatWorkedIsCopiedToTheFrontWhenSwitchingIsOn) {
  server.Serve(At("h"), 503, "busy");
  server.ServeRanges(At("o"), body);
  CDNConfig::Init(Base("h"), Base("o"), {}, true);
  auto work = Make(md5);
  RunToEnd(*work);
  EXPECT_EQ(lastCode, ErrorCode::SUCCESS);
  EXPECT_EQ(server.Hits(At("h")), 2);
  // The list was h, h, o. The entry that worked, index 2, is written over index 0 and keeps its
  // old place, so the length stays 3 and one h is left as a fallback.
  EXPECT_EQ(CDNConfig::CDNUrls, (std::vector<std::string>{Base("o"), Base("h"), Base("o")}));
  EXPECT_EQ(CDNConfig::lastSuccessIndex, 2);
  // The next download starts at the network that worked.
  fs::remove(Saved());
  auto next = Make(md5);
  RunToEnd(*next);
  // The walk begins at index 0, now o, so the file arrives without a retry and h gets no further
  // request.
  EXPECT_EQ(next->RetryCount(), 0);
  EXPECT_EQ(server.Hits(At("h")), 2);
  EXPECT_EQ(server.Hits(At("o")), 2);
}

TEST_F(StreamingDownloadTest, WithSwitchingOffSuccessesLeaveTheListAlone) {
  server.Serve(At("h"), 503, "busy");
  server.ServeRanges(At("o"), body);
  CDNConfig::Init(Base("h"), Base("o"), {}, false);
  auto work = Make(md5);
  RunToEnd(*work);
  EXPECT_EQ(lastCode, ErrorCode::SUCCESS);
  // The success came from index 2 here too, but the list keeps its order, and the next file would
  // try h twice again.
  EXPECT_EQ(CDNConfig::CDNUrls, (std::vector<std::string>{Base("h"), Base("h"), Base("o")}));
}

TEST_F(StreamingDownloadTest, SplitFilesGoOverPlainHttpOnTheFirstAttempts) {
  // The loopback server speaks plain HTTP only: an "https://" base works only
  // once the rule has rewritten it.
  const std::string secure = "https://127.0.0.1:" + std::to_string(server.Port()) + "/a/";
  server.ServeRanges("/a/split/" + relative, body);
  CDNConfig::Init(secure, "", {}, false);
  auto work = std::make_shared<FileStreamingDownloaderWork>("split", relative, md5, &HotFixConfig::GetHotFixUrl);
  work->Run();
  ASSERT_TRUE(RunUntil([&] { return work->IsFinish; }));
  EXPECT_EQ(work->ErrorCode, ErrorCode::SUCCESS) << work->ErrorMsg;
  // Url gives the address actually used: the scheme has become http while host, port and path are
  // as configured.
  EXPECT_EQ(work->Url(), server.Url("/a/split/" + relative));
}

// A name is asked for by its own path whatever it holds (the server decodes
// the encoded address back to it), and stored under the raw name.
TEST_F(StreamingDownloadTest, NamesWithUrlSpecialCharactersReachTheServerAndTheDiskUnchanged) {
  CDNConfig::Init(Base("a"), "", {}, false);
  // Each name breaks if it is encoded wrongly: a raw '#' or '?' would cut the path short.
  // "per%41cent" has to be sent as "per%2541cent"; sent as it is, the server would decode it to
  // "perAcent" and find no route.
  const std::pair<std::string, std::string> cases[] = {
      {"ui", "space name"},    {"ui", "hash#tag"},         {"ui", "per%41cent"},  {"ui", "what?now"},
      {"ui", "plus+sign"},     {"ui", "and&more=1"},       {"ui", "\"quoted\""},  {"ui", "apos'trophe"},
      {"ui", "caf\xC3\xA9"},    {"ui", "\xE6\x97\xA5\xE6\x9C\xAC"},  // 日本
      {"ui", "\xF0\x9F\x9A\xA2ship"},                             // an emoji
      {"odd dir #1/?%", "plain"},
  };
  unsigned seed = 20;
  for (const auto& [sub, name] : cases) {
    SCOPED_TRACE(sub + "/" + name);
    // A new seed gives each case its own content, and with it its own MD5 and file name.
    const std::string content = Body(700, ++seed);
    const std::string path = sub + "/" + name + "_" + Md5(content) + ".bundle";
    server.ServeRanges("/a/patch/" + path, content);
    auto work = std::make_shared<FileStreamingDownloaderWork>("patch", path, Md5(content), &HotFixConfig::GetHotFixUrl);
    RunToEnd(*work);
    EXPECT_EQ(work->ErrorCode, ErrorCode::SUCCESS) << ErrorCodeName(work->ErrorCode) << " " << work->ErrorMsg;
    EXPECT_EQ(server.Hits("/a/patch/" + path), 1);
    EXPECT_TRUE(ReadAll(Persistent() / path) == content) << "the stored bytes differ";
    EXPECT_FALSE(fs::exists(Persistent() / (path + ".temp")));
  }
  auto work = std::make_shared<FileStreamingDownloaderWork>("patch", "a b/c#d", "", &HotFixConfig::GetHotFixUrl);
  // Only the relative path is encoded, and its slashes stay as separators: the space becomes %20
  // and the '#' becomes %23. This work is never run; just its addresses are looked at.
  EXPECT_EQ(work->GetRetryURL(), Base("a") + "patch/a%20b/c%23d") << "the base itself is left alone";
  EXPECT_EQ(work->GetSavePath(), Persistent().string() + "/a b/c#d");
}

// Files of several segments go through the workers whole: the right bytes,
// in order, behind a hash of exactly them; wrong bytes still fail the check.
TEST_F(StreamingDownloadTest, MultiSegmentFilesAreWrittenAndHashedInOrder) {
  using Stream = FileStreamingDownloaderWork::DownloadFileStream;
  const size_t segment = Stream::kSegmentBytes;
  // Longer than kMaxQueuedSegments whole segments, with a tail of 123 bytes that fills no segment
  // and so has to be written out at the end.
  const std::string big = Body(segment * (Stream::kMaxQueuedSegments + 3) + 123, 11);
  const std::string bigMd5 = Md5(big);
  struct Case {
    const char* what;
    size_t kept;      // in the temporary file before the attempt
    bool ignoreRange; // a 200 with the whole file
    size_t chunk;     // the answer in pieces of this size; 0: at once
    bool wrongCode;
  };
  // The resumed case starts 5 bytes into the third segment, so the kept bytes do not end on a
  // segment edge and must enter the hash before the new ones.
  const Case cases[] = {
      {"fresh", 0, false, 0, false},
      {"fresh, pieces across the segment edges", 0, false, 100001, false},
      {"resumed past two segments", segment * 2 + 5, false, 0, false},
      {"a 200 to a resume of three segments", segment * 3, true, 65536, false},
      {"wrong bytes", 0, false, 0, true},
  };
  int served = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // At, Saved, Temp and Make read this field, so changing it here moves the whole case to a new
    // name.
    relative = "ui/big" + std::to_string(++served) + "_" + bigMd5 + ".bundle";
    const std::string route = "/m" + std::to_string(served) + "/patch/" + relative;
    if (c.ignoreRange) {
      server.ServeIgnoringRange(route, big, c.chunk, 0);
    } else {
      server.ServeRanges(route, big);
    }
    CDNConfig::Init(server.Url("/m" + std::to_string(served) + "/"), "", {}, false);
    // Where the range is ignored, the kept bytes are unrelated ones, so a single survivor spoils
    // the result. Where it is honoured they must be the true beginning of the file.
    if (c.kept) WriteAll(Temp(), c.ignoreRange ? Body(c.kept, 3) : big.substr(0, c.kept));
    m_log.Clear();
    // In the last case the server sends the right bytes and the expected code is the wrong one.
    // Both places in the list then fail the check.
    auto work = Make(c.wrongCode ? Md5("other") : bigMd5);
    RunToEnd(*work, 30.0);
    if (c.wrongCode) {
      EXPECT_EQ(lastCode, ErrorCode::FILE_CHECK_FAILED);
      EXPECT_FALSE(fs::exists(Saved()));
      continue;
    }
    EXPECT_EQ(lastCode, ErrorCode::SUCCESS) << lastMsg;
    EXPECT_FALSE(m_log.Contains("文件校验失败"));
    EXPECT_TRUE(ReadAll(Saved()) == big) << "the stored bytes differ";
    EXPECT_FALSE(fs::exists(Temp()));
  }
}

// The sink itself: whatever the pieces, the file holds every byte taken once
// Close returns, and the running MD5 is of exactly those bytes.
TEST(DownloadFileStream, WritesAndHashesEveryPieceInOrderOnTheWorkers) {
  using Stream = FileStreamingDownloaderWork::DownloadFileStream;
  const size_t segment = Stream::kSegmentBytes;
  const std::string data = Body(segment * (Stream::kMaxQueuedSegments * 2 + 1) + 7, 13);
  // The whole body at once, exactly one segment, one byte less and one more, so that the piece
  // ends drift across the segment edges, and two small sizes.
  const size_t pieces[] = {data.size(), segment, segment - 1, segment + 1, 4096, 7777};
  testing_support::TempDir dir;
  for (size_t piece : pieces) {
    SCOPED_TRACE(piece);
    const fs::path file = dir.Path() / ("s" + std::to_string(piece));
    // O_TRUNC empties the file and O_APPEND puts each write at its current end. The test does not
    // close the descriptor itself; it hands it to the stream, whose Close is checked below.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    Stream stream(fd, 0, true);
    for (size_t at = 0; at < data.size(); at += piece) {
      const size_t n = std::min(piece, data.size() - at);
      // 206 is the status of an answer that honours a range. The minimum above makes the last
      // piece shorter when the size does not divide the data.
      stream.Write(206, {reinterpret_cast<const uint8_t*>(data.data()) + at, n});
    }
    EXPECT_EQ(stream.Written(), static_cast<int64_t>(data.size()));
    // The hash is asked for before Close and must already cover all pieces, including the last
    // segment that was not full.
    EXPECT_EQ(stream.FinishHash(), Md5(data));
    EXPECT_TRUE(stream.Close());
    EXPECT_TRUE(ReadAll(file) == data) << "the file differs";
  }
}

TEST(PlainHttpRule, ByAttemptGroupAndSwitches) {
  struct Case {
    const char* group;
    int retry;
    bool serverSwitch;
    bool forceAll;
    int forceTime;
    const char* expected;
  };
  // Plain HTTP needs three things at once: an attempt number below forceTime, the group "split" or
  // forceAll, and the server switch off. With forceTime 2, attempts 0 and 1 qualify and 2 does
  // not; with 4, attempt 3 still does; with 0, none does, even under forceAll.
  const Case cases[] = {
      {"split", 0, false, false, 2, "http://cdn/x"},  {"split", 1, false, false, 2, "http://cdn/x"},
      {"split", 2, false, false, 2, "https://cdn/x"}, {"patch", 0, false, false, 2, "https://cdn/x"},
      {"patch", 0, false, true, 2, "http://cdn/x"},   {"split", 0, true, false, 2, "https://cdn/x"},
      {"split", 3, false, false, 4, "http://cdn/x"},  {"", 0, false, true, 0, "https://cdn/x"},
  };
  for (const auto& c : cases) {
    HotFixConfig::State().isSwitch = c.serverSwitch;
    DownloadWorkBase::ForceHttpAll = c.forceAll;
    DownloadWorkBase::ForceHttpTime = c.forceTime;
    EXPECT_EQ(FileStreamingDownloaderWork::PlainHttpAddress("https://cdn/x", c.retry, c.group), c.expected)
        << c.group << " attempt " << c.retry;
  }
  // This is a plain TEST without a fixture, so the process-wide settings changed in the loop have
  // to be put back here, or they would stay set for the tests that follow.
  testing_support::ResetClientProcess();
}

// ---------------------------------------------------------------------------
// Simple download, in-memory GET, file check

class SmallDownloadTest : public DownloadTest {};

TEST_F(SmallDownloadTest, ASimpleDownloadReplacesALongerFileWithExactlyTheNewBody) {
  server.Serve("/a/patch/patch_1.2.3_45_7", 200, "{\"new\":1}");
  CDNConfig::Init(server.Url("/a/"), "", {}, false);
  const fs::path target = Persistent() / "patch_1.2.3_45_7";
  // The old file has 4096 bytes and the new body 9, so a replacement that did not cut the file
  // would leave a long tail of 'o'.
  WriteAll(target, std::string(4096, 'o'));
  std::vector<float> progress;
  auto work = std::make_shared<FileSimpleDownloaderWork>("patch", "patch_1.2.3_45_7", &HotFixConfig::GetHotFixUrl);
  work->AddCallback([&](float p) { progress.push_back(p); }, nullptr);
  work->Run();
  ASSERT_TRUE(RunUntil([&] { return work->IsFinish; }));
  EXPECT_EQ(work->ErrorCode, ErrorCode::SUCCESS);
  // The body goes to the file only; the in-memory GET is the work that hands bytes back in Data.
  EXPECT_FALSE(work->Data.has_value());
  EXPECT_EQ(ReadAll(target), "{\"new\":1}");
  EXPECT_FALSE(fs::exists(target.string() + ".temp"));
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

TEST_F(SmallDownloadTest, AFailedSimpleDownloadKeepsTheOldFile) {
  server.Serve("/a/patch/patch_1.2.3_45_7.sig", 500, "down");
  CDNConfig::Init(server.Url("/a/"), "", {}, false);
  const fs::path target = Persistent() / "patch_1.2.3_45_7.sig";
  WriteAll(target, "old signature");
  auto work =
      std::make_shared<FileSimpleDownloaderWork>("patch", "patch_1.2.3_45_7.sig", &HotFixConfig::GetHotFixUrl);
  work->Run();
  ASSERT_TRUE(RunUntil([&] { return work->IsFinish; }));
  EXPECT_EQ(work->ErrorCode, ErrorCode::ERROR);
  EXPECT_EQ(work->ErrorMsg,
            "Request finished Successfully, but the server sent an error. Status Code: 500-Internal Server Error "
            "Message: down");
  // The single network has two places in the list, and both are tried before the error is
  // reported.
  EXPECT_EQ(server.Hits("/a/patch/patch_1.2.3_45_7.sig"), 2);
  EXPECT_EQ(ReadAll(target), "old signature");
}

TEST_F(SmallDownloadTest, AConnectionRefusedIsReportedWithTheClientsMessage) {
  // Relies on nothing listening on port 1 of the loopback address, so the connection is refused at
  // once and no status code exists to report.
  CDNConfig::Init("http://127.0.0.1:1/", "", {}, false);
  auto work = std::make_shared<FileSimpleDownloaderWork>("patch", "m", &HotFixConfig::GetHotFixUrl);
  work->Run();
  ASSERT_TRUE(RunUntil([&] { return work->IsFinish; }));
  EXPECT_EQ(work->ErrorCode, ErrorCode::ERROR);
  EXPECT_TRUE(work->ErrorMsg.starts_with("Request Finished with Error! ")) << work->ErrorMsg;
  // Requires some text after the fixed beginning without pinning its wording, which comes from the
  // HTTP client.
  EXPECT_GT(work->ErrorMsg.size(), std::string("Request Finished with Error! ").size());
}

TEST_F(SmallDownloadTest, TheInMemoryGetWalksTheListAndLogsEachFailure) {
  server.Serve("/a/split/m", 500, "down");
  server.Serve("/b/split/m", 200, "manifest body");
  CDNConfig::Init(server.Url("/a/"), server.Url("/b/"), {}, false);  // a, a, b
  auto work = std::make_shared<HttpMemoryGetWork>(&HotFixConfig::GetHotFixUrl, "split/m");
  work->Run();
  ASSERT_TRUE(RunUntil([&] { return work->IsFinish; }));
  EXPECT_EQ(work->ErrorCode, ErrorCode::SUCCESS);
  const auto* bytes = std::any_cast<std::vector<uint8_t>>(&work->Data);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "manifest body");
  // Two failures at a, then b answers: the count is of attempts given up, not of requests sent,
  // which were three.
  EXPECT_EQ(work->Retry(), 2);
  EXPECT_TRUE(m_log.Contains("请求失败,code:ERROR error:Request finished Successfully, but the server sent an error. "
                             "Status Code: 500-Internal Server Error Message: down retry:1"));
  // A success does not move the network to the front.
  EXPECT_EQ(CDNConfig::lastSuccessIndex, 0);
}

TEST_F(SmallDownloadTest, TheInMemoryGetReportsTheLastFailureAfterEveryPlace) {
  server.Serve("/a/x", 404, "gone");
  CDNConfig::Init(server.Url("/a/"), "", {}, false);
  auto work = std::make_shared<HttpMemoryGetWork>(&HotFixConfig::GetHotFixUrl, "x");
  int reports = 0;
  work->AddCallback(nullptr, [&](ErrorCode, const std::string&, const std::any&) { ++reports; });
  work->Run();
  ASSERT_TRUE(RunUntil([&] { return work->IsFinish; }));
  EXPECT_EQ(work->ErrorCode, ErrorCode::ERROR);
  // Two failed attempts must still give a single report, made after the last one.
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(server.Hits("/a/x"), 2);
}

TEST_F(SmallDownloadTest, FileCheckerHandsTheComputedMd5BackOnTheMainThread) {
  const fs::path file = Persistent() / "f.bin";
  WriteAll(file, "checked bytes");
  struct Result {
    // Starts at a code that no expectation below asks for, so a result that was never filled in
    // cannot pass.
    ErrorCode code = ErrorCode::EXCEPTION;
    std::string msg;
    std::any data;
    bool done = false;
  };
  Result good, bad, missing;
  const auto into = [](Result& r) {
    return [&r](ErrorCode code, const std::string& msg, const std::any& data) {
      // `done` is polled without a lock, which relies on the callback running on the test's own
      // thread. The results are captured by reference and must outlive the checks; the wait for
      // all three sees to that.
      r = {code, msg, data, true};
    };
  };
  FileChecker::Check(file.string(), Md5("checked bytes"), into(good), std::string("param"));
  FileChecker::Check(file.string(), "0123456789abcdef0123456789abcdef", into(bad));
  // The expected code is the MD5 of no bytes, so a missing file treated as an empty one would
  // wrongly pass.
  FileChecker::Check((Persistent() / "none").string(), Md5(""), into(missing));
  ASSERT_TRUE(RunUntil([&] { return good.done && bad.done && missing.done; }));
  EXPECT_EQ(good.code, ErrorCode::SUCCESS);
  EXPECT_EQ(good.msg, Md5("checked bytes"));
  EXPECT_EQ(std::any_cast<std::string>(good.data), "param");
  EXPECT_EQ(bad.code, ErrorCode::ERROR);
  // On a mismatch the message carries the MD5 that was computed, not the one expected; for a
  // missing file it is empty.
  EXPECT_EQ(bad.msg, Md5("checked bytes"));
  EXPECT_EQ(missing.code, ErrorCode::ERROR);
  EXPECT_EQ(missing.msg, "");
  // The records went back to the pool.
  EXPECT_GE(FileChecker::PoolCount(), 3u);
}

TEST_F(SmallDownloadTest, FileCheckerComparesCaseSensitively) {
  const fs::path file = Persistent() / "f.bin";
  WriteAll(file, "abc");
  std::string upper = Md5("abc");
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bool done = false;
  // Starts at the opposite of the expected code, so only the callback can make the last line hold.
  ErrorCode code = ErrorCode::SUCCESS;
  FileChecker::Check(file.string(), upper, [&](ErrorCode c, const std::string&, const std::any&) {
    code = c;
    done = true;
  });
  ASSERT_TRUE(RunUntil([&] { return done; }));
  EXPECT_EQ(code, ErrorCode::ERROR);
}

}  // namespace
