// The audio middleware: cue sheets, categories with named controls, sources,
// playbacks, bus analysers, sequence callbacks and error reports. One
// interface; the engine owns one implementation (Engine::Audio()), the
// headless one below, which keeps every value and decodes nothing.
//
// Engine-wide rule: starting a cue "X_stop" stops the playbacks of cue "X"
// on that source, and "common_SoundStop" every playback on that source; both
// stand in for stop cues authored in the sound project.
//
// Main thread only; sequence callbacks and error reports are raised on it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Vector.h"

namespace engine {

enum class AudioPlaybackStatus { Prep = 0, Playing = 1, Removed = 2 };
// A source's state: its newest playback's.
enum class AudioSourceStatus { Stop = 0, Prep = 1, Playing = 2, PlayEnd = 3, Error = 4 };

class AudioMiddleware {
 public:
  using SequenceHandler = std::function<void(const std::string& tag, uint64_t position)>;
  using ErrorHandler = std::function<void(const std::string& message)>;

  static constexpr const char* kStopAllCue = "common_SoundStop";
  static constexpr const char* kStopSuffix = "_stop";

  virtual ~AudioMiddleware() = default;

  // The engine's middleware, or null between engines.
  static AudioMiddleware* Current();

  // The project settings file ("acf"); false when it cannot be read.
  virtual bool RegisterSettingsFile(const std::string& path) = 0;
  // A cue sheet by name, from its "acb" file and optional "awb" file.
  virtual bool AddCueSheet(const std::string& name, const std::string& acbPath, const std::string& awbPath) = 0;
  // Stops the sheet's playbacks and forgets it.
  virtual void RemoveCueSheet(const std::string& name) = 0;
  virtual bool IsCueSheetLoaded(const std::string& name) const = 0;

  virtual void SetCategoryControl(const std::string& category, const std::string& control, float value) = 0;

  // Sources: ids from 1, kept until destroyed.
  virtual int CreateSource(bool use3D, bool lowLatency) = 0;
  virtual void DestroySource(int source) = 0;
  virtual void SetSourceEnabled(int source, bool enabled) = 0;
  virtual void SetSource3D(int source, bool use3D) = 0;
  virtual void SetSourcePosition(int source, const Vector3& position) = 0;
  virtual AudioSourceStatus SourceStatus(int source) const = 0;
  // Starts the cue of a loaded sheet on the source; the playback id, 0 when
  // nothing starts.
  virtual uint32_t Start(int source, const std::string& sheet, const std::string& cue) = 0;
  // Stops every playback of the source.
  virtual void StopSource(int source) = 0;

  // Playbacks: ids from 1; an unknown id reads as removed.
  virtual AudioPlaybackStatus PlaybackStatus(uint32_t playback) const = 0;
  virtual int CurrentBlock(uint32_t playback) const = 0;
  virtual void SetNextBlock(uint32_t playback, int block) = 0;
  virtual void StopPlayback(uint32_t playback) = 0;

  // The bus analyser's arrays; empty for a bus without one.
  virtual std::span<const float> PeakLevels(const std::string& bus) const = 0;
  virtual std::span<const float> PeakHoldLevels(const std::string& bus) const = 0;

  // One handler each; a new one replaces the old.
  virtual void SetSequenceHandler(SequenceHandler handler) = 0;
  virtual void SetErrorHandler(ErrorHandler handler) = 0;

  // The scene initialiser's in-game-preview flag.
  virtual bool InGamePreview() const = 0;
};

// Headless: a sheet loads when its "acb" file exists (the "awb" may be
// missing; a relative path not found as it is is looked for in the packaged
// storage); any cue of a loaded sheet starts, in block 0 of its cue; a
// playback plays for the duration set for its cue (none: until stopped),
// measured on the engine's real-time clock. "Move to a block next" takes
// effect at once. Levels, sequence callbacks and errors are injected.
class HeadlessAudio final : public AudioMiddleware {
 public:
  struct Source {
    bool use3D = false;
    bool lowLatency = false;
    bool enabled = true;
    Vector3 position;
    uint32_t last = 0;  // newest playback
    bool failed = false;  // the newest start found nothing to play
  };
  struct Playback {
    uint32_t id = 0;
    int source = 0;
    std::string sheet;
    std::string cue;
    int block = 0;
    int blockMoves = 0;  // SetNextBlock calls
    double startTime = 0;
    double duration = -1;  // below 0: until stopped
    bool stopped = false;
  };
  struct Sheet {
    std::string acbPath;
    std::string awbPath;
  };

