#include "common/EngineFixture.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <typeinfo>

#include "engine/Object.h"

namespace testing_support {

LogCapture::LogCapture() {
  m_stderrWas = engine::Logger::StderrEnabled();
  engine::Logger::SetStderrEnabled(false);
  m_id = engine::Logger::AddListener([this](const engine::LogEntry& e) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(e);
  });
}

LogCapture::~LogCapture() {
  engine::Logger::RemoveListener(m_id);
  engine::Logger::SetStderrEnabled(m_stderrWas);
}

std::vector<std::string> LogCapture::Messages(engine::LogType type) const {
  std::lock_guard lock(m_mutex);
  std::vector<std::string> out;
  for (const auto& e : m_entries) {
    if (e.type == type) out.push_back(e.message);
  }
  return out;
}

size_t LogCapture::Count(engine::LogType type) const {
  std::lock_guard lock(m_mutex);
  size_t n = 0;
  for (const auto& e : m_entries) n += e.type == type ? 1 : 0;
  return n;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(m_mutex);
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
  m_liveAtStart = engine::ObjectTable::LiveCount();
  if (m_autoStart) StartEngine(MakeOptions());
}

void EngineTest::TearDown() {
  StopEngine();
  ExpectNoObjectsLeft();
}

void EngineTest::ExpectNoObjectsLeft() {
  const size_t live = engine::ObjectTable::LiveCount();
  if (live > m_liveAtStart + m_keptAfterStop) {
    std::string names;
    for (const std::string& n : ObjectsLeft()) names += "\n  " + n;
    ADD_FAILURE() << (live - m_liveAtStart) << " engine object(s) outlived the engine:" << names;
  }
}

std::vector<std::string> EngineTest::ObjectsLeft() const {
  const std::vector<engine::Object*> live = engine::ObjectTable::LiveObjects();
  std::vector<std::string> out;
  for (const engine::Object* o : live) {
    int status = 0;
    char* type = abi::__cxa_demangle(typeid(*o).name(), nullptr, nullptr, &status);
    out.push_back(fmt::format("'{}' ({})", o->Name(), status == 0 && type ? type : typeid(*o).name()));
    std::free(type);
  }
  return out;
}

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
