// The middleware's movie player and the components that carry one (UI and
// mesh). Headless: a status machine stepped once per frame by its component;
// an existing file or a URL is prepared (Ready) one frame after Prepare, a
// missing file reports Error; size and duration come from a table tests set
// (default 1280 x 720, 10 s); after the duration it loops or reports PlayEnd.
// Status changes reach the handler on the main thread.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/Component.h"

namespace engine {

enum class MovieStatus { Stop = 0, Prep = 1, Ready = 2, Playing = 3, PlayEnd = 4, Error = 5 };

class MoviePlayer {
 public:
  struct Info {
    int width = 1280;
    int height = 720;
    double duration = 10.0;
  };

  // Size and duration of a file or URL, for every player; Reset forgets them.
  static void SetInfo(const std::string& path, Info info) { Table()[path] = info; }
  static void ResetInfo() { Table().clear(); }
  static Info InfoOf(const std::string& path);
  static bool HasInfo(const std::string& path) { return Table().count(path) != 0; }

  void SetStatusHandler(std::function<void(MovieStatus)> handler) { m_onStatus = std::move(handler); }

  void SetFile(const std::string& path);
  void Prepare();
  void Start();
  void Stop();
  // Stops for a seek: the next Start plays from the seek position.
  void StopForSeek();
  void SetSeekPosition(int frame) { m_seekFrame = frame; }
  void Loop(bool loop) { m_loop = loop; }
  void Pause(bool pause) { m_paused = pause; }
  void SetVolume(float volume) { m_volume = volume; }

  MovieStatus Status() const { return m_status; }
  bool IsPaused() const { return m_paused; }
  bool IsLooping() const { return m_loop; }
  float Volume() const { return m_volume; }
  const std::string& File() const { return m_file; }
  int Width() const { return m_info.width; }
  int Height() const { return m_info.height; }
  double Time() const { return m_time; }
  // How often a file was read (a prepare of a new file, or after an error) and started.
  int Loads() const { return m_loads; }
  int Starts() const { return m_starts; }
  int SeekFrame() const { return m_seekFrame; }

  // One frame of dt seconds.
  void Step(float dt);

 private:
  static std::unordered_map<std::string, Info>& Table();
  void SetStatus(MovieStatus status);

  std::function<void(MovieStatus)> m_onStatus;
  std::string m_file;
  Info m_info;
  MovieStatus m_status = MovieStatus::Stop;
  bool m_startWhenReady = false;
  bool m_loop = false;
  bool m_paused = false;
  bool m_fileChanged = false;
  float m_volume = 1.0f;
  double m_time = 0;
  int m_seekFrame = 0;
  int m_loads = 0;
  int m_starts = 0;
  int m_prepareFrames = -1;  // frames until the prepare ends; -1: none pending
};

// The movie component: its player is stepped every frame.
class MovieController : public Behaviour {
 public:
  MoviePlayer& player() { return m_player; }

 protected:
  void Update() override;

 private:
  MoviePlayer m_player;
};

// The UI and mesh forms carry the same player.
class MovieControllerForUI final : public MovieController {};
class MovieControllerForMesh final : public MovieController {};

}  // namespace engine
