// The launch end to end against the development content server: the cold
// launch of the packed demo to StartGame (wall time, peak memory), and the
// hot update of 1,000 files of 64 KiB generated for the run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "BenchSupport.h"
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
#include "tools/CobaltPack.h"
#include "tools/DevServer.h"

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
// folder, ticked in real time until the game starts; false after 60 s.
bool LaunchOnce(const fs::path& packaged, const fs::path& persistent, const std::string& serviceBase) {
  ResetProcess();
  std::error_code ec;
  fs::remove_all(persistent, ec);
  fs::create_directories(persistent);
  std::atomic<bool> started{false};
  const int listener = engine::Logger::AddListener([&started](const engine::LogEntry& e) {
    if (e.message == "[Module] StartGame") started = true;
  });
  bool ok = false;
  {
    engine::EngineOptions options;
    options.persistentDataPath = persistent.string();
    options.packagedPath = packaged.string();
    engine::Engine engine(options);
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
    if (!LaunchOnce(packaged, persistent, server.Base())) {
      state.SkipWithError("the launch did not reach StartGame");
      break;
    }
    peak = std::max(peak, PeakRssKiB());
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
  server.Stop();
}

// A fresh install of the demo: version check, the demo's signed hot update
// (two bundles), the split manifest, reload, every module ready.
void BM_ColdLaunchToStartGame(benchmark::State& state) {
  if (!HasDemo()) {
    state.SkipWithError("no packed demo in the build");
    return;
  }
  TempFolder root("launch");
  CopyDemo(root.Path() / "packaged", true);
  RunLaunches(state, root.Path() / "packaged", BuildDir() / "contentnet", root.Path() / "persistent");
}
BENCHMARK(BM_ColdLaunchToStartGame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
BENCHMARK(BM_HotUpdateThousandFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
