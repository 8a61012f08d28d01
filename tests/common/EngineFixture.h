// An engine on a scripted clock, stepped frame by frame, with its own
// persistent and packaged folders. Log lines are captured, not printed.
// A test fails when engine objects are still alive once the engine has
// stopped (scene objects, assets and meshes all go with it): whatever is left
// is held by something that outlived the engine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace testing_support {

// Collects log entries while it lives; entries may come from any thread
// (Entries() only once the writing threads are done).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<engine::LogEntry>& Entries() const { return m_entries; }
  std::vector<std::string> Messages(engine::LogType type) const;
  size_t Count(engine::LogType type) const;
  bool Contains(std::string_view text) const;
  void Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
  }

 private:
  int m_id = 0;
  bool m_stderrWas = true;
  mutable std::mutex m_mutex;
  std::vector<engine::LogEntry> m_entries;
};

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  // Options before the engine starts; override in a derived SetUp before calling StartEngine().
  engine::EngineOptions MakeOptions();
  void StartEngine(engine::EngineOptions options);
  void StopEngine();

  void Step(int frames = 1, float dt = kStep);

  // For a test that keeps objects past the engine on purpose: that many
  // objects may still be alive at tear-down (the test frees them itself).
  void KeepObjectsAfterStop(size_t count) { m_keptAfterStop = count; }
  // Every live object, named with its type.
  std::vector<std::string> ObjectsLeft() const;
  // The tear-down check: a failure naming the objects alive beyond those
  // alive when the test began (and those kept on purpose).
  void ExpectNoObjectsLeft();

  engine::Engine& Engine() { return *m_engine; }
  engine::ScriptedClock& Clock() { return *m_clock; }

  TempDir m_dir;
  LogCapture m_log;
  std::shared_ptr<engine::ScriptedClock> m_clock;
  std::unique_ptr<engine::Engine> m_engine;
  // Set false in a derived SetUp to start the engine yourself.
  bool m_autoStart = true;

 private:
  size_t m_liveAtStart = 0;
  size_t m_keptAfterStop = 0;
};

}  // namespace testing_support
