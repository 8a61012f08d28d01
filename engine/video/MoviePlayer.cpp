#include "engine/video/MoviePlayer.h"

#include <filesystem>

#include "engine/Time.h"

namespace engine {

namespace {

bool IsUrl(const std::string& path) { return path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0; }

}  // namespace

std::unordered_map<std::string, MoviePlayer::Info>& MoviePlayer::Table() {
  static std::unordered_map<std::string, Info> table;
  return table;
}

MoviePlayer::Info MoviePlayer::InfoOf(const std::string& path) {
  auto it = Table().find(path);
  return it != Table().end() ? it->second : Info{};
}

void MoviePlayer::SetStatus(MovieStatus status) {
  if (m_status == status) return;
  m_status = status;
  if (m_onStatus) m_onStatus(status);
}

void MoviePlayer::SetFile(const std::string& path) {
  m_fileChanged = path != m_file;
  m_file = path;
}

void MoviePlayer::Prepare() {
  if (m_status == MovieStatus::Playing) return;
  if (m_fileChanged || m_status == MovieStatus::Error) {
    ++m_loads;
    m_fileChanged = false;
  }
  m_prepareFrames = 1;
  SetStatus(MovieStatus::Prep);
}

void MoviePlayer::Start() {
  if (m_status == MovieStatus::Playing) return;
  if (m_status == MovieStatus::Ready) {
    ++m_starts;
    m_time = static_cast<double>(m_seekFrame) / 30.0;
    m_seekFrame = 0;
    SetStatus(MovieStatus::Playing);
    return;
  }
  // From Stop or PlayEnd: prepare, then play.
  m_startWhenReady = true;
  if (m_status != MovieStatus::Prep) Prepare();
}

void MoviePlayer::Stop() {
  m_startWhenReady = false;
  m_prepareFrames = -1;
  SetStatus(MovieStatus::Stop);
}

void MoviePlayer::StopForSeek() { Stop(); }

void MoviePlayer::Step(float dt) {
  if (m_prepareFrames > 0 && --m_prepareFrames == 0) {
    m_prepareFrames = -1;
    std::error_code ec;
    if (!IsUrl(m_file) && !std::filesystem::is_regular_file(m_file, ec)) {
      SetStatus(MovieStatus::Error);
      return;
    }
    auto it = Table().find(m_file);
    m_info = it != Table().end() ? it->second : Info{};
    SetStatus(MovieStatus::Ready);
    if (m_startWhenReady && m_status == MovieStatus::Ready) {
      m_startWhenReady = false;
      Start();
    }
    return;
  }
  if (m_status != MovieStatus::Playing || m_paused) return;
  m_time += dt;
  if (m_time < m_info.duration) return;
  if (m_loop) {
    m_time = 0;
    return;
  }
  SetStatus(MovieStatus::PlayEnd);
}

void MovieController::Update() { m_player.Step(Time::DeltaTime()); }

}  // namespace engine
