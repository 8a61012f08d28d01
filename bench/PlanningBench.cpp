// Download planning and asset verification, with frames unthrottled:
// - the missing bytes of a 50,000-entry split table (100 sub-paths) over a
//   folder holding half of the files, by the planner (GetDownloadSize of
//   flag 255, the folders listed once per plan);
// - verifying 10,000 files (1 GiB in all) with the parallel checker against
//   one md5sum over the same files in the same run; "ratio_vs_md5sum" is
//   md5sum's time over the checker's (goal: at least half the worker count).
// Temporary files are removed afterwards.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "SmokeRun.h"
#include "assets/AssetDownloadMgr.h"
#include "assets/AssetHelper.h"
#include "assets/AssetsChecker.h"
#include "assets/CDNConfig.h"
#include "assets/DownloadScheduler.h"
#include "assets/config/HotFixConfig.h"
#include "bench/BenchSupport.h"
#include "core/ConfigData.h"
#include "core/Loom.h"
#include "core/MD5Helper.h"
#include "engine/Engine.h"
#include "engine/Log.h"

extern char** environ;

namespace {

using namespace Lumora::GameFramework;
using bench_support::BenchEngine;
using bench_support::Run;
using bench_support::TempFolder;
namespace fs = std::filesystem;

// A "config" with split assets on.
constexpr const char* kSplitConfig =
    R"({"Version": "1.0", "VersionCode": "1", "DownloadThread": 5, "EnableAssetSplit": true, "Release": 2})";
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::string Code(std::mt19937& rng) {
  std::string code(32, '0');
  for (char& c : code) c = "0123456789abcdef"[rng() & 15];
  return code;
}

void BM_PlanMissingBytes50000EntriesHalfPresent(benchmark::State& state) {
  TempFolder dir("planning");
  BenchEngine engine(dir.Path(), kSplitConfig);
  const fs::path persistent = dir.Path() / "persistent";
  AssetDataTable assets, patches;
  std::mt19937 rng(11);
  int64_t expectedMissing = 0;
  for (int s = 0; s < 100; ++s) {
    const std::string sub = "art/group" + std::to_string(s);
    fs::create_directories(persistent / sub);
    for (int f = 0; f < 500; ++f) {
      auto record = std::make_shared<AssetDataInfo>();
      record->subPath = sub;
      record->filename = "file_" + std::to_string(s * 500 + f);
      record->ext = ".bundle";
      record->code = Code(rng);
      record->size = static_cast<uint32_t>(rng() % 1000000);
      record->flags = std::vector<uint8_t>{static_cast<uint8_t>(s % 7 + 1)};
      record->status = AssetStatus::REMOTE;
      if (f % 2 == 0) {
        std::ofstream(persistent / sub / record->GetFileName());
      } else {
        expectedMissing += record->size;
      }
      assets[record->filename] = record;
    }
  }
  AssetHelper::GetBaseTable = [&assets] { return &assets; };
  AssetDownloadMgr planner(assets, patches);
  uint32_t bytes = 0;
  for (auto _ : state) {
    bytes = planner.GetDownloadSize(255);
    benchmark::DoNotOptimize(bytes);
  }
  AssetHelper::GetBaseTable = nullptr;
  if (bytes != static_cast<uint32_t>(expectedMissing)) state.SkipWithError("wrong missing byte count");
  state.counters["entries"] = 50000;
  state.counters["missing_MiB"] = static_cast<double>(expectedMissing) / (1 << 20);
}
BENCHMARK(BM_PlanMissingBytes50000EntriesHalfPresent)->Unit(benchmark::kMillisecond);

// HTTP/1.1 over loopback for a few fixed bodies; one request per connection.
class ManifestServer {
 public:
  explicit ManifestServer(std::map<std::string, std::string> bodies) : m_bodies(std::move(bodies)) {
    m_listen = bench_support::ListenLoopback(16, &m_port);
    m_thread = std::thread([this] { Accept(); });
  }
  ~ManifestServer() {
    m_stopping = true;
    ::shutdown(m_listen, SHUT_RDWR);
    ::close(m_listen);
    m_thread.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

 private:
  void Accept() {
    for (;;) {
      const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0 || m_stopping) {
        if (fd >= 0) ::close(fd);
        return;
      }
      std::string head;
      char chunk[4096];
      while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        head.append(chunk, static_cast<size_t>(n));
      }
      const size_t space = head.find(' ');
      const std::string path = space == std::string::npos ? "" : head.substr(space + 1, head.find(' ', space + 1) - space - 1);
      const auto it = m_bodies.find(path);
      const std::string answer =
          it == m_bodies.end()
              ? std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
              : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(it->second.size()) +
                    "\r\nConnection: close\r\n\r\n" + it->second;
      for (size_t done = 0; done < answer.size();) {
        const ssize_t n = ::send(fd, answer.data() + done, answer.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      ::close(fd);
    }
  }

  std::map<std::string, std::string> m_bodies;
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stopping{false};
  std::thread m_thread;
};

// Runs a program without a shell; true when it exits with 0.
void BM_CheckTenThousandFiles1GiBVsMd5sum(benchmark::State& state) {
  // A smoke run checks 1,000 files of the same size.
  const int kFiles = bench_support::Size(10000, 1000);
  constexpr size_t kBytes = (size_t{1} << 30) / 10000;
  TempFolder dir("checker");
  BenchEngine engine(dir.Path(), kSplitConfig);
  const fs::path persistent = dir.Path() / "persistent";
  nlohmann::ordered_json listed = nlohmann::ordered_json::object();
  std::string fileList;
  std::vector<uint64_t> block(kBytes / 8 + 1);
  uint64_t x = 88172645463325252ull;
  for (int i = 0; i < kFiles; ++i) {
    for (auto& v : block) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      v = x;
    }
    const std::string bytes(reinterpret_cast<const char*>(block.data()), kBytes);
    const std::string code = MD5Helper::GetMd5(std::string_view(bytes));
    const std::string sub = "art/g" + std::to_string(i % 100);
    const std::string name = "f" + std::to_string(i);
    const fs::path file = persistent / sub / (name + "_" + code + ".bundle");
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    listed[sub][name] = {{"ext", ".bundle"}, {"code", code}, {"size", kBytes}};
    fileList += file.string();
    fileList.push_back('\0');
  }
  const fs::path listPath = dir.Path() / "files";
  std::ofstream(listPath, std::ios::binary) << fileList;
  // The files reach the disk before the timing: their writeback would run
  // beside the first rounds, as long as the disk takes for a GiB.
  ::sync();
  const nlohmann::ordered_json split{{"assets", listed}, {"depends", nlohmann::ordered_json::object()}};
  ManifestServer server({{"/split/" + AssetHelper::GetVersionManifestName("split", 1), split.dump()},
                         {"/patch/" + AssetHelper::GetVersionManifestName("patch", 1), "{}"}});
  CDNConfig::Init(server.Base(), "", {}, false);
  HotFixConfig::State().curResVersion = 1;
  const int workers = AssetsChecker::CheckCount(static_cast<int>(std::thread::hardware_concurrency()));

