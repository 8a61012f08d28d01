// Shared pieces of the benchmarks: a temporary folder, running a command
// line tool quietly, and an engine with its own folders ticked in real time.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/AssetBundleMgr.h"
#include "assets/AssetModule.h"
#include "assets/CDNConfig.h"
#include "assets/CacheModule.h"
#include "assets/DownloadScheduler.h"
#include "assets/KyrSecure.h"
#include "assets/LoadModule.h"
#include "assets/LoadScheduler.h"
#include "assets/config/GameSettingData.h"
#include "assets/config/HotFixConfig.h"
#include "boot/ModuleManager.h"
#include "common/ProcessReset.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/Loom.h"
#include "core/TimerModule.h"
#include "engine/Engine.h"
#include "engine/Log.h"

extern char** environ;

namespace bench_support {

namespace fs = std::filesystem;

// A folder below the system's temporary folder, removed with everything in it.
// Protected table bundles "decrypted" by a stand-in of the native library
// that hands back the bytes after the header, so benchmarks need no key.
inline void InstallPassThroughDecryption() {
  Lumora::GameFramework::Security::KyrSecure::NativeApi api;
  api.init = [] { return 0; };
  api.decryptBundle = [](const unsigned char* payload, size_t length, const char*, unsigned char* out,
                         size_t capacity, size_t* outLength) {
    if (length < 5 || length - 5 > capacity) return 1;
    std::memcpy(out, payload + 5, length - 5);
    *outLength = length - 5;
    return 0;
  };
  Lumora::GameFramework::Security::KyrSecure::InstallNativeApi(api);
}

inline void Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A listening socket on a free port of 127.0.0.1; its port in *port.
inline int ListenLoopback(int backlog, int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(fd, backlog);
  socklen_t length = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  *port = ntohs(addr.sin_port);
  return fd;
}

class TempFolder {
 public:
  explicit TempFolder(const std::string& what) {
    m_path = fs::temp_directory_path() / ("cobalt-" + what + "-bench-" + std::to_string(::getpid()));
    fs::create_directories(m_path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

// Runs a program found on PATH with its standard output discarded; true when
// it ran and exited with 0.
inline bool Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An engine with its own folders and the given "config", on the steady
// clock; frames are ticked as fast as they come.
class BenchEngine {
 public:
  BenchEngine(const fs::path& root, std::string_view configJson) {
    engine::Logger::SetStderrEnabled(false);
    engine::EngineOptions options;
    options.persistentDataPath = (root / "persistent").string();
    options.packagedPath = (root / "packaged").string();
    options.usePreferences = false;
    fs::create_directories(options.persistentDataPath);
    fs::create_directories(root / "packaged" / "Resources");
    std::ofstream(root / "packaged" / "Resources" / "config.json") << configJson;
    testing_support::ResetClientProcess();
    m_engine = std::make_unique<engine::Engine>(options);
  }
  ~BenchEngine() {
    m_engine.reset();
    testing_support::ResetClientProcess();
  }
  BenchEngine(const BenchEngine&) = delete;
  BenchEngine& operator=(const BenchEngine&) = delete;

  void Tick() {
    const auto now = Clock::now();
    m_engine->Tick(static_cast<float>(std::chrono::duration<double>(now - m_last).count()));
    m_last = now;
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::unique_ptr<engine::Engine> m_engine;
  Clock::time_point m_last = Clock::now();
};

// An engine over the packaged content that writeContent lays out, with the
// loading modules (timer, asset, cache, load) registered and initialised and
// protected bundles opened by the pass-through stand-in.
class LoadingWorld {
 public:
  LoadingWorld(const std::string& what, const std::function<void(const fs::path& packaged)>& writeContent) {
    static int counter = 0;
    m_root = fs::temp_directory_path() /
             ("cobalt-" + what + "-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(m_root);
    engine::Logger::SetStderrEnabled(false);
    engine::EngineOptions options;
    options.persistentDataPath = (m_root / "persistent").string();
    options.packagedPath = (m_root / "packaged").string();
    options.usePreferences = false;
    fs::create_directories(options.persistentDataPath);
    writeContent(options.packagedPath);
    testing_support::ResetClientProcess();
    m_engine = std::make_unique<engine::Engine>(options);
    using namespace Lumora::GameFramework;
    Debuger::LogLevel = Debuger::Level::EXCEPTION;
    InstallPassThroughDecryption();
    auto& modules = ModuleManager::Instance();
    modules.Add<TimerModule>(true);
    modules.Add<AssetModule>(true);
    modules.Add<CacheModule>(true);
    modules.Add<LoadModule>(true);
    AssetModule::Instance()->Init();
    loads = LoadModule::Instance();
    loads->Init();
  }
  virtual ~LoadingWorld() {
    m_engine.reset();
    testing_support::ResetClientProcess();
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }
  LoadingWorld(const LoadingWorld&) = delete;
  LoadingWorld& operator=(const LoadingWorld&) = delete;

  void Frame() {
    loads->Update(1.0f / 60.0f);
    m_engine->Tick(1.0f / 60.0f);
  }

  Lumora::GameFramework::LoadModule* loads = nullptr;

 private:
  fs::path m_root;
  std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace bench_support
