// A fixture for the download tests: an engine on a scripted clock with its
// own folders, a "config" resource (version 1.2.3, code 45), a loopback
// server, and the client's process state as a new process has it, before
// and after.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "assets/CDNConfig.h"
#include "assets/CDNRetryData.h"
#include "assets/DownloadScheduler.h"
#include "assets/DownloadWorkBase.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/config/HotFixConfig.h"
#include "common/TestHttpServer.h"
#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/Debuger.h"
#include "core/Loom.h"
#include "core/MD5Helper.h"
#include "engine/Application.h"
#include "engine/HttpClient.h"

namespace download_testing {

using namespace Lumora::GameFramework;

// Bytes that differ from position to position, so a misplaced range shows.
inline std::string Body(size_t size, unsigned seed = 7) {
  std::mt19937 rng(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(rng() & 0xff);
  return out;
}

inline std::string Md5(const std::string& bytes) { return MD5Helper::GetMd5(std::string_view(bytes)); }

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

inline void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class DownloadTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    WriteConfig(R"({"Version": "1.2.3", "VersionCode": "45", "DownloadThread": 5})");
  }

  std::filesystem::path Packaged() const { return engine::Application::StreamingAssetsPath(); }
  std::filesystem::path Persistent() const { return engine::Application::PersistentDataPath(); }

  void WriteConfig(const std::string& json) {
    WriteAll(Packaged() / "Resources" / "config.json", json);
    ConfigData::Reset();
  }
  void WriteResource(const std::string& name, const std::string& text) {
    WriteAll(Packaged() / "Resources" / name, text);
  }

  // Steps frames (a scripted 1/60 s each) until done, at most `seconds` of wall time.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10.0,
                const std::function<void()>& eachFrame = nullptr) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Step();
      if (eachFrame) eachFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Every request the server saw for the path, in order, by its Range header.
  std::vector<std::string> Ranges(const testing_support::TestHttpServer& from, const std::string& path) const {
    std::vector<std::string> out;
    for (const auto& r : from.Requests()) {
      if (r.path == path) out.push_back(r.Header("Range"));
    }
    return out;
  }

  testing_support::TestHttpServer server;
};

}  // namespace download_testing
