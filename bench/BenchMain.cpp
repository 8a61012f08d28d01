// The benchmarks' main: the client's layers register once before any
// benchmark runs, as the client does before its first scene.
// - After each benchmark the process settles, so that the next one finds it
//   as the first did: the process's workers (the shared pool, HTTP,
//   WebSocket, jobs, the RPC engine, the headless SDK) are joined as the
//   client does at exit, each starting again with its next use; and when the
//   benchmark left data on its way to the disk, the disk is synced, so that
//   no later benchmark shares it with that writeback. A thread still running
//   after that is the benchmark's own leak, and counts as its error.
// - A benchmark that reports an error makes the run end with status 1.
// - A smoke run (COBALT_BENCH_SMOKE) takes one iteration of each unless told
//   otherwise.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fmt/core.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "SmokeRun.h"
#include "app/ClientApp.h"
#include "app/ClientLayers.h"
#include "engine/Engine.h"

namespace {

size_t ThreadCount() {
  std::error_code ec;
  size_t count = 0;
  for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) ++count;
  return count;
}

// Bytes this process has dirtied for the disk and not cancelled (by deleting
// or truncating the file before they were written).
int64_t BytesBoundForDisk() {
  std::ifstream in("/proc/self/io");
  int64_t written = 0, cancelled = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("write_bytes: ", 0) == 0) written = std::stoll(line.substr(13));
    if (line.rfind("cancelled_write_bytes: ", 0) == 0) cancelled = std::stoll(line.substr(23));
  }
  return written - cancelled;
}

// Below this a benchmark's writeback is left to the kernel: a sync costs
// about a second on a busy machine.
constexpr int64_t kSyncAbove = int64_t{64} << 20;

// The usual display; a list of the runs that reported an error; and the
// settling after each benchmark.
class SettlingReporter : public benchmark::BenchmarkReporter {
 public:
  SettlingReporter()
      : m_display(benchmark::CreateDefaultDisplayReporter()), m_threads(ThreadCount()), m_bound(BytesBoundForDisk()) {}
  bool ReportContext(const Context& context) override { return m_display->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& reports) override {
    cobalt_app::ShutdownClient(nullptr);
    if (const int64_t bound = BytesBoundForDisk(); bound - m_bound > kSyncAbove) ::sync();
    m_bound = BytesBoundForDisk();
    const size_t threads = ThreadCount();
    for (const Run& run : reports) {
      if (run.error_occurred) {
        failed.push_back(run.benchmark_name() + ": " + run.error_message);
      } else if (threads > m_threads) {
        failed.push_back(fmt::format("{}: left {} threads running", run.benchmark_name(), threads - m_threads));
      }
    }
    m_display->ReportRuns(reports);
  }
  void Finalize() override { m_display->Finalize(); }

  std::vector<std::string> failed;

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> m_display;
  size_t m_threads;
  int64_t m_bound;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string minTime = "--benchmark_min_time=0";
  if (bench_support::SmokeRun()) {
    bool given = false;
    for (int i = 1; i < argc; ++i) given = given || std::string_view(argv[i]).starts_with("--benchmark_min_time");
    if (!given) args.insert(args.begin() + 1, minTime.data());
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  Lumora::GameFramework::RegisterClientLayers();
  SettlingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const std::string& failure : reporter.failed) fmt::print(stderr, "cobalt-bench: error in {}\n", failure);
  return reporter.failed.empty() ? 0 : 1;
}
