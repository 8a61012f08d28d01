/*
 * Keeps the state of the audio middleware in memory and plays no sound. Sheets are looked for on
 * disk and stored by name; Start appends a playback to m_playbacks and notes it as its source's
 * newest, and the status queries work out from that record and the real-time clock whether it
 * still plays. Playback records are flagged as stopped but not erased, because an id is the
 * record's index plus one. A sheet must be added before a cue of it can start.
 */
#include "engine/audio/AudioMiddleware.h"

#include <filesystem>
#include <limits>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

AudioMiddleware* AudioMiddleware::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->Audio() : nullptr;
}

HeadlessAudio* HeadlessAudio::Current() { return dynamic_cast<HeadlessAudio*>(AudioMiddleware::Current()); }

namespace {

// A relative path that is not found as it is names a file of the packaged storage.
bool IsFile(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return true;
  const std::filesystem::path p(path);
  return p.is_relative() && !Application::StreamingAssetsPath().empty() &&
         std::filesystem::is_regular_file(std::filesystem::path(Application::StreamingAssetsPath()) / p, ec);
}

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool HeadlessAudio::RegisterSettingsFile(const std::string& path) {
  if (!IsFile(path)) return false;
  m_settingsFile = path;
  ++m_settingsRegistrations;
  return true;
}

// Only the acb path is checked; the awb path is stored as given. Adding a name again replaces its
// paths, counts as another add and leaves running playbacks alone.
bool HeadlessAudio::AddCueSheet(const std::string& name, const std::string& acbPath, const std::string& awbPath) {
  if (!IsFile(acbPath)) return false;
  m_sheets[name] = Sheet{acbPath, awbPath};
  ++m_sheetAdds;
  return true;
}

void HeadlessAudio::RemoveCueSheet(const std::string& name) {
  if (m_sheets.erase(name) == 0) return;
  ++m_sheetRemoves;
  for (Playback& p : m_playbacks) {
    if (p.sheet == name) p.stopped = true;
  }
}

bool HeadlessAudio::IsCueSheetLoaded(const std::string& name) const { return m_sheets.count(name) != 0; }

void HeadlessAudio::SetCategoryControl(const std::string& category, const std::string& control, float value) {
  m_controls[{category, control}] = value;
}

float HeadlessAudio::Control(const std::string& category, const std::string& control) const {
  auto it = m_controls.find({category, control});
  return it == m_controls.end() ? std::numeric_limits<float>::quiet_NaN() : it->second;
}

int HeadlessAudio::CreateSource(bool use3D, bool lowLatency) {
  const int id = m_nextSource++;
  Source& s = m_sources[id];
  s.use3D = use3D;
  s.lowLatency = lowLatency;
  return id;
}

// Playbacks are stopped first but stay in the list with this source's id. As source ids come from
// a counter that only rises, no later source picks them up.
void HeadlessAudio::DestroySource(int source) {
  StopSource(source);
  m_sources.erase(source);
}

void HeadlessAudio::SetSourceEnabled(int source, bool enabled) {
  auto it = m_sources.find(source);
  if (it != m_sources.end()) it->second.enabled = enabled;
}

void HeadlessAudio::SetSource3D(int source, bool use3D) {
  auto it = m_sources.find(source);
  if (it != m_sources.end()) it->second.use3D = use3D;
}

void HeadlessAudio::SetSourcePosition(int source, const Vector3& position) {
  auto it = m_sources.find(source);
  if (it != m_sources.end()) it->second.position = position;
}

const HeadlessAudio::Source* HeadlessAudio::FindSource(int source) const {
  auto it = m_sources.find(source);
  return it == m_sources.end() ? nullptr : &it->second;
}

AudioSourceStatus HeadlessAudio::SourceStatus(int source) const {
  const Source* s = FindSource(source);
  if (!s) return AudioSourceStatus::Stop;
  // A failed start outranks the playback before it, so the source reads as Error even while an
  // older cue plays on, until a later start succeeds.
  if (s->failed) return AudioSourceStatus::Error;
  const Playback* p = FindPlayback(s->last);
  if (!p || p->stopped) return AudioSourceStatus::Stop;
  return Ended(*p) ? AudioSourceStatus::PlayEnd : AudioSourceStatus::Playing;
}

uint32_t HeadlessAudio::Start(int source, const std::string& sheet, const std::string& cue) {
  auto src = m_sources.find(source);
  if (src == m_sources.end()) return 0;
  if (!IsCueSheetLoaded(sheet)) {
    // Set before the handler runs, so that a handler asking for the source's status gets Error.
    src->second.failed = true;
    if (m_onError) m_onError("cue sheet not loaded: " + sheet);
    return 0;
  }
  // The stop cues end what they name, then end themselves.
  const bool stopAll = cue == kStopAllCue;
  const bool stopOne = !stopAll && EndsWith(cue, kStopSuffix);
  if (stopAll || stopOne) {
    // The suffix has 5 characters, so "door_stop" (9) leaves "door".
    const std::string target = stopOne ? cue.substr(0, cue.size() - std::string_view(kStopSuffix).size()) : "";
    // Runs before the new playback is appended, so a stop cue does not flag itself.
    for (Playback& p : m_playbacks) {
      if (p.source == source && (stopAll || p.cue == target)) p.stopped = true;
    }
  }
  Playback p;
  // The first playback gets id 1 at index 0. Find and FindPlayback rely on this, so records must
  // not be erased or reordered.
  p.id = static_cast<uint32_t>(m_playbacks.size() + 1);
  p.source = source;
  p.sheet = sheet;
  p.cue = cue;
  p.startTime = Time::RealtimeSinceStartupAsDouble();
  if (stopAll || stopOne) {
    // A duration of 0 has ended by the first query, yet the stop cue gets a real id and becomes
    // the newest playback, so the source then reads PlayEnd.
    p.duration = 0;
  } else if (auto d = m_durations.find(cue); d != m_durations.end()) {
    p.duration = d->second;
  }
  m_playbacks.push_back(std::move(p));
  // p has been moved from, so the id is read back from the stored record.
  src->second.last = m_playbacks.back().id;
  src->second.failed = false;
  return m_playbacks.back().id;
}

void HeadlessAudio::StopSource(int source) {
  for (Playback& p : m_playbacks) {
    if (p.source == source) p.stopped = true;
  }
}

HeadlessAudio::Playback* HeadlessAudio::Find(uint32_t playback) {
  if (playback == 0 || playback > m_playbacks.size()) return nullptr;
  return &m_playbacks[playback - 1];
}

// The pointer lasts only until the next Start, which may reallocate the list.
const HeadlessAudio::Playback* HeadlessAudio::FindPlayback(uint32_t playback) const {
  if (playback == 0 || playback > m_playbacks.size()) return nullptr;
  return &m_playbacks[playback - 1];
}

// Worked out on each query, with nothing stored: a duration of 2 begun at 10 ends once the clock
// reads 12, and a negative one does not end by itself.
bool HeadlessAudio::Ended(const Playback& p) const {
  return p.duration >= 0 && Time::RealtimeSinceStartupAsDouble() - p.startTime >= p.duration;
}

AudioPlaybackStatus HeadlessAudio::PlaybackStatus(uint32_t playback) const {
  const Playback* p = FindPlayback(playback);
  if (!p || p->stopped || Ended(*p)) return AudioPlaybackStatus::Removed;
  return AudioPlaybackStatus::Playing;
}

int HeadlessAudio::CurrentBlock(uint32_t playback) const {
  const Playback* p = FindPlayback(playback);
  return p ? p->block : -1;
}

void HeadlessAudio::SetNextBlock(uint32_t playback, int block) {
  Playback* p = Find(playback);
  if (!p || p->stopped) return;
  p->block = block;
  ++p->blockMoves;
}

void HeadlessAudio::StopPlayback(uint32_t playback) {
  if (Playback* p = Find(playback)) p->stopped = true;
}

int HeadlessAudio::ActiveCount(const std::string& cue) const {
  int count = 0;
  for (const Playback& p : m_playbacks) {
    if (p.cue == cue && !p.stopped && !Ended(p)) ++count;
  }
  return count;
}

void HeadlessAudio::SetBusLevels(const std::string& bus, std::vector<float> peaks, std::vector<float> holds) {
  m_levels[bus] = {std::move(peaks), std::move(holds)};
}

// The span views the stored array, so it must not be kept across a SetBusLevels call for the same
// bus.
std::span<const float> HeadlessAudio::PeakLevels(const std::string& bus) const {
  auto it = m_levels.find(bus);
  if (it == m_levels.end()) return {};
  return it->second.first;
}

std::span<const float> HeadlessAudio::PeakHoldLevels(const std::string& bus) const {
  auto it = m_levels.find(bus);
  if (it == m_levels.end()) return {};
  return it->second.second;
}

void HeadlessAudio::RaiseSequence(const std::string& tag, uint64_t position) {
  if (m_onSequence) m_onSequence(tag, position);
}

void HeadlessAudio::RaiseError(const std::string& message) {
  if (m_onError) m_onError(message);
}

}  // namespace engine
