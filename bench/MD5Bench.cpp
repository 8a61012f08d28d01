// File MD5 against the system's md5sum on the same 128 MiB temporary file,
// both reading from the page cache. The counter "speed_vs_md5sum" is our
// speed divided by md5sum's (1.0 = as fast); the file is removed afterwards.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SmokeRun.h"
#include "core/MD5Helper.h"

// POSIX leaves this declaration to the program. It is handed on so that md5sum runs with our
// environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr size_t kFileBytes = size_t{128} << 20;

// Owns the file: written in full by the constructor, deleted by the destructor. The process id in
// the name keeps simultaneous runs apart.
class TempFile {
 public:
  TempFile() {
    m_path = fs::temp_directory_path() / ("cobalt-md5-bench-" + std::to_string(::getpid()) + ".bin");
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    std::vector<uint64_t> block((size_t{1} << 20) / sizeof(uint64_t));
    // The fixed seed gives the same content in every run. It must not be zero, because the shifts
    // and xors below would then yield only zeros. x carries on across blocks, so they differ.
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (size_t written = 0; written < kFileBytes; written += block.size() * sizeof(uint64_t)) {
      for (auto& v : block) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        v = x;
      }
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
    // A failed open or write leaves the stream in a failed state, so one check covers the whole
    // loop.
    m_ok = static_cast<bool>(out);
  }
  ~TempFile() {
    std::error_code ec;
    // The error_code form reports failure without throwing, as a destructor must not throw.
    fs::remove(m_path, ec);
  }
  // A copy would delete the file while the other object still uses it.
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const fs::path& Path() const { return m_path; }
  bool Ok() const { return m_ok; }

 private:
  fs::path m_path;
  bool m_ok = false;
};

// Runs "md5sum -- file" without a shell; the digest, or empty on failure.
std::string RunMd5sum(const fs::path& file) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const std::string path = file.string();
  char arg0[] = "md5sum";
  char arg1[] = "--";
  char* argv[] = {arg0, arg1, const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "md5sum", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::string output;
  char buffer[256];
  // Our write end had to be closed first, or read would never see the end of the output and would
  // wait forever.
  for (ssize_t n; spawned == 0 && (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  // Waiting comes after the pipe is drained, so the child cannot block on a full pipe. A missing
  // program may show as a spawn error or as a nonzero exit status; both give an empty result.
  if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  // md5sum prints the digest, then spaces and the file name.
  return output.substr(0, output.find(' '));
}

void BM_FileMd5VsMd5sum(benchmark::State& state) {
  TempFile file;
  if (!file.Ok()) {
    state.SkipWithError("cannot write the temporary file");
    return;
  }
  // Warm the page cache so that neither side pays for the disk.
  if (RunMd5sum(file.Path()).empty()) {
    state.SkipWithError("md5sum is not available");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double ours = 0.0, theirs = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    const std::string digest = Lumora::GameFramework::MD5Helper::GetFileMd5(file.Path().string());
    const double oursSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    // This time includes starting the process and waiting for its exit.
    const std::string expected = RunMd5sum(file.Path());
    theirs += std::chrono::duration<double>(Clock::now() - start).count();
    ours += oursSeconds;
    // Only our own time counts as the iteration's time.
    state.SetIterationTime(oursSeconds);
    if (digest.empty() || digest != expected) {
      state.SkipWithError("digests differ");
      return;
    }
  }
  const double bytes = static_cast<double>(kFileBytes) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["ours_MiBps"] = bytes / ours / (1 << 20);
  state.counters["md5sum_MiBps"] = bytes / theirs / (1 << 20);
  // Both sides read the same bytes, so the speed ratio is the inverse time ratio: 1.2 s against
  // our 0.6 s gives 2.0.
  state.counters["speed_vs_md5sum"] = theirs / ours;
}
BENCHMARK(BM_FileMd5VsMd5sum)->Iterations(bench_support::Iterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
