// The launch end to end against the development content server: the cold
// launch of the client executable to StartGame beside its reference, the same
// launch in this process ticked as fast as it goes (wall time, peak memory),
// and the hot update of 1,000 files of 64 KiB generated for the run.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "BenchSupport.h"
#include "SmokeRun.h"
#include "assets/AssemblyPatch.h"
#include "assets/AssetBundleMgr.h"
#include "assets/AssetHelper.h"
#include "assets/AssetsCorrupt.h"
#include "assets/CDNConfig.h"
#include "assets/CDNRetryData.h"
#include "assets/DownloadScheduler.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/KyrSecure.h"
#include "assets/LoadScheduler.h"
#include "assets/config/GameSettingData.h"
#include "assets/config/HotFixConfig.h"
#include "assets/config/LaunchLanguage.h"
#include "assets/config/LaunchPrefabData.h"
#include "assets/config/LoginLogoData.h"
#include "boot/GameMain.h"
#include "boot/LaunchManager.h"
#include "boot/ModuleManager.h"
#include "common/ProcessReset.h"
#include "core/ConfigData.h"
#include "core/ExTimer.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "core/Loom.h"
#include "core/MD5Helper.h"
#include "core/PrefsKeyDefine.h"
#include "core/TaskManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "lua/LuaEventMgr.h"
#include "platform/sdk/headless/HeadlessSdk.h"
#include "tools/CobaltPack.h"
#include "tools/DevServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace Lumora::GameFramework;
using Json = nlohmann::ordered_json;
using bench_support::TempFolder;

// <build>/bench/cobalt-bench -> <build>.
fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

bool HasDemo() {
  const fs::path build = BuildDir();
  return fs::exists(build / "demo" / "Resources" / "version.json") && fs::exists(build / "contentnet") &&
         fs::exists(build / "demo-keys" / "kyrsecure.key");
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}
void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The process's peak resident set in KiB (VmHWM), and its reset.
long PeakRssKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}
void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

void ResetProcess() { testing_support::ResetClientProcess(); }

// One start of the client as the executable makes it, on a fresh persistent
// folder, ticked in real time until the game starts; false after 60 s, with
// the launch's last error or exception line in *lastError.
bool LaunchOnce(const fs::path& packaged, const fs::path& persistent, const std::string& serviceBase,
                std::string* lastError) {
  ResetProcess();
  std::error_code ec;
  fs::remove_all(persistent, ec);
  fs::create_directories(persistent);
  std::atomic<bool> started{false};
  std::mutex errorMutex;
  const int listener = engine::Logger::AddListener([&](const engine::LogEntry& e) {
    if (e.message == "[Module] StartGame") started = true;
    if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception) {
      std::lock_guard lock(errorMutex);
      *lastError = e.message;
    }
  });
  bool ok = false;
  {
    engine::EngineOptions options;
    options.persistentDataPath = persistent.string();
    options.packagedPath = packaged.string();
    engine::Engine engine(options);
    // The platform SDK's Java side, headless, as the client executable has it:
    // the launch panels ask it for the country and the network, and the reset
    // before each launch removes it.
    qbgame::Headless::HeadlessSdk::Install();
    if (HotFixConfig::OverrideBaseAddresses(serviceBase).empty()) {
      engine::SceneManager::RegisterScene("Main", [](engine::Scene&) {
        engine::GameObject* go = engine::GameObject::Create("GameMain");
        auto* data = go->AddComponent<GameData>();
        go->AddComponent<GameMain>(data);
      });
      engine::SceneManager::LoadScene("Main");
      using Clock = std::chrono::steady_clock;
      const auto until = Clock::now() + std::chrono::seconds(60);
      auto last = Clock::now();
      while (!started && Clock::now() < until && !engine.QuitRequested()) {
        const auto now = Clock::now();
        engine.Tick(std::max(std::chrono::duration<float>(now - last).count(), 1e-4f));
        last = now;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      ok = started;
    }
    engine.Quit();
  }
  engine::Logger::RemoveListener(listener);
  ResetProcess();
  return ok;
}

