#include "app/ClientApp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/ClientLayers.h"
#include "app/FirstScene.h"
#include "assets/config/HotFixConfig.h"
#include "core/Loom.h"
#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/JobSystem.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/WebSocket.h"
#include "engine/render/CameraRendering.h"
#include "engine/video/ffmpeg/FfmpegVideoDecoder.h"
#include "net/rpc/ClientEngine.h"
#include "platform/sdk/headless/HeadlessSdk.h"
#include "ui/GooglePlayGamesPlatformManager.h"

namespace cobalt_app {
namespace {
std::atomic<bool> g_stopRequested{false};
// Until the game sets a rate of its own.
constexpr int kDefaultFrameRate = 60;
}  // namespace

void RequestStop() { g_stopRequested = true; }

void ShutdownClient(std::unique_ptr<engine::Engine> engine) {
  if (engine) {
    engine->Quit();
    engine.reset();
  }
  qbgame::Headless::HeadlessSdk::Uninstall();
  com::tdnn::ClientEngine::Close();
  engine::WebSocket::Shutdown();
  engine::HttpClient::Shutdown();
  Lumora::GameFramework::Loom::Shutdown();
  engine::JobSystem::Shutdown();
}

int RunClient(const AppOptions& options) {
  engine::Logger::SetFilter(options.logLevel);
  std::error_code ec;
  std::filesystem::create_directories(options.persistentPath, ec);
  if (ec) {
    engine::Debug::LogError(fmt::format("cannot create the persistent folder '{}': {}", options.persistentPath,
                                        ec.message()));
    return 1;
  }
  if (!std::filesystem::is_directory(options.packagedPath)) {
    engine::Debug::LogError(fmt::format("the packaged folder '{}' does not exist", options.packagedPath));
    return 1;
  }

  engine::EngineOptions engineOptions;
  engineOptions.persistentDataPath = std::filesystem::absolute(options.persistentPath).lexically_normal().string();
  engineOptions.packagedPath = std::filesystem::absolute(options.packagedPath).lexically_normal().string();
  engineOptions.fixedFrameRate = options.frameRate.value_or(0);
  auto engine = std::make_unique<engine::Engine>(engineOptions);
  // The platform SDK's Java side, headless: a plain session for every login.
  qbgame::Headless::HeadlessSdk::Install();
  // The video players decode their clips.
  engine::InstallFfmpegVideoDecoder();
  engine::Application::SetTargetFrameRate(kDefaultFrameRate);
  engine::Debug::LogFormat("engine started: persistent '{}', packaged '{}'", engineOptions.persistentDataPath,
                           engineOptions.packagedPath);

  if (!options.serviceBase.empty()) {
    if (std::string error = Lumora::GameFramework::HotFixConfig::OverrideBaseAddresses(options.serviceBase);
        !error.empty()) {
      engine::Debug::LogError(fmt::format("--service-base: {}", error));
      return 2;
    }
  }
  if (!options.caFile.empty()) {
    std::error_code missing;
    if (!std::filesystem::is_regular_file(options.caFile, missing)) {
      engine::Debug::LogError(fmt::format("--ca-file: '{}' is not a file", options.caFile));
      return 2;
    }
    engine::WebSocket::SetCaFile(options.caFile);
  }
  // Before the first scene: the module list reads whether this is a PC or ChromeOS device.
  Lumora::GameFramework::GooglePlayGamesPlatformManager::Init();
  Lumora::GameFramework::RegisterClientLayers();
  RegisterFirstScene();
  engine::SceneManager::LoadScene(kFirstSceneName);

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto due = last;
  int frame = 0;
  bool frameRecordLogged = false;
  bool meshDrawsLogged = false;
  int loggedMeshDraws = 0;
  const auto done = [&] {
    return g_stopRequested || engine->QuitRequested() || (options.frames != 0 && frame >= options.frames);
  };
  while (!done()) {
    // The first frame runs at once, each later one a frame period after the
    // one before. The target frame rate may change at run time (the scripts set it).
    if (frame > 0) {
      const int fps = engine::Application::TargetFrameRate() > 0 ? engine::Application::TargetFrameRate()
                                                                  : kDefaultFrameRate;
      due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      // Requests that end meanwhile are handed over as they end, so that what
      // waits for one goes on now rather than in the next frame.
      while (!engine->QuitRequested() && engine::HttpClient::WaitForFinished(due)) engine::HttpClient::Dispatch();
      if (done()) break;
      if (Clock::now() - due > std::chrono::milliseconds(100)) due = Clock::now();  // fell behind: don't catch up
    }
    const auto now = Clock::now();
    // A long stall (debugger, suspended process) counts as one slow frame.
    const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.25f);
    last = now;
    engine->Tick(dt);
    ++frame;
    if (options.logFrameRecord && !frameRecordLogged) {
      const engine::FrameRecord& record = engine::CameraRendering::LastFrame();
      if (record.imageSteps > 0 || record.blits > 0) {
        frameRecordLogged = true;
        loggedMeshDraws = record.meshDraws;
        engine::Debug::Log("frame record: " + record.Summary());
      }
    } else if (options.logFrameRecord && !meshDrawsLogged) {
      // Meshes combined at the end of that frame draw from the next one on.
      const engine::FrameRecord& record = engine::CameraRendering::LastFrame();
      if (record.meshDraws != loggedMeshDraws) {
        meshDrawsLogged = true;
        engine::Debug::Log("frame record: " + record.Summary());
      }
    }
  }
  engine::Debug::LogFormat("quitting after {} frames", frame);
  ShutdownClient(std::move(engine));
  return 0;
}

}  // namespace cobalt_app
