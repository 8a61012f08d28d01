// The cobalt-devserver program as ./cobalt run uses it: the address line on
// start, serving, and a clean exit on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <thread>

#include "common/TempDir.h"

namespace {

TEST(DevServerProcess, PrintsItsAddressServesAndStopsOnSigterm) {
  testing_support::TempDir dir;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execl(COBALT_DEVSERVER, COBALT_DEVSERVER, "--root", dir.String().c_str(), "--quiet", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  FILE* out = fdopen(pipeFds[0], "r");
  ASSERT_NE(out, nullptr);
  char line[512] = {};
  ASSERT_NE(fgets(line, sizeof line, out), nullptr);
  std::cmatch match;
  ASSERT_TRUE(std::regex_search(line, match, std::regex(R"(^cobalt-devserver: serving .* at (http://127\.0\.0\.1:(\d+))\n$)")))
      << line;
  const std::string base = match[1];
  httplib::Client client("127.0.0.1", std::stoi(match[2]));
  auto r = client.Get("/TEST/WebUrl/Web1.txt");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, base);

  const auto start = std::chrono::steady_clock::now();
  kill(pid, SIGTERM);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "no exit within 10 s of SIGTERM";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  fclose(out);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(DevServerProcess, AMistakeInTheOptionsExitsWithUsage) {
  const std::string command = COBALT_DEVSERVER " --fault nonsense 2>&1";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, out)) text += buffer;
  const int status = pclose(out);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(text.find("usage: cobalt-devserver"), std::string::npos) << text;
}

}  // namespace