  // Warm the page cache the same way for both.
  Run({"xargs", "-0", "-a", listPath.string(), "md5sum"});
  double ours = 0.0, theirs = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    if (!Run({"xargs", "-0", "-a", listPath.string(), "md5sum"})) {
      state.SkipWithError("md5sum failed");
      return;
    }
    theirs += Seconds(start);

    bool done = false;
    ErrorCode result = ErrorCode::ERROR;
    auto checker = std::make_shared<AssetsChecker>(nullptr, [&](ErrorCode code, const std::string&, const std::any&) {
      done = true;
      result = code;
    });
    start = Clock::now();
    checker->Start();
    while (!done) {
      engine.Tick();
      DownloadScheduler::Instance().Update();
    }
    const double s = Seconds(start);
    ours += s;
    state.SetIterationTime(s);
    if (result != ErrorCode::SUCCESS || checker->Files().size() != static_cast<size_t>(kFiles)) {
      state.SkipWithError("the check did not pass every file");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(kBytes) * kFiles * state.iterations());
  state.counters["workers"] = workers;
  state.counters["md5sum_s"] = theirs / static_cast<double>(state.iterations());
  state.counters["checker_s"] = ours / static_cast<double>(state.iterations());
  state.counters["ratio_vs_md5sum"] = theirs / ours;
  state.counters["goal_ratio"] = workers / 2.0;
}
BENCHMARK(BM_CheckTenThousandFiles1GiBVsMd5sum)->Iterations(bench_support::Iterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
