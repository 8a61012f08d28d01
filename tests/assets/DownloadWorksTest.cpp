// The download works against a loopback server that the tests script:
// resume, 416, error answers, MD5 failures, dropped, stalled and
// range-ignoring answers, stop and restart, the walk over the content
// networks, the simple download, the in-memory GET and the file check.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/DownloadTestSupport.h"
#include "assets/FileChecker.h"
#include "assets/FileSimpleDownloaderWork.h"
#include "assets/FileStreamingDownloaderWork.h"
#include "assets/HttpMemoryGetWork.h"

namespace {

using namespace download_testing;
namespace fs = std::filesystem;

class StreamingDownloadTest : public DownloadTest {
 protected:
  static constexpr size_t kSize = 5000;

  void SetUp() override {
    DownloadTest::SetUp();
    body = Body(kSize);
    md5 = Md5(body);
    relative = "ui/main_" + md5 + ".bundle";
  }

  // The server path of the file on the network whose base path is `net`.
  std::string At(const std::string& net) const { return "/" + net + "/patch/" + relative; }
  std::string Base(const std::string& net) const { return server.Url("/" + net + "/"); }
  fs::path Saved() const { return Persistent() / relative; }
  fs::path Temp() const { return Persistent() / (relative + ".temp"); }

  std::shared_ptr<FileStreamingDownloaderWork> Make(const std::string& code) {
    auto work = std::make_shared<FileStreamingDownloaderWork>("patch", relative, code, &HotFixConfig::GetHotFixUrl);
    work->AddCallback([this](float p) { progress.push_back(p); },
                      [this](ErrorCode result, const std::string& msg, const std::any& data) {
                        ++completions;
                        lastCode = result;
                        lastMsg = msg;
                        const auto* self = std::any_cast<DownloadWorkBase*>(&data);
                        dataWasWork = self && *self != nullptr;
                      });
    return work;
  }
  // Runs the work as the scheduler does (its Update every frame) until it reports.
  void RunToEnd(FileStreamingDownloaderWork& work, double seconds = 10.0) {
    work.Run();
    ASSERT_TRUE(RunUntil([&] { return work.IsFinish; }, seconds, [&] { work.Update(); })) << "the download did not end";
  }

  std::string body, md5, relative;
  std::vector<float> progress;
  int completions = 0;
  ErrorCode lastCode = ErrorCode::SUCCESS;
  std::string lastMsg;
  bool dataWasWork = false;
};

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
  EXPECT_EQ(lastMsg,
            "Request finished Successfully, but the server sent an error. Status Code: 404-Not Found Message: ");
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(server.Hits(At("a")), 2);
  EXPECT_EQ(work->RetryCount(), 2);
  EXPECT_FALSE(fs::exists(Saved()));
  EXPECT_EQ(fs::file_size(Temp()), 0u);
}

TEST_F(StreamingDownloadTest, AnMd5MismatchDeletesTheTemporaryFileAndTheNextNetworkStartsFromZero) {
  auto retry = std::make_unique<CDNRetryData>();
  retry->Config = {{"/a/", 1}};
  CDNRetryData::SetInstance(std::move(retry));
  server.ServeRanges(At("a"), Body(kSize, 99));  // damaged copy
  server.ServeRanges(At("b"), body);
  CDNConfig::Init(Base("a"), Base("b"), {}, false);
  ASSERT_EQ(CDNConfig::CDNUrls, (std::vector<std::string>{Base("a"), Base("b")}));
  auto work = Make(md5);
  RunToEnd(*work);
  EXPECT_EQ(lastCode, ErrorCode::SUCCESS);
  EXPECT_EQ(Ranges(server, At("b")), std::vector<std::string>{"bytes=0-"});
  EXPECT_EQ(ReadAll(Saved()), body);
  EXPECT_TRUE(m_log.Contains("文件校验失败: " + relative + " code:" + md5 + " - " + Md5(Body(kSize, 99))));
}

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
  DownloadWorkBase::TimeOut = 5.0f;
  server.ServeStall(At("a"), body, 2000);
  server.ServeThrottled(At("b"), body, 500, 20);
  auto retry = std::make_unique<CDNRetryData>();
  retry->Config = {{"/a/", 1}};
  CDNRetryData::SetInstance(std::move(retry));
  CDNConfig::Init(Base("a"), Base("b"), {}, false);
  auto work = Make(md5);
  work->Run();
  ASSERT_TRUE(RunUntil([&] { return fs::exists(Temp()) && fs::file_size(Temp()) == 2000; }, 10, [&] {
    work->Update();
  }));
  Step(30, 1.0f / 60.0f);
  work->Update();
  EXPECT_FALSE(work->IsFinish) << "timed out too early";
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

TEST_F(StreamingDownloadTest, AServerThatIgnoresTheRangeFailsTheCheckAndTheNextAttemptStartsEmpty) {
  server.ServeIgnoringRange(At("a"), body);
  CDNConfig::Init(Base("a"), "", {}, false);  // H, H
  WriteAll(Temp(), body.substr(0, 1000));
  auto work = Make(md5);
  RunToEnd(*work);
  EXPECT_EQ(lastCode, ErrorCode::SUCCESS);
  EXPECT_EQ(Ranges(server, At("a")), (std::vector<std::string>{"bytes=1000-", "bytes=0-"}));
  EXPECT_TRUE(m_log.Contains("文件校验失败: " + relative));
  EXPECT_EQ(ReadAll(Saved()), body);
}

