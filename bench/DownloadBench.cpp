// Downloads over loopback; between frames the main thread waits as the
// client's does, woken at once by a finished request (the small files: frames
// unthrottled):
// - one 256 MiB file through the streaming download (MD5 on) against the
//   curl command line on the same server in the same run; "ratio_vs_curl" is
//   our throughput over curl's, "ratio_vs_curl_md5sum" over curl followed by
//   md5sum (the same work: fetch and check); "fraction_of_limit" is our
//   throughput over the limit min(network, one core of MD5, disk), the
//   network being curl into /dev/null, MD5 `openssl md5` on the served file
//   and the disk plain file writing of the same amount: a download has to
//   write its file, so the disk bounds it as much as the other two;
// - five such files at once through the download scheduler with
//   DownloadThread 5, against min(five curls at once, 5 x one core of MD5,
//   five plain writers at once), each reference measured again after every
//   round of ours; "fraction_of_net_md5" leaves the disk out of the limit,
//   "fraction_of_md5_at_once" takes five `openssl md5` run at once for the
//   five cores of MD5, and "fraction_of_cores_busy" the limit of a machine
//   with no core to spare (the three references' times per MiB added up),
//   for comparison;
// - 1,000 files of 16 KiB through the download scheduler with DownloadThread
//   5 ("files_per_s");
// - parsing a 50,000-entry manifest into a table, and the reader alone;
//   each also against simdjson's on-demand reader taking the same fields in
//   the same run ("ratio" is our time over simdjson's, lower is better).
// The server is a small sendfile server of its own, so that it is not what
// limits the client. Temporary files are removed afterwards.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <spawn.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <simdjson.h>

#include "SmokeRun.h"
#include "assets/AssetHelper.h"
#include "assets/CDNConfig.h"
#include "assets/DownloadScheduler.h"
#include "assets/DownloadTask.h"
#include "assets/DownloadWorkBase.h"
#include "assets/FileStreamingDownloaderWork.h"
#include "assets/config/HotFixConfig.h"
#include "bench/BenchSupport.h"
#include "core/ConfigData.h"
#include "core/Loom.h"
#include "core/MD5Helper.h"
#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"

extern char** environ;

namespace {

using namespace Lumora::GameFramework;
using bench_support::BenchEngine;
using bench_support::Run;
using bench_support::TempFolder;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void WriteRandomFile(const fs::path& file, size_t bytes, uint64_t seed) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  std::vector<uint64_t> block(std::min<size_t>(bytes, size_t{1} << 20) / 8 + 1);
  uint64_t x = seed | 1;
  for (size_t written = 0; written < bytes;) {
    for (auto& v : block) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      v = x;
    }
    const size_t n = std::min(bytes - written, block.size() * 8);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
    written += n;
  }
}

// 16 MiB in a smoke run.
const size_t kBigBytes = bench_support::Size(size_t{256} << 20, size_t{16} << 20);
const double kBigMiB = static_cast<double>(kBigBytes) / (1 << 20);

// The big downloads need room for their files and copies: on a nearly full
// disk they would fail, and leave nothing to the rest of the machine while
// they run. A GiB beyond what they take stays free.
bool RoomFor(const fs::path& folder, int bigFiles) {
  std::error_code ec;
  const fs::space_info space = fs::space(folder, ec);
  return !ec && space.available >= static_cast<uintmax_t>(bigFiles) * kBigBytes + (uintmax_t{1} << 30);
}

// One core's MD5 rate, by the command line tool on the file (MiB/s); 0 when
// it is not available.
double OpensslMd5MiBps(const fs::path& file) {
  double best = 0.0;
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    if (!Run({"openssl", "md5", file.string()})) return 0.0;
    best = std::max(best, kBigMiB / Seconds(start));
  }
  return best;
}

// The loopback network as curl sees it: `copies` fetches of the URLs at once
// into /dev/null, in MiB/s over all of them; 0 when curl failed.
double CurlNetworkMiBps(const std::vector<std::string>& urls) {
  double best = 0.0;
  for (int i = 0; i < 3; ++i) {
    std::atomic<bool> ok{true};
    std::vector<std::thread> fetches;
    const auto start = Clock::now();
    for (const auto& url : urls) {
      fetches.emplace_back([&ok, url] {
        if (!Run({"curl", "-s", "-o", "/dev/null", url})) ok = false;
      });
    }
    for (auto& t : fetches) t.join();
    if (!ok) return 0.0;
    best = std::max(best, kBigMiB * static_cast<double>(urls.size()) / Seconds(start));
  }
  return best;
}

