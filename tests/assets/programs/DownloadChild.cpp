// The download process of the kill test: fetches one file with a streaming
// download work, as the client does, and exits 0 when it was installed.
//   cobalt-download-child <persistent folder> <base address> <group> <relative path> <md5>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "assets/CDNConfig.h"
#include "assets/FileStreamingDownloaderWork.h"
#include "assets/config/HotFixConfig.h"
#include "core/ErrorCode.h"
#include "engine/Engine.h"

using namespace Lumora::GameFramework;

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s <persistent folder> <base address> <group> <relative path> <md5>\n", argv[0]);
    return 2;
  }
  engine::EngineOptions options;
  options.persistentDataPath = argv[1];
  options.packagedPath = std::string(argv[1]) + "-packaged";
  options.usePreferences = false;
  std::filesystem::create_directories(options.packagedPath);
  engine::Engine engine(options);

  CDNConfig::Init(argv[2], "", {}, false);
  auto work = std::make_shared<FileStreamingDownloaderWork>(argv[3], argv[4], argv[5], &HotFixConfig::GetHotFixUrl);
  work->Run();
  while (!work->IsFinish) {
    engine.Tick(1.0f / 60.0f);
    work->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::fprintf(stderr, "download ended: %s %s\n", ErrorCodeName(work->ErrorCode), work->ErrorMsg.c_str());
  return work->ErrorCode == ErrorCode::SUCCESS ? 0 : 1;
}
