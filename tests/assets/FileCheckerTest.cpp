// The file check on the worker bridge: a check whose hashing throws still
// completes, on the main thread, and records taken again at once from the
// pool are left alone by the workers that finished with them.
#include "assets/FileChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "assets/DownloadTestSupport.h"

namespace {

using namespace download_testing;
namespace fs = std::filesystem;

// The process reset puts the hash back.
class FileCheckerTest : public DownloadTest {};

TEST_F(FileCheckerTest, AThrowingCheckCompletesWithExceptionOnTheMainThread) {
  FileChecker::hashFile = [](std::string_view) -> std::string { throw std::runtime_error("read failed"); };
  const auto mainThread = std::this_thread::get_id();
  const size_t pooled = FileChecker::PoolCount();
  bool done = false;
  ErrorCode code = ErrorCode::SUCCESS;
  std::string msg;
  std::any data;
  FileChecker::Check((Persistent() / "f.bin").string(), Md5("x"),
                     [&](ErrorCode c, const std::string& m, const std::any& d) {
                       EXPECT_EQ(std::this_thread::get_id(), mainThread);
                       done = true;
                       code = c;
                       msg = m;
                       data = d;
                     },
                     std::string("param"));
  ASSERT_TRUE(RunUntil([&] { return done; }, 3.0)) << "the check never completed";
  EXPECT_EQ(code, ErrorCode::EXCEPTION);
  EXPECT_NE(msg.find("read failed"), std::string::npos) << msg;
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(std::any_cast<std::string>(data), "param");
  EXPECT_TRUE(m_log.Contains("read failed"));
  EXPECT_EQ(FileChecker::PoolCount(), std::max<size_t>(pooled, 1)) << "the record went back to the pool";
}

TEST_F(FileCheckerTest, BackToBackChecksReuseTheirRecords) {
  const fs::path file = Persistent() / "f.bin";
  WriteAll(file, "checked bytes");
  const std::string good = Md5("checked bytes");
  const size_t pooled = FileChecker::PoolCount();
  constexpr int kChecks = 50;
  int done = 0;
  int right = 0;
  // Each completion starts the next check, so records come back from the
  // pool while the worker that used them last may still be finishing.
  std::function<void()> next = [&] {
    const bool expectPass = done % 2 == 1;
    FileChecker::Check(file.string(), expectPass ? good : "bad",
                       [&, expectPass](ErrorCode code, const std::string& msg, const std::any&) {
                         if ((code == ErrorCode::SUCCESS) == expectPass && msg == good) ++right;
                         if (++done < kChecks) next();
                       });
  };
  next();
  ASSERT_TRUE(RunUntil([&] { return done == kChecks; }));
  EXPECT_EQ(right, kChecks);
  EXPECT_LE(FileChecker::PoolCount(), pooled + 2);
}

}  // namespace
