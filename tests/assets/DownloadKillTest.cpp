// A download process killed mid-file leaves no file under the real name and a
// ".temp" that holds a prefix of the file; the next run resumes from it by
// range and installs exactly the server's bytes.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "assets/DownloadTestSupport.h"
#include "common/TempDir.h"
#include "common/TestHttpServer.h"

extern char** environ;

namespace {

using download_testing::Body;
using download_testing::Md5;
using download_testing::ReadAll;
namespace fs = std::filesystem;

class DownloadChild {
 public:
  explicit DownloadChild(const std::vector<std::string>& args) {
    std::vector<std::string> all = {COBALT_DOWNLOAD_CHILD};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, COBALT_DOWNLOAD_CHILD, nullptr, nullptr, argv.data(), environ) != 0) m_pid = -1;
  }
  ~DownloadChild() {
    if (m_pid > 0) Kill();
  }
  bool Started() const { return m_pid > 0; }
  void Kill() {
    ::kill(m_pid, SIGKILL);
    Wait();
  }
  // The exit status, or -1 when it did not end normally.
  int Wait() {
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t m_pid = -1;
};

uintmax_t SizeOf(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST(DownloadKill, AKilledDownloadResumesAndInstallsExactlyTheRightBytes) {
  testing_support::TempDir dir;
  testing_support::TestHttpServer server;
  const std::string body = Body(8 << 20);
  const std::string md5 = Md5(body);
  const std::string relative = "ui/big_" + md5 + ".bundle";
  const std::string route = "/cdn/patch/" + relative;
  server.ServeThrottled(route, body, 64 << 10, 10);
  const fs::path persistent = dir / "persistent";
  const fs::path saved = persistent / relative;
  const fs::path temp = persistent / (relative + ".temp");
  const std::vector<std::string> args = {persistent.string(), server.Url("/cdn/"), "patch", relative, md5};

  // Killed twice at different points, each time mid-file.
  std::vector<uintmax_t> killedAt;
  for (uintmax_t threshold : {uintmax_t{1} << 20, uintmax_t{4} << 20}) {
    DownloadChild child(args);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(WaitFor([&] { return SizeOf(temp) >= threshold; }, 20)) << "the download did not get going";
    child.Kill();
    const uintmax_t size = SizeOf(temp);
    ASSERT_LT(size, body.size());
    EXPECT_FALSE(fs::exists(saved)) << "nothing under the real name before the check";
    EXPECT_EQ(ReadAll(temp), body.substr(0, size)) << "the temporary file holds a prefix of the file";
    killedAt.push_back(size);
  }

  DownloadChild last(args);
  ASSERT_TRUE(last.Started());
  EXPECT_EQ(last.Wait(), 0);
  EXPECT_EQ(ReadAll(saved), body);
  EXPECT_FALSE(fs::exists(temp));

  std::vector<std::string> ranges;
  for (const auto& r : server.Requests()) {
    if (r.path == route) ranges.push_back(r.Header("Range"));
  }
  ASSERT_EQ(ranges.size(), 3u);
  EXPECT_EQ(ranges[0], "bytes=0-");
  EXPECT_EQ(ranges[1], "bytes=" + std::to_string(killedAt[0]) + "-");
  EXPECT_EQ(ranges[2], "bytes=" + std::to_string(killedAt[1]) + "-");
}

// A server that ignores the range answers the resume with the whole file:
// the download writes it again from the first byte, so a kill in the middle
// of that still leaves a prefix of the file, and the next run installs it.
TEST(DownloadKill, ARangeIgnoringServerRestartsTheFileAndAKillStillLeavesAPrefix) {
  testing_support::TempDir dir;
  testing_support::TestHttpServer server;
  const std::string body = Body(8 << 20, 13);
  const std::string md5 = Md5(body);
  const std::string relative = "ui/big_" + md5 + ".bundle";
  const std::string route = "/cdn/patch/" + relative;
  server.ServeThrottled(route, body, 64 << 10, 10);
  const fs::path persistent = dir / "persistent";
  const fs::path saved = persistent / relative;
  const fs::path temp = persistent / (relative + ".temp");
  const std::vector<std::string> args = {persistent.string(), server.Url("/cdn/"), "patch", relative, md5};

  constexpr uintmax_t kFirst = uintmax_t{3} << 20;
  {
    DownloadChild child(args);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(WaitFor([&] { return SizeOf(temp) >= kFirst; }, 20)) << "the download did not get going";
    child.Kill();
  }
  const uintmax_t kept = SizeOf(temp);
  ASSERT_LT(kept, body.size());

  server.ServeIgnoringRange(route, body, 64 << 10, 10);
  {
    DownloadChild child(args);
    ASSERT_TRUE(child.Started());
    // Started again: the file is shorter than what the first run kept.
    ASSERT_TRUE(WaitFor([&] { return server.Hits(route) == 2 && SizeOf(temp) >= (1 << 20) && SizeOf(temp) < kept; },
                        20))
        << "the temporary file was not started again";
    child.Kill();
    const uintmax_t size = SizeOf(temp);
    EXPECT_FALSE(fs::exists(saved)) << "nothing under the real name before the check";
    EXPECT_TRUE(ReadAll(temp) == body.substr(0, size)) << "the temporary file holds a prefix of the file";
  }

  DownloadChild last(args);
  ASSERT_TRUE(last.Started());
  EXPECT_EQ(last.Wait(), 0);
  EXPECT_TRUE(ReadAll(saved) == body) << "the stored bytes differ";
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_EQ(server.Hits(route), 3) << "each run one request, none after a failed check";
}

}  // namespace
