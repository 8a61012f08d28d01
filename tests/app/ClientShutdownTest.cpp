#include "app/ClientApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "app/AppOptions.h"
#include "common/ProcessReset.h"
#include "common/TempDir.h"
#include "core/Loom.h"
#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/ThreadPool.h"

namespace {

using Lumora::GameFramework::Loom;
using Lumora::GameFramework::LoomBase;

size_t ThreadsOfThisProcess() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

class ClientShutdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_stderrWas = engine::Logger::StderrEnabled();
    engine::Logger::SetStderrEnabled(false);
    // A sanitizer runtime starts a thread of its own with the first thread
    // made; it lives to the end and is not ours to stop.
    std::thread([] {}).join();
    m_threadsBefore = ThreadsOfThisProcess();
  }
  void TearDown() override {
    testing_support::ResetClientProcess();
    engine::Logger::SetStderrEnabled(m_stderrWas);
  }

  testing_support::TempDir m_dir;
  size_t m_threadsBefore = 0;
  bool m_stderrWas = true;
};

TEST_F(ClientShutdownTest, NoTransferOrWorkerThreadOutlivesTheShutdown) {
  engine::EngineOptions options;
  options.persistentDataPath = (m_dir / "persistent").string();
  options.packagedPath = (m_dir / "packaged").string();
  std::filesystem::create_directories(options.persistentDataPath);
  std::filesystem::create_directories(options.packagedPath);
  auto client = std::make_unique<engine::Engine>(options);

  // One transfer and one work item, both finished: their threads stay idle.
  std::ofstream(m_dir / "file.txt") << "local";
  auto request = engine::HttpRequest::Get("file://" + (m_dir / "file.txt").string());
  request->Send();
  bool worked = false;
  Loom::RunAsync(std::make_shared<LoomBase>(), [&](LoomBase*) { worked = true; });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((!request->IsDone() || Loom::NumThreads() > 0) && std::chrono::steady_clock::now() < until) {
    client->Tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(request->State(), engine::HttpRequestState::Finished);
  ASSERT_TRUE(worked);
  ASSERT_GT(ThreadsOfThisProcess(), m_threadsBefore);

  cobalt_app::ShutdownClient(std::move(client));
  EXPECT_EQ(engine::Engine::Current(), nullptr);
  EXPECT_FALSE(engine::HttpClient::IsRunning());
  EXPECT_EQ(engine::ThreadPool::Shared().RunningThreads(), 0u);
  EXPECT_EQ(ThreadsOfThisProcess(), m_threadsBefore);

  cobalt_app::ShutdownClient(nullptr);  // a second one finds nothing to stop
  EXPECT_EQ(ThreadsOfThisProcess(), m_threadsBefore);
}

TEST_F(ClientShutdownTest, TheClientEndsWithNoThreadButItsOwn) {
  // The demo against a service that is not there: the launch's version check
  // starts the transfer thread and fails.
  cobalt_app::AppOptions options = cobalt_app::DefaultOptions();
  options.persistentPath = (m_dir / "persistent").string();
  options.serviceBase = "http://127.0.0.1:1";
  options.frames = 30;
  options.frameRate = 300;
  size_t threadsAtTheEnd = 0;
  const int listener = engine::Logger::AddListener([&](const engine::LogEntry& e) {
    if (e.message.rfind("quitting after", 0) == 0) threadsAtTheEnd = ThreadsOfThisProcess();
  });
  const int status = cobalt_app::RunClient(options);
  engine::Logger::RemoveListener(listener);
  ASSERT_EQ(status, 0);
  EXPECT_GT(threadsAtTheEnd, m_threadsBefore);
  EXPECT_EQ(ThreadsOfThisProcess(), m_threadsBefore);
  EXPECT_FALSE(engine::HttpClient::IsRunning());
}

}  // namespace
