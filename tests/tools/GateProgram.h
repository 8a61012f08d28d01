// The cobalt-chatgate program as a test starts it: its first line of output, its process id,
// its port, whether it still runs, and its end on SIGTERM. Header-only; needs COBALT_CHATGATE.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct Program {
  pid_t pid = -1;
  FILE* out = nullptr;
  std::string firstLine;

  // The port of the "listening at" line, 0 when there is none.
  int Port() const {
    std::smatch match;
    if (!std::regex_search(firstLine, match, std::regex(R"(listening at 127\.0\.0\.1:(\d+))"))) return 0;
    return std::stoi(match[1]);
  }
  // False once it has ended (the status is then kept for Terminate).
  bool Running() {
    if (ended) return false;
    ended = waitpid(pid, &status, WNOHANG) == pid;
    return !ended;
  }
  bool ended = false;
  int status = 0;
};

// Runs the program with the arguments; its standard error goes to errorFile when one is given.
inline Program Launch(const std::vector<std::string>& args, const std::string& errorFile = {}) {
  int pipeFds[2];
  Program program;
  if (pipe(pipeFds) != 0) return program;
  program.pid = fork();
  if (program.pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (!errorFile.empty()) {
      const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) dup2(fd, STDERR_FILENO);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(COBALT_CHATGATE));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(COBALT_CHATGATE, argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  program.out = fdopen(pipeFds[0], "r");
  char line[512] = {};
  if (program.out && fgets(line, sizeof line, program.out)) program.firstLine = line;
  return program;
}

// SIGTERM, then its exit status (-1 when it did not exit by itself, killed after 10 s or by a
// signal).
inline int Terminate(Program& program) {
  int status = program.status;
  if (!program.ended) {
    kill(program.pid, SIGTERM);
    const auto start = std::chrono::steady_clock::now();
    while (waitpid(program.pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
        kill(program.pid, SIGKILL);
        waitpid(program.pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  if (program.out) fclose(program.out);
  program.out = nullptr;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