// What the disk gives: `count` threads each writing 256 MiB to a file of its
// own in `folder` at once, in write calls of the size the downloads use
// (MiB/s over all).
double ParallelWriteMiBps(const fs::path& folder, int count) {
  const std::vector<char> block(FileStreamingDownloaderWork::DownloadFileStream::kWriteBytes, 'x');
  std::vector<std::thread> writers;
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    writers.emplace_back([&block, file = folder / ("w" + std::to_string(i))] {
      const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) return;
      for (size_t done = 0; done < kBigBytes; done += block.size()) {
        if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) break;
      }
      ::close(fd);
    });
  }
  for (auto& t : writers) t.join();
  const double rate = kBigMiB * count / Seconds(start);
  for (int i = 0; i < count; ++i) fs::remove(folder / ("w" + std::to_string(i)));
  return rate;
}

// A 256 MiB file served under `count` names (hard links); the relative paths
// below "patch/" and the MD5.
std::pair<std::vector<std::string>, std::string> ServeBigFiles(const fs::path& served, int count) {
  WriteRandomFile(served / "patch" / "ui" / "big.bin", kBigBytes, 42);
  const std::string md5 = MD5Helper::GetFileMd5((served / "patch" / "ui" / "big.bin").string());
  std::vector<std::string> relatives;
  for (int i = 0; i < count; ++i) {
    relatives.push_back("ui/big" + std::to_string(i) + "_" + md5 + ".bundle");
    fs::create_hard_link(served / "patch" / "ui" / "big.bin", served / "patch" / relatives.back());
  }
  fs::remove(served / "patch" / "ui" / "big.bin");
  return {relatives, md5};
}

// HTTP/1.1 over loopback: GET of files below a folder, "Range: bytes=N-",
// keep-alive, one thread per connection, bodies by sendfile.
class LoopbackFileServer {
 public:
  explicit LoopbackFileServer(fs::path root) : m_root(std::move(root)) {
    m_listen = bench_support::ListenLoopback(64, &m_port);
    m_acceptor = std::thread([this] { Accept(); });
  }
  ~LoopbackFileServer() {
    m_stopping = true;
    ::shutdown(m_listen, SHUT_RDWR);
    ::close(m_listen);
    m_acceptor.join();
    {
      // Kept-alive connections wait in recv: end them.
      std::lock_guard lock(m_mutex);
      for (int fd : m_open) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& t : m_connections) t.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

 private:
  void Accept() {
    for (;;) {
      const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) return;
      if (m_stopping) {
        ::close(fd);
        return;
      }
      // Header and body go out in separate calls; no waiting for the peer's ACK.
      const int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      {
        std::lock_guard lock(m_mutex);
        m_open.push_back(fd);
      }
      m_connections.emplace_back([this, fd] {
        Serve(fd);
        std::lock_guard lock(m_mutex);
        std::erase(m_open, fd);
        ::close(fd);
      });
    }
  }