  // The engine's headless middleware, or null.
  static HeadlessAudio* Current();

  bool RegisterSettingsFile(const std::string& path) override;
  bool AddCueSheet(const std::string& name, const std::string& acbPath, const std::string& awbPath) override;
  void RemoveCueSheet(const std::string& name) override;
  bool IsCueSheetLoaded(const std::string& name) const override;
  void SetCategoryControl(const std::string& category, const std::string& control, float value) override;
  int CreateSource(bool use3D, bool lowLatency) override;
  void DestroySource(int source) override;
  void SetSourceEnabled(int source, bool enabled) override;
  void SetSource3D(int source, bool use3D) override;
  void SetSourcePosition(int source, const Vector3& position) override;
  AudioSourceStatus SourceStatus(int source) const override;
  uint32_t Start(int source, const std::string& sheet, const std::string& cue) override;
  void StopSource(int source) override;
  AudioPlaybackStatus PlaybackStatus(uint32_t playback) const override;
  int CurrentBlock(uint32_t playback) const override;
  void SetNextBlock(uint32_t playback, int block) override;
  void StopPlayback(uint32_t playback) override;
  std::span<const float> PeakLevels(const std::string& bus) const override;
  std::span<const float> PeakHoldLevels(const std::string& bus) const override;
  void SetSequenceHandler(SequenceHandler handler) override { m_onSequence = std::move(handler); }
  void SetErrorHandler(ErrorHandler handler) override { m_onError = std::move(handler); }
  bool InGamePreview() const override { return m_inGamePreview; }

  // --- what tests set
  void SetCueDuration(const std::string& cue, double seconds) { m_durations[cue] = seconds; }
  void SetBusLevels(const std::string& bus, std::vector<float> peaks, std::vector<float> holds);
  void SetInGamePreview(bool on) { m_inGamePreview = on; }
  void RaiseSequence(const std::string& tag, uint64_t position);
  void RaiseError(const std::string& message);

  // --- what tests read
  const std::string& SettingsFile() const { return m_settingsFile; }
  int SettingsRegistrations() const { return m_settingsRegistrations; }
  const std::map<std::string, Sheet>& Sheets() const { return m_sheets; }
  int SheetAdds() const { return m_sheetAdds; }
  int SheetRemoves() const { return m_sheetRemoves; }
  // The control's value; NaN when it was never set.
  float Control(const std::string& category, const std::string& control) const;
  const Source* FindSource(int source) const;
  size_t SourceCount() const { return m_sources.size(); }
  const Playback* FindPlayback(uint32_t playback) const;
  // Every playback started, in order (ended ones included).
  const std::vector<Playback>& Playbacks() const { return m_playbacks; }
  // Playbacks of the cue not yet removed.
  int ActiveCount(const std::string& cue) const;

 private:
  Playback* Find(uint32_t playback);
  bool Ended(const Playback& p) const;

  std::string m_settingsFile;
  int m_settingsRegistrations = 0;
  std::map<std::string, Sheet> m_sheets;
  int m_sheetAdds = 0;
  int m_sheetRemoves = 0;
  std::map<std::pair<std::string, std::string>, float> m_controls;
  std::unordered_map<int, Source> m_sources;
  int m_nextSource = 1;
  std::vector<Playback> m_playbacks;  // by id - 1
  std::unordered_map<std::string, double> m_durations;
  std::unordered_map<std::string, std::pair<std::vector<float>, std::vector<float>>> m_levels;
  SequenceHandler m_onSequence;
  ErrorHandler m_onError;
  bool m_inGamePreview = false;
};

}  // namespace engine