// The packed demo as packaged folder, its switches set.
void CopyDemo(const fs::path& to, bool split) {
  fs::copy(BuildDir() / "demo", to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  Json config = Json::parse(ReadText(to / "Resources" / "config.json"));
  config["EnableHotFix"] = true;
  config["EnableAssetSplit"] = split;
  WriteText(to / "Resources" / "config.json", config.dump(2));
}

void RunLaunches(benchmark::State& state, const fs::path& packaged, const fs::path& contentNet,
                 const fs::path& persistent) {
  engine::Logger::SetStderrEnabled(false);
  Security::KyrSecure::SetKeyFile((BuildDir() / "demo-keys" / "kyrsecure.key").string());
  devserver::Options serverOptions;
  serverOptions.root = contentNet;
  devserver::DevServer server(serverOptions);
  server.Start();
  long peak = 0;
  for (auto _ : state) {
    ResetPeakRss();
    std::string lastError;
    if (!LaunchOnce(packaged, persistent, server.Base(), &lastError)) {
      state.SkipWithError(("the launch did not reach StartGame; last error: " + lastError).c_str());
      break;
    }
    peak = std::max(peak, PeakRssKiB());
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
  server.Stop();
}

// ---------------------------------------------------------------------------
// The client executable, started cold, against its reference

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

fs::path ClientBinary() { return BuildDir() / "app" / "cobalt-harbor"; }

// A started client: its process and, when asked for, the read end of a pipe
// that takes its log (standard error).
struct ClientProcess {
  pid_t pid = -1;
  int log = -1;
};

std::optional<ClientProcess> StartClient(const std::vector<std::string>& args, bool withLog) {
  std::vector<std::string> command{ClientBinary().string()};
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeFds[2] = {-1, -1};
  if (withLog && ::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (withLog) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  ClientProcess client;
  const int spawned = posix_spawn(&client.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (withLog) ::close(pipeFds[1]);
  if (spawned != 0) {
    if (withLog) ::close(pipeFds[0]);
    return std::nullopt;
  }
  client.log = withLog ? pipeFds[0] : -1;
  return client;
}

// Reads the log until a line ends with `marker`; false once the log ends or
// the deadline passes first.
bool WaitForLogLine(int fd, std::string_view marker, Clock::time_point deadline) {
  std::string pending;
  char chunk[4096];
  for (;;) {
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      if (std::string_view(pending).substr(0, end).ends_with(marker)) return true;
      pending.erase(0, end + 1);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    pending.append(chunk, static_cast<size_t>(n));
  }
}

// Asks the client to stop (it quits at the end of its frame), reads its log
// to the end and waits for it; true when it exited with 0.
bool StopClient(ClientProcess& client, int signal) {
  ::kill(client.pid, signal);
  if (client.log >= 0) {
    char chunk[4096];
    for (;;) {
      const ssize_t n = ::read(client.log, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
    }
    ::close(client.log);
    client.log = -1;
  }
  int status = 0;
  const bool waited = ::waitpid(client.pid, &status, 0) == client.pid;
  return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Exec to exit of the client binary that only prints its usage: the process,
// its libraries and its static state, without the launch.
double ProcessStartMs() {
  const auto start = Clock::now();
  auto client = StartClient({"--help"}, false);
  if (!client) return 0.0;
  int status = 0;
  ::waitpid(client->pid, &status, 0);
  return Ms(Clock::now() - start);
}

// One fetch of the launch and the step of the launch that may make it. The
// version query comes first; then the patch manifest (the update's size);
// then the patch manifest's signature and the split manifest, both asked for
// by the hot-update download; last the patch files and the split manifest's
// signature. Fetches of one step may run at once.
struct LaunchFetch {
  std::string url;
  std::string range;  // "from-", as the launch asked, or empty
  int step = 0;
};
constexpr int kLastFetchStep = 3;

int FetchStep(const devserver::RequestRecord& seen) {
  if (seen.path.find("/client-api/") != std::string::npos) return 0;
  const fs::path path(seen.path);
  const std::string name = path.filename().string();
  const std::string folder = path.parent_path().filename().string();
  const bool signature = name.ends_with(".sig");
  if (folder == "patch" && name.starts_with("patch_")) return signature ? 2 : 1;
  if (folder == "split" && name.starts_with("split_")) return signature ? 3 : 2;
  return 3;
}

std::vector<LaunchFetch> LaunchFetches(const std::vector<devserver::RequestRecord>& seen, const std::string& base) {
  std::vector<LaunchFetch> fetches;
  for (const auto& r : seen) {
    std::string range = r.range;
    if (range.rfind("bytes=", 0) == 0) range.erase(0, 6);
    fetches.push_back({base + r.path + (r.query.empty() ? "" : "?" + r.query), range, FetchStep(r)});
  }
  return fetches;
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// The fetches with libcurl, step by step and each step's at once, on one
// connection cache; 0 and the reason in *error when one fails.
double FetchMs(const std::vector<LaunchFetch>& fetches, std::string* error) {
  CURLM* multi = curl_multi_init();
  const auto start = Clock::now();
  for (int step = 0; step <= kLastFetchStep && error->empty(); ++step) {
    std::vector<CURL*> handles;
    for (const auto& fetch : fetches) {
      if (fetch.step != step) continue;
      CURL* easy = curl_easy_init();
      curl_easy_setopt(easy, CURLOPT_URL, fetch.url.c_str());
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
      if (!fetch.range.empty()) curl_easy_setopt(easy, CURLOPT_RANGE, fetch.range.c_str());
      curl_multi_add_handle(multi, easy);
      handles.push_back(easy);
    }
    int running = 1;
    while (running > 0) {
      curl_multi_perform(multi, &running);
      if (running > 0) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->data.result != CURLE_OK && error->empty()) {
        *error = curl_easy_strerror(msg->data.result);
      }
    }
    for (CURL* easy : handles) {
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      if ((status < 200 || status >= 300) && error->empty()) *error = fmt::format("status {}", status);
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
  }
  const double ms = Ms(Clock::now() - start);
  curl_multi_cleanup(multi);
  return error->empty() ? ms : 0.0;
}

// The frames the launch itself waits for, at the client's frame rate: the
// engine puts the launch scene in place in the frame after the entry
// component asks for it; the version task's routine takes its first step a
// frame after its start; the version request sent in that step is polled in
// the next one; the finished request is collected a step later; the patch
// files, queued by the hot-update download, start at the download
// scheduler's next step; the readiness wait yields a frame before its first
// poll.
constexpr int kLaunchFrameWaits = 6;

// A fresh install of the demo by the client executable at the frame rate of
// the argument (the client's default, 60), from its start to StartGame (the version check, the signed hot update and
// its files, the split manifest, the reload, every module ready), beside its
// reference measured in the same run: the start of the same binary doing
// nothing, plus the launch's own fetches made with libcurl in the order the
// launch must keep, plus the launch's frame waits. The time shown is the
// launch's mean, the counters are medians; ratio = launch / reference.
void BM_ColdLaunchOfTheClient(benchmark::State& state) {
  if (!HasDemo() || !fs::exists(ClientBinary())) {
    state.SkipWithError("no packed demo or client binary in the build");
    return;
  }
  const int fps = static_cast<int>(state.range(0));
  TempFolder root("coldlaunch");
  const fs::path packaged = root.Path() / "packaged";
  const fs::path persistent = root.Path() / "persistent";
  CopyDemo(packaged, true);
  // The client's protected bundles open with the build's key.
  Security::KyrSecure::SetKeyFile((BuildDir() / "demo-keys" / "kyrsecure.key").string());
  devserver::Options serverOptions;
  serverOptions.root = BuildDir() / "contentnet";
  devserver::DevServer server(serverOptions);
  server.Start();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // Each part of every run, reported as the median over the runs: a run that
  // meets a slow disk (the preference store syncs) or a busy machine does not
  // stand for the others.
  std::vector<double> launches, starts, fetchTimes;
  const double frameMs = 1000.0 * kLaunchFrameWaits / fps;
  size_t fetches = 0;
  for (auto _ : state) {
    std::error_code ec;
    fs::remove_all(persistent, ec);
    fs::create_directories(persistent);
    const size_t before = server.Requests().size();
    const auto start = Clock::now();
    auto client = StartClient({"--packaged", packaged.string(), "--persistent", persistent.string(), "--service-base",
                               server.Base(), "--fps", std::to_string(fps), "--frames", "0"},
                              true);
    if (!client) {
      state.SkipWithError("the client did not start");
      break;
    }
    const bool started = WaitForLogLine(client->log, "[Module] StartGame", start + std::chrono::seconds(60));
    const auto launched = Clock::now() - start;
    std::vector<devserver::RequestRecord> seen = server.Requests();
    seen.erase(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(before));
    const bool stopped = StopClient(*client, started ? SIGTERM : SIGKILL);
    if (!started || !stopped) {
      state.SkipWithError(started ? "the client did not end cleanly" : "the launch did not reach StartGame");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(launched).count());
    std::string error;
    const double fetched = FetchMs(LaunchFetches(seen, server.Base()), &error);
    if (!error.empty()) {
      state.SkipWithError(("a reference fetch failed: " + error).c_str());
      break;
    }
    const double processStart = ProcessStartMs();
    launches.push_back(Ms(launched));
    starts.push_back(processStart);
    fetchTimes.push_back(fetched);
    fetches = seen.size();
  }
  curl_global_cleanup();
  server.Stop();
  if (launches.empty()) return;
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
  };
  const double referenceMs = median(starts) + median(fetchTimes) + frameMs;
  state.counters["launch_ms"] = median(launches);
  state.counters["ref_ms"] = referenceMs;
  state.counters["ref_start_ms"] = median(starts);
  state.counters["ref_fetch_ms"] = median(fetchTimes);
  state.counters["ref_frames_ms"] = frameMs;
  state.counters["fetches"] = static_cast<double>(fetches);
  state.counters["ratio"] = median(launches) / referenceMs;
}
BENCHMARK(BM_ColdLaunchOfTheClient)->Arg(60)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench_support::Iterations(9));

// The same fresh install in this process, ticked as fast as frames come
// (wall time, peak memory): version check, the demo's signed hot update (two
// bundles), the split manifest, reload, every module ready.
void BM_ColdLaunchToStartGame(benchmark::State& state) {
  if (!HasDemo()) {
    state.SkipWithError("no packed demo in the build");
    return;
  }
  TempFolder root("launch");
  CopyDemo(root.Path() / "packaged", true);
  RunLaunches(state, root.Path() / "packaged", BuildDir() / "contentnet", root.Path() / "persistent");
}
BENCHMARK(BM_ColdLaunchToStartGame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench_support::Iterations(5));

// The demo with a patch of 1,000 files of 64 KiB, signed with the demo key.
void BM_HotUpdateThousandFiles(benchmark::State& state) {
  if (!HasDemo()) {
    state.SkipWithError("no packed demo in the build");
    return;
  }
  constexpr int kFiles = 1000;
  constexpr size_t kFileSize = 64 * 1024;
  TempFolder root("hotupdate");
  CopyDemo(root.Path() / "packaged", false);
  const fs::path contentNet = root.Path() / "contentnet";
  fs::create_directories(contentNet);
  fs::copy(BuildDir() / "contentnet" / "client-api", contentNet / "client-api", fs::copy_options::recursive);
  const Json info = Json::parse(ReadText(contentNet / "client-api" / "version" / "info.json"));
  const Json config = Json::parse(ReadText(root.Path() / "packaged" / "Resources" / "config.json"));
  const std::string manifestName = AssetHelper::GetVersionManifestName(
      "patch", config["Version"].get<std::string>(), std::stoi(config["VersionCode"].get<std::string>()),
      info["data"]["hotFix"]["resVersion"].get<int>());

  // The files, then the manifest of their folder, then each under its MD5 name.
  const fs::path staging = root.Path() / "staging";
  const fs::path patch = contentNet / "TEST" / "android" / "patch";
  std::string body(kFileSize, '\0');
  uint32_t x = 2463534242u;
  for (int i = 0; i < kFiles; ++i) {
    for (char& c : body) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      c = static_cast<char>(x & 0xff);
    }
    WriteText(staging / "bulk" / fmt::format("file_{:04}.bundle", i), body);
  }
  const std::string manifest = cobaltpack::BuildManifest(staging, false);
  WriteText(patch / manifestName, manifest);
  const auto secret = cobaltpack::ReadSigningSecretKey(BuildDir() / "demo-keys" / "manifest-signing.key");
  const auto sig = cobaltpack::Sign(secret, std::vector<uint8_t>(manifest.begin(), manifest.end()));
  WriteText(patch / (manifestName + ".sig"), std::string(sig.begin(), sig.end()));
  for (const auto& entry : fs::directory_iterator(staging / "bulk")) {
    const std::string text = ReadText(entry.path());
    const std::string md5 = MD5Helper::GetMd5(std::string_view(text));
    fs::create_directories(patch / "bulk");
    fs::copy_file(entry.path(),
                  patch / "bulk" / (entry.path().stem().string() + "_" + md5 + entry.path().extension().string()));
  }

  RunLaunches(state, root.Path() / "packaged", contentNet, root.Path() / "persistent");
  int installed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(root.Path() / "persistent" / "bulk", ec), end; !ec && it != end; it.increment(ec)) {
    installed += it->path().extension() == ".bundle" ? 1 : 0;
  }
  if (installed != kFiles) state.SkipWithError("the hot update did not install every file");
  state.SetItemsProcessed(state.iterations() * kFiles);
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_HotUpdateThousandFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench_support::Iterations(3));

}  // namespace