  void Serve(int fd) {
    std::string buffer;
    char chunk[4096];
    while (!m_stopping) {
      size_t end;
      while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return;
        buffer.append(chunk, static_cast<size_t>(n));
      }
      const std::string head = buffer.substr(0, end);
      buffer.erase(0, end + 4);
      if (!Answer(fd, head)) return;
    }
  }

  static bool SendAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
      const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  bool Answer(int fd, const std::string& head) {
    const size_t space = head.find(' ');
    const size_t space2 = head.find(' ', space + 1);
    const std::string path = head.substr(space + 1, space2 - space - 1);
    int64_t from = -1;
    for (size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
      const std::string line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
      if (line.size() > 13 && strncasecmp(line.c_str(), "range: bytes=", 13) == 0) from = std::stoll(line.substr(13));
    }
    const int file = ::open((m_root / path.substr(1)).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (path.find("..") != std::string::npos || file < 0 || ::fstat(file, &st) != 0) {
      if (file >= 0) ::close(file);
      return SendAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    }
    const int64_t size = st.st_size;
    if (from >= size) {
      ::close(file);
      return SendAll(fd, "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + std::to_string(size) +
                             "\r\nContent-Length: 0\r\n\r\n");
    }
    const int64_t start = from < 0 ? 0 : from;
    std::string header = from < 0 ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 206 Partial Content\r\n";
    if (from >= 0) {
      header += "Content-Range: bytes " + std::to_string(start) + "-" + std::to_string(size - 1) + "/" +
                std::to_string(size) + "\r\n";
    }
    header += "Content-Length: " + std::to_string(size - start) + "\r\n\r\n";
    bool ok = SendAll(fd, header);
    off_t offset = start;
    while (ok && offset < size) {
      const ssize_t n = ::sendfile(fd, file, &offset, static_cast<size_t>(size - offset));
      ok = n > 0;
    }
    ::close(file);
    return ok;
  }

  fs::path m_root;
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stopping{false};
  std::thread m_acceptor;
  std::vector<std::thread> m_connections;
  std::mutex m_mutex;
  std::vector<int> m_open;  // connections not yet closed
};

// Runs a program without a shell; true when it exits with 0.

// As the client waits between frames: the main thread sleeps until a request
// ends (handed over at once) or the next frame of 60 per second is due,
// instead of spinning and taking a core from the transfers and workers.
void NextFrame(BenchEngine& engine) {
  engine::HttpClient::WaitForFinished(Clock::now() + std::chrono::microseconds(16667));
  engine.Tick();
}

