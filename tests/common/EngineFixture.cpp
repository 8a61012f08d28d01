#include "common/EngineFixture.h"

#include <filesystem>

namespace testing_support {

LogCapture::LogCapture() {
  m_stderrWas = engine::Logger::StderrEnabled();
  engine::Logger::SetStderrEnabled(false);
  m_id = engine::Logger::AddListener([this](const engine::LogEntry& e) { m_entries.push_back(e); });
}

LogCapture::~LogCapture() {
  engine::Logger::RemoveListener(m_id);
  engine::Logger::SetStderrEnabled(m_stderrWas);
}

std::vector<std::string> LogCapture::Messages(engine::LogType type) const {
  std::vector<std::string> out;
  for (const auto& e : m_entries) {
    if (e.type == type) out.push_back(e.message);
  }
  return out;
}

size_t LogCapture::Count(engine::LogType type) const {
  size_t n = 0;
  for (const auto& e : m_entries) n += e.type == type ? 1 : 0;
  return n;
}

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& e : m_entries) {
    if (e.message.find(text) != std::string::npos) return true;
  }
  return false;
}

engine::EngineOptions EngineTest::MakeOptions() {
  engine::EngineOptions options;
  options.persistentDataPath = (m_dir.Path() / "persistent").string();
  options.packagedPath = (m_dir.Path() / "packaged").string();
  std::filesystem::create_directories(options.persistentDataPath);
  std::filesystem::create_directories(options.packagedPath);
  m_clock = std::make_shared<engine::ScriptedClock>();
  options.clock = m_clock;
  return options;
}

void EngineTest::SetUp() {
  engine::Logger::SetFilter(engine::LogType::Log);
  if (m_autoStart) StartEngine(MakeOptions());
}

void EngineTest::TearDown() { StopEngine(); }

void EngineTest::StartEngine(engine::EngineOptions options) {
  if (!options.clock) {
    m_clock = std::make_shared<engine::ScriptedClock>();
    options.clock = m_clock;
  }
  m_engine = std::make_unique<engine::Engine>(std::move(options));
}

void EngineTest::StopEngine() { m_engine.reset(); }

void EngineTest::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) m_engine->Tick(dt);
}

}  // namespace testing_support
