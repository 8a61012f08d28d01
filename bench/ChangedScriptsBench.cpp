// The changed-script listing (LuaHelper::FindAllFiles, one worker per
// processor) over a tree of 20,000 ".lua" files, against a single-threaded
// walk of the same tree with std::filesystem doing the same time test and
// name cut, side by side in one run. "speed_vs_serial" is the serial walk's
// time over ours (above 1: ours is faster). Half the files count as changed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "SmokeRun.h"
#include "facade/LuaHelper.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 20000;
constexpr int64_t kServerTime = 1'700'000'000;

void MakeTree(const fs::path& root) {
  for (int i = 0; i < kFiles; ++i) {
    const fs::path file = root / ("m" + std::to_string(i % 40)) / ("s" + std::to_string(i % 7)) /
                          ("f" + std::to_string(i) + ".lua");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "return {}";
    const auto written = std::chrono::sys_seconds(std::chrono::seconds(kServerTime + (i % 2 == 0 ? 60 : -60)));
    fs::last_write_time(file, std::chrono::file_clock::from_sys(written));
  }
}

// The same listing on one thread.
std::string SerialWalk(const std::string& root, double serverTime) {
  std::string joined;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".lua" || !entry.is_regular_file()) continue;
    const auto seconds = std::chrono::floor<std::chrono::seconds>(
                             std::chrono::file_clock::to_sys(entry.last_write_time()).time_since_epoch())
                             .count();
    if (!(serverTime < static_cast<double>(seconds))) continue;
    const std::string path = entry.path().string();
    std::string name = path.substr(root.size() + 1, path.size() - root.size() - 1 - 4);
    std::replace(name.begin(), name.end(), '/', '.');
    if (!joined.empty()) joined += ',';
    joined += name;
  }
  return joined;
}

size_t Count(const std::string& joined) { return joined.empty() ? 0 : std::count(joined.begin(), joined.end(), ',') + 1; }

void BM_FindAllFilesVsSerialWalk(benchmark::State& state) {
  bench_support::TempFolder folder("changed-scripts");
  const std::string root = (folder.Path() / "lua").string();
  MakeTree(root);
  double ours = 0.0, serial = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    const std::string found =
        Lumora::GameFramework::LuaHelper::FindAllFiles(root, static_cast<double>(kServerTime), static_cast<int>(root.size()));
    const double oursSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    const std::string expected = SerialWalk(root, static_cast<double>(kServerTime));
    serial += std::chrono::duration<double>(Clock::now() - start).count();
    ours += oursSeconds;
    state.SetIterationTime(oursSeconds);
    if (Count(found) != kFiles / 2 || Count(expected) != kFiles / 2) {
      state.SkipWithError("the listings differ from the half of the tree written after the server time");
      return;
    }
  }
  state.counters["files"] = kFiles;
  state.counters["speed_vs_serial"] = serial / ours;
}
BENCHMARK(BM_FindAllFilesVsSerialWalk)->Iterations(bench_support::Iterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
