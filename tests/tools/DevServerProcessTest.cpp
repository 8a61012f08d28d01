// The cobalt-devserver program as ./cobalt run uses it: the address line on
// start, serving, a clean exit on SIGTERM, and the script's wait for the
// address line (tools/wait-for-line).
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <regex>
#include <string>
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

// ./cobalt run starts the server in the background with its output in a log
// and waits for the address line. The log only exists once the program runs
// (its own redirection makes it), the line may be half written, the program
// may end or hang without it: the wait goes on, reads whole lines only, and
// gives up in time.
TEST(DevServerProcess, TheRunScriptWaitsForTheAddressLineWithinBounds) {
  testing_support::TempDir dir;
  const std::string log = (dir / "devserver.log").string();
  struct Case {
    const char* name;
    std::string writer;  // sh commands in the background; they make the log themselves
    int seconds;
    std::string printed;  // a regular expression
    int status;
    double atLeast, atMost;  // seconds
  } cases[] = {
      {"the log is made late", "sleep 0.3; exec " COBALT_DEVSERVER " --root '" + dir.String() + "' --quiet >'" + log +
                                   "' 2>&1",
       10, R"(http://127\.0\.0\.1:\d+\n)", 0, 0.3, 5},
      {"the line comes in two writes",
       "sleep 0.2; exec >'" + log + "'; printf 'cobalt-devserver: serving /x at http://127.0.0.1:12'; sleep 0.3; "
       "printf '34\\n'; exec sleep 30",
       10, R"(http://127\.0\.0\.1:1234\n)", 0, 0.5, 5},
      {"it ends without the line", "sleep 0.2; echo 'cobalt-devserver: cannot listen' >'" + log + "'; exit 1", 10, "",
       1, 0.2, 3},
      {"it ends before making the log", "sleep 0.2; exit 1", 10, "", 1, 0.2, 3},
      {"it hangs without the line", "echo starting >'" + log + "'; exec sleep 30", 1, "", 1, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(log);
    const std::string command = "( " + c.writer + " ) >/dev/null 2>&1 & pid=$!; " COBALT_SOURCE_DIR "/tools/wait-for-line $pid '" + log +
                                "' '^cobalt-devserver: serving .* at (http:[^ ]*)$' " + std::to_string(c.seconds) +
                                "; s=$?; kill $pid 2>/dev/null; wait $pid 2>/dev/null; exit $s";
    const auto start = std::chrono::steady_clock::now();
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, out)) text += buffer;
    const int status = pclose(out);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_TRUE(std::regex_match(text, std::regex(c.printed))) << text;
    EXPECT_GE(took, c.atLeast);
    EXPECT_LE(took, c.atMost);
  }
}

}  // namespace