void BM_LoopbackDownload256MiBVsCurl(benchmark::State& state) {
  TempFolder dir("download");
  // Served, then curl's copy or ours.
  if (!RoomFor(dir.Path(), 2)) {
    state.SkipWithError("less than 1.5 GiB free on the disk");
    return;
  }
  const fs::path served = dir.Path() / "served";
  const auto [relatives, md5] = ServeBigFiles(served, 1);
  const std::string& relative = relatives.front();
  LoopbackFileServer server(served);
  const std::string url = server.Base() + "patch/" + relative;
  const fs::path curlOut = dir.Path() / "curl.out";
  if (!Run({"curl", "-s", "-o", curlOut.string(), url})) {
    state.SkipWithError("the curl command line is not available");
    return;
  }
  const double md5Rate = OpensslMd5MiBps(served / "patch" / relative);
  const double netRate = CurlNetworkMiBps({url});
  if (md5Rate <= 0.0 || netRate <= 0.0) {
    state.SkipWithError("the openssl or curl command line failed");
    return;
  }
  BenchEngine engine(dir.Path(), R"({"DownloadThread": 5})");
  CDNConfig::Init(server.Base(), "", {}, false);
  const fs::path saved = dir.Path() / "persistent" / relative;

  double ours = 0.0, curl = 0.0, curlMd5 = 0.0;
  for (auto _ : state) {
    fs::remove(curlOut);
    auto start = Clock::now();
    const bool curlOk = Run({"curl", "-s", "-o", curlOut.string(), url});
    curl += Seconds(start);
    const bool md5Ok = Run({"md5sum", curlOut.string()});
    curlMd5 += Seconds(start);
    fs::remove(curlOut);

    fs::remove(saved);
    start = Clock::now();
    auto work = std::make_shared<FileStreamingDownloaderWork>("patch", relative, md5, &HotFixConfig::GetHotFixUrl);
    work->Run();
    while (!work->IsFinish) {
      NextFrame(engine);
      work->Update();
    }
    const double seconds = Seconds(start);
    ours += seconds;
    state.SetIterationTime(seconds);
    if (!curlOk || !md5Ok || work->ErrorCode != ErrorCode::SUCCESS || fs::file_size(saved) != kBigBytes) {
      state.SkipWithError(("download failed: " + work->ErrorMsg).c_str());
      return;
    }
    fs::remove(saved);
  }
  const double mib = kBigMiB * static_cast<double>(state.iterations());
  const double limit = std::min(netRate, md5Rate);
  state.SetBytesProcessed(static_cast<int64_t>(kBigBytes) * state.iterations());
  state.counters["ours_MiBps"] = mib / ours;
  state.counters["curl_MiBps"] = mib / curl;
  state.counters["ratio_vs_curl"] = curl / ours;
  state.counters["ratio_vs_curl_md5sum"] = curlMd5 / ours;
  state.counters["net_MiBps"] = netRate;
  state.counters["md5_MiBps"] = md5Rate;
  const double disk = ParallelWriteMiBps(dir.Path(), 1);
  state.counters["disk_write_MiBps"] = disk;
  state.counters["fraction_of_net_md5"] = mib / ours / limit;
  state.counters["limit_MiBps"] = std::min(limit, disk);
  state.counters["fraction_of_limit"] = mib / ours / std::min(limit, disk);
}
BENCHMARK(BM_LoopbackDownload256MiBVsCurl)->Iterations(bench_support::Iterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

class CountingTask : public DownloadTask {
 public:
  void OnDownloadCompleted(ErrorCode code, const std::string&, const std::any&) override {
    ++done;
    failed += code == ErrorCode::SUCCESS ? 0 : 1;
  }
  int done = 0;
  int failed = 0;
};

// Seconds for the command lines run all at once; negative when one failed.
double SecondsAtOnce(const std::vector<std::vector<std::string>>& commands) {
  std::atomic<bool> ok{true};
  std::vector<std::thread> runs;
  const auto start = Clock::now();
  for (const auto& command : commands) {
    runs.emplace_back([&ok, command] {
      if (!Run(command)) ok = false;
    });
  }
  for (auto& t : runs) t.join();
  const double seconds = Seconds(start);
  return ok ? seconds : -1.0;
}

// Five 256 MiB files at once through the scheduler (DownloadThread 5); the
// limit is min(five curls at once, 5 x one core of MD5, five plain writers
// at once). The machine is shared, so every reference is measured again in
// each round, right after ours, and all are totalled the same way: ours and
// its limit come from the same stretch of time. Besides one `openssl md5`
// alone (the one-core rate, times five), five run at once: what five cores
// of MD5 give in that stretch ("fraction_of_md5_at_once").
void BM_FiveLoopbackDownloads256MiB(benchmark::State& state) {
  constexpr int kFiles = 5;
  TempFolder dir("download");
  // Served, then ours or the plain writers' files.
  if (!RoomFor(dir.Path(), 1 + kFiles)) {
    state.SkipWithError("less than 2.5 GiB free on the disk");
    return;
  }
  const fs::path served = dir.Path() / "served";
  const auto [relatives, md5] = ServeBigFiles(served, kFiles);
  LoopbackFileServer server(served);
  std::vector<std::vector<std::string>> curls, md5s;
  for (const auto& relative : relatives) {
    curls.push_back({"curl", "-s", "-o", "/dev/null", server.Base() + "patch/" + relative});
    md5s.push_back({"openssl", "md5", (served / "patch" / relative).string()});
  }
  BenchEngine engine(dir.Path(), R"({"DownloadThread": 5})");
  CDNConfig::Init(server.Base(), "", {}, false);
  double seconds = 0.0, curlSeconds = 0.0, md5Seconds = 0.0, md5AtOnceSeconds = 0.0, diskSeconds = 0.0;
  for (auto _ : state) {
    DownloadScheduler::DestroyInstance();
    DownloadScheduler& scheduler = DownloadScheduler::Instance();
    auto task = std::make_shared<CountingTask>();
    const auto start = Clock::now();
    for (const auto& relative : relatives) scheduler.AddRequest("patch", relative, md5, task, LoadPriority::NORMAL);
    while (task->done < kFiles) {
      NextFrame(engine);
      scheduler.Update();
    }
    const double s = Seconds(start);
    seconds += s;
    state.SetIterationTime(s);
    if (task->failed) {
      state.SkipWithError("some downloads failed");
      return;
    }
    fs::remove_all(dir.Path() / "persistent" / "ui");

    const double curl = SecondsAtOnce(curls);
    const double one = SecondsAtOnce({md5s.front()});
    const double five = SecondsAtOnce(md5s);
    if (curl <= 0.0 || one <= 0.0 || five <= 0.0) {
      state.SkipWithError("the openssl or curl command line failed");
      return;
    }
    curlSeconds += curl;
    md5Seconds += one;
    md5AtOnceSeconds += five;
    diskSeconds += kBigMiB * kFiles / ParallelWriteMiBps(dir.Path(), kFiles);
  }
  const double mib = kBigMiB * kFiles * static_cast<double>(state.iterations());
  const double ours = mib / seconds;
  const double net = mib / curlSeconds;
  const double md5x5 = kFiles * (mib / kFiles) / md5Seconds;
  const double md5AtOnce = mib / md5AtOnceSeconds;
  const double disk = mib / diskSeconds;
  state.SetBytesProcessed(static_cast<int64_t>(kBigBytes) * kFiles * state.iterations());
  state.counters["ours_MiBps"] = ours;
  state.counters["net_MiBps"] = net;
  state.counters["md5x5_MiBps"] = md5x5;
  state.counters["md5_at_once_MiBps"] = md5AtOnce;
  state.counters["disk_write_MiBps"] = disk;
  state.counters["fraction_of_net_md5"] = ours / std::min(net, md5x5);
  state.counters["limit_MiBps"] = std::min({net, md5x5, disk});
  state.counters["fraction_of_limit"] = ours / std::min({net, md5x5, disk});
  state.counters["fraction_of_md5_at_once"] = ours / std::min({net, md5AtOnce, disk});
  // With every core busy the three take turns on the same cores rather than
  // running side by side: then receiving, hashing and writing a MiB cost the
  // sum of their times.
  state.counters["fraction_of_cores_busy"] = ours * (1.0 / net + 1.0 / md5AtOnce + 1.0 / disk);
}
BENCHMARK(BM_FiveLoopbackDownloads256MiB)->Iterations(bench_support::Iterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SchedulerThousandSmallFiles(benchmark::State& state) {
  constexpr int kFiles = 1000;
  TempFolder dir("download");
  const fs::path served = dir.Path() / "served";
  std::vector<std::pair<std::string, std::string>> files;  // relative path, md5
  for (int i = 0; i < kFiles; ++i) {
    const fs::path raw = served / "patch" / "ui" / ("f" + std::to_string(i));
    WriteRandomFile(raw, 16 << 10, static_cast<uint64_t>(i) + 1);
    const std::string md5 = MD5Helper::GetFileMd5(raw.string());
    const std::string relative = "ui/f" + std::to_string(i) + "_" + md5 + ".bundle";
    fs::rename(raw, served / "patch" / relative);
    files.emplace_back(relative, md5);
  }
  LoopbackFileServer server(served);
  BenchEngine engine(dir.Path(), R"({"DownloadThread": 5})");
  CDNConfig::Init(server.Base(), "", {}, false);
  double seconds = 0.0;
  for (auto _ : state) {
    fs::remove_all(dir.Path() / "persistent" / "ui");
    DownloadScheduler::DestroyInstance();
    DownloadScheduler& scheduler = DownloadScheduler::Instance();
    auto task = std::make_shared<CountingTask>();
    const auto start = Clock::now();
    for (const auto& [path, md5] : files) scheduler.AddRequest("patch", path, md5, task, LoadPriority::NORMAL);
    while (task->done < kFiles) {
      engine.Tick();
      scheduler.Update();
    }
    const double s = Seconds(start);
    seconds += s;
    state.SetIterationTime(s);
    if (task->failed) {
      state.SkipWithError("some downloads failed");
      return;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(kFiles) * state.iterations());
  state.counters["files_per_s"] = kFiles * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(BM_SchedulerThousandSmallFiles)->Iterations(bench_support::Iterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

// 50,000 files in 100 sub-paths, as the content tool writes them.
std::string FiftyThousandEntryManifest() {
  std::string text = "{";
  std::mt19937 rng(5);
  for (int s = 0; s < 100; ++s) {
    text += (s ? ",\"" : "\"") + std::string("art/group") + std::to_string(s) + "\":{";
    for (int f = 0; f < 500; ++f) {
      char code[33];
      for (int i = 0; i < 32; ++i) code[i] = "0123456789abcdef"[rng() & 15];
      code[32] = 0;
      text += (f ? ",\"" : "\"") + std::string("file_") + std::to_string(s * 500 + f) + "\":{\"ext\":\".bundle\",\"code\":\"" +
              code + "\",\"size\":" + std::to_string(rng() % 1000000) + ",\"priority\":" + std::to_string(f % 3) +
              ",\"flags\":[" + std::to_string(s % 7) + "],\"mark\":0}";
    }
    text += "}";
  }
  return text + "}";
}

// A 50,000-entry manifest is past the default manifest limit (2 MiB);
// the benchmarks lift it while they run.
struct ManifestLimitLifted {
  int saved = DownloadWorkBase::ContentStreamMaxBuffered;
  ManifestLimitLifted() { DownloadWorkBase::ContentStreamMaxBuffered = 64 << 20; }
  ~ManifestLimitLifted() { DownloadWorkBase::ContentStreamMaxBuffered = saved; }
};

void BM_ParseManifest50000Entries(benchmark::State& state) {
  const ManifestLimitLifted lifted;
  engine::Logger::SetStderrEnabled(false);
  const std::string text = FiftyThousandEntryManifest();
  size_t entries = 0;
  AssetDataTable table;
  for (auto _ : state) {
    // Dropping the previous table is not part of the parse.
    state.PauseTiming();
    table = AssetDataTable();
    table.reserve(50000);
    state.ResumeTiming();
    const bool ok = AssetHelper::ParseVersionContent(
        text, [&table](std::string_view s, std::string_view f, std::string_view e, std::string_view c,
                       uint32_t z, uint8_t p, const std::optional<std::vector<uint8_t>>& fl, AssetMark m) {
          AssetHelper::AddAssetInfo(table, s, f, e, c, z, p, fl, m);
        });
    if (!ok) {
      state.SkipWithError("the manifest was refused");
      return;
    }
    entries = table.size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["MiB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_ParseManifest50000Entries)->Unit(benchmark::kMillisecond);

// The reader alone, the handler only counting.
void BM_ParseManifest50000EntriesReadOnly(benchmark::State& state) {
  const ManifestLimitLifted lifted;
  engine::Logger::SetStderrEnabled(false);
  const std::string text = FiftyThousandEntryManifest();
  size_t entries = 0;
  for (auto _ : state) {
    entries = 0;
    AssetHelper::ParseVersionContent(text, [&entries](std::string_view, std::string_view, std::string_view,
                                                      std::string_view, uint32_t, uint8_t,
                                                      const std::optional<std::vector<uint8_t>>&,
                                                      AssetMark) { ++entries; });
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_ParseManifest50000EntriesReadOnly)->Unit(benchmark::kMillisecond);

// What simdjson's on-demand reader does with the same document: every field
// the manifest reader takes, in document order, each file handed to take()
// as views. Its own copy of the text with padding, as ours makes.
template <typename Take>
size_t SimdjsonWalk(std::string_view text, Take&& take) {
  static simdjson::ondemand::parser parser;
  simdjson::padded_string padded(text);
  size_t files = 0;
  simdjson::ondemand::document doc = parser.iterate(padded);
  std::vector<uint8_t> flags;
  for (auto group : doc.get_object()) {
    const std::string_view subPath = group.unescaped_key();
    for (auto file : group.value().get_object()) {
      const std::string_view fileName = file.unescaped_key();
      std::string_view ext, code;
      uint64_t size = 0, priority = 0, mark = 0;
      flags.clear();
      for (auto field : file.value().get_object()) {
        const std::string_view name = field.unescaped_key();
        if (name == "ext") {
          ext = field.value().get_string();
        } else if (name == "code") {
          code = field.value().get_string();
        } else if (name == "size") {
          size = field.value().get_uint64();
        } else if (name == "priority") {
          priority = field.value().get_uint64();
        } else if (name == "mark") {
          mark = field.value().get_uint64();
        } else if (name == "flags") {
          for (auto f : field.value().get_array()) flags.push_back(static_cast<uint8_t>(uint64_t(f.get_uint64())));
        }
      }
      take(subPath, fileName, ext, code, size, priority, flags, mark);
      ++files;
    }
  }
  return files;
}

// Both readers in turn each round, prepare before each round, untimed; the
// round's time is ours, the counters carry both means and their ratio.
template <typename Ours, typename Reference, typename Prepare>
void Side(benchmark::State& state, Ours&& ours, Reference&& reference, Prepare&& prepare) {
  double oursSeconds = 0, referenceSeconds = 0;
  for (auto _ : state) {
    prepare();
    const auto t0 = Clock::now();
    reference();
    const auto t1 = Clock::now();
    ours();
    const auto t2 = Clock::now();
    referenceSeconds += std::chrono::duration<double>(t1 - t0).count();
    const double o = std::chrono::duration<double>(t2 - t1).count();
    oursSeconds += o;
    state.SetIterationTime(o);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = oursSeconds / n * 1e3;
  state.counters["simdjson_ms"] = referenceSeconds / n * 1e3;
  state.counters["ratio"] = oursSeconds / referenceSeconds;
}

void BM_ManifestReaderVsSimdjson(benchmark::State& state) {
  const ManifestLimitLifted lifted;
  engine::Logger::SetStderrEnabled(false);
  const std::string text = FiftyThousandEntryManifest();
  size_t ours = 0, reference = 0;
  Side(
      state,
      [&] {
        ours = 0;
        if (!AssetHelper::ParseVersionContent(text, [&ours](std::string_view, std::string_view, std::string_view,
                                                             std::string_view, uint32_t, uint8_t,
                                                             const std::optional<std::vector<uint8_t>>&,
                                                             AssetMark) { ++ours; })) {
          state.SkipWithError("the manifest was refused");
        }
        benchmark::DoNotOptimize(ours);
      },
      [&] {
        reference = SimdjsonWalk(text, [](auto&&...) {});
        benchmark::DoNotOptimize(reference);
      },
      [] {});
  if (ours != reference) state.SkipWithError("the readers disagree on the count");
  state.counters["entries"] = static_cast<double>(ours);
}
BENCHMARK(BM_ManifestReaderVsSimdjson)->Iterations(bench_support::Iterations(30))->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ManifestTableVsSimdjson(benchmark::State& state) {
  const ManifestLimitLifted lifted;
  engine::Logger::SetStderrEnabled(false);
  const std::string text = FiftyThousandEntryManifest();
  // Tables are dropped outside the timed parts.
  std::vector<AssetDataTable> spent;
  AssetDataTable ours, reference;
  auto fresh = [&spent](AssetDataTable& table) {
    if (!table.empty()) spent.push_back(std::move(table));
    table = AssetDataTable();
    table.reserve(50000);
  };
  Side(
      state,
      [&] {
        const bool ok = AssetHelper::ParseVersionContent(
            text, [&ours](std::string_view s, std::string_view f, std::string_view e, std::string_view c,
                          uint32_t z, uint8_t p, const std::optional<std::vector<uint8_t>>& fl, AssetMark m) {
              AssetHelper::AddAssetInfo(ours, s, f, e, c, z, p, fl, m);
            });
        if (!ok) state.SkipWithError("the manifest was refused");
        benchmark::DoNotOptimize(ours.size());
      },
      [&] {
        SimdjsonWalk(text, [&reference](std::string_view s, std::string_view f, std::string_view e, std::string_view c,
                                        uint64_t z, uint64_t p, const std::vector<uint8_t>& fl, uint64_t m) {
          auto [it, added] = reference.try_emplace(std::string(f));
          if (added) {
            it->second = std::make_shared<AssetDataInfo>();
            it->second->subPath = s;
            it->second->filename = f;
            it->second->ext = e;
          }
          AssetDataInfo& record = *it->second;
          record.code = c;
          record.flags = fl;
          record.size = static_cast<uint32_t>(z);
          record.priority = static_cast<uint8_t>(p);
          record.mark = static_cast<AssetMark>(m);
          record.status = AssetStatus::REMOTE;
        });
        benchmark::DoNotOptimize(reference.size());
      },
      [&] {
        fresh(ours);
        fresh(reference);
      });
  if (ours.size() != reference.size()) state.SkipWithError("the tables differ in size");
  state.counters["entries"] = static_cast<double>(ours.size());
}
BENCHMARK(BM_ManifestTableVsSimdjson)->Iterations(bench_support::Iterations(15))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