TEST_F(StreamingDownloadTest, StopReportsAbortedAndKeepsTheTemporaryFile) {
  server.ServeThrottled(At("a"), body, 500, 50);
  CDNConfig::Init(Base("a"), "", {}, false);
  auto work = Make(md5);
  work->Run();
  ASSERT_TRUE(RunUntil([&] { return fs::exists(Temp()) && fs::file_size(Temp()) >= 500; }));
  work->Stop();
  ASSERT_TRUE(RunUntil([&] { return work->IsFinish; }));
  EXPECT_EQ(lastCode, ErrorCode::ABORTED);
  EXPECT_EQ(lastMsg, "Request Aborted!");
  EXPECT_EQ(server.Hits(At("a")), 1) << "a stop is not retried";
  EXPECT_GE(fs::file_size(Temp()), 500u);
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
  EXPECT_EQ(work->RetryCount(), 0);
  const auto ranges = Ranges(server, At("a"));
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0], "bytes=0-");
  EXPECT_NE(ranges[1], "bytes=0-");
  EXPECT_EQ(ReadAll(Saved()), body);
}

TEST_F(StreamingDownloadTest, WithTheCheckOffTheFileIsMovedUnchecked) {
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
  EXPECT_EQ(Ranges(server, At("a")), std::vector<std::string>{""});
  EXPECT_EQ(ReadAll(Saved()), body);
}

TEST_F(StreamingDownloadTest, AnUnwritableTemporaryFileIsAnIoFailure) {
  CDNConfig::Init(Base("a"), "", {}, false);
  fs::create_directories(Temp());  // a folder where the file should be
  auto work = Make(md5);
  work->Run();
  EXPECT_TRUE(work->IsFinish);
  EXPECT_EQ(lastCode, ErrorCode::IO_EXCEPTION);
  EXPECT_NE(lastMsg.find(".temp"), std::string::npos);
  EXPECT_EQ(server.Requests().size(), 0u);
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
  EXPECT_EQ(CDNConfig::CDNUrls, (std::vector<std::string>{Base("o"), Base("h"), Base("o")}));
  EXPECT_EQ(CDNConfig::lastSuccessIndex, 2);
  // The next download starts at the network that worked.
  fs::remove(Saved());
  auto next = Make(md5);
  RunToEnd(*next);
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
  EXPECT_EQ(work->Url(), server.Url("/a/split/" + relative));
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
  testing_support::ResetClientProcess();
}

// ---------------------------------------------------------------------------
// Simple download, in-memory GET, file check

class SmallDownloadTest : public DownloadTest {};

TEST_F(SmallDownloadTest, ASimpleDownloadReplacesALongerFileWithExactlyTheNewBody) {
  server.Serve("/a/patch/patch_1.2.3_45_7", 200, "{\"new\":1}");
  CDNConfig::Init(server.Url("/a/"), "", {}, false);
  const fs::path target = Persistent() / "patch_1.2.3_45_7";
  WriteAll(target, std::string(4096, 'o'));
  std::vector<float> progress;
  auto work = std::make_shared<FileSimpleDownloaderWork>("patch", "patch_1.2.3_45_7", &HotFixConfig::GetHotFixUrl);
  work->AddCallback([&](float p) { progress.push_back(p); }, nullptr);
  work->Run();
  ASSERT_TRUE(RunUntil([&] { return work->IsFinish; }));
  EXPECT_EQ(work->ErrorCode, ErrorCode::SUCCESS);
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
  EXPECT_EQ(server.Hits("/a/patch/patch_1.2.3_45_7.sig"), 2);
  EXPECT_EQ(ReadAll(target), "old signature");
}

TEST_F(SmallDownloadTest, AConnectionRefusedIsReportedWithTheClientsMessage) {
  CDNConfig::Init("http://127.0.0.1:1/", "", {}, false);
  auto work = std::make_shared<FileSimpleDownloaderWork>("patch", "m", &HotFixConfig::GetHotFixUrl);
  work->Run();
  ASSERT_TRUE(RunUntil([&] { return work->IsFinish; }));
  EXPECT_EQ(work->ErrorCode, ErrorCode::ERROR);
  EXPECT_TRUE(work->ErrorMsg.starts_with("Request Finished with Error! ")) << work->ErrorMsg;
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
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(server.Hits("/a/x"), 2);
}

TEST_F(SmallDownloadTest, FileCheckerHandsTheComputedMd5BackOnTheMainThread) {
  const fs::path file = Persistent() / "f.bin";
  WriteAll(file, "checked bytes");
  struct Result {
    ErrorCode code = ErrorCode::EXCEPTION;
    std::string msg;
    std::any data;
    bool done = false;
  };
  Result good, bad, missing;
  const auto into = [](Result& r) {
    return [&r](ErrorCode code, const std::string& msg, const std::any& data) {
      r = {code, msg, data, true};
    };
  };
  FileChecker::Check(file.string(), Md5("checked bytes"), into(good), std::string("param"));
  FileChecker::Check(file.string(), "0123456789abcdef0123456789abcdef", into(bad));
  FileChecker::Check((Persistent() / "none").string(), Md5(""), into(missing));
  ASSERT_TRUE(RunUntil([&] { return good.done && bad.done && missing.done; }));
  EXPECT_EQ(good.code, ErrorCode::SUCCESS);
  EXPECT_EQ(good.msg, Md5("checked bytes"));
  EXPECT_EQ(std::any_cast<std::string>(good.data), "param");
  EXPECT_EQ(bad.code, ErrorCode::ERROR);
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
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bool done = false;
  ErrorCode code = ErrorCode::SUCCESS;
  FileChecker::Check(file.string(), upper, [&](ErrorCode c, const std::string&, const std::any&) {
    code = c;
    done = true;
  });
  ASSERT_TRUE(RunUntil([&] { return done; }));
  EXPECT_EQ(code, ErrorCode::ERROR);
}

}  // namespace
