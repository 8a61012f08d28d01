// CacheMovie: the older stand-alone movie component over the middleware's UI
// movie player. Unlike CacheMovieBase it does nothing for a repeated name
// unless that movie plays or has ended, reports Ready (not Playing) as
// prepared, downloads only entries not marked no-download (streaming the
// others) and fits its image with the size recorded at start.
#pragma once

#include <string>

#include "core/CallbackDefine.h"
#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "engine/video/MoviePlayer.h"

namespace Lumora::GameFramework {

class CacheMovie : public engine::Behaviour {
 public:
  enum class WaitType { None = 0, Play = 1, Prepare = 2, StopForSeek = 3 };
  struct DownloadParam {
    std::string path;
  };

  std::string TypeName() const override { return "CacheMovie"; }
  void Transfer(engine::Serializer& s) override;

  bool streaming = false;
  bool useHttpOnly = true;  // kept; streaming never moves to plain http

  const std::string& Current() const { return m_current; }
  bool Loop() const { return m_loop; }
  bool IsPlaying() const;
  bool IsPrepared() const;
  bool IsPause() const;
  void SetDownloadProgress(CallbackDefine::DownloadTaskProgressHandler handler) {
    m_onDownloadProgress = std::move(handler);
  }
  void SetPrepareCompleted(CallbackDefine::SimpleCompleteHandler handler) { m_onPrepareCompleted = std::move(handler); }
  void SetPlayerEnd(CallbackDefine::SimpleCompleteHandler handler) { m_onPlayEnd = std::move(handler); }
  void SetVolume(float volume);
  void PlayWithName(const std::string& filename, bool loop);
  void Stop();
  void Pause(bool pause);

  engine::MoviePlayer* Player() const;
  WaitType Wait() const { return m_wait; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void PlayPath(const std::string& path);
  void OnStatusChange(engine::MovieStatus status);
  void Fit();

  engine::Ref<engine::MovieController> m_controller;
  engine::Vector2 m_size;
  std::string m_current;
  bool m_loop = false;
  WaitType m_wait = WaitType::None;
  CallbackDefine::DownloadTaskProgressHandler m_onDownloadProgress;
  CallbackDefine::SimpleCompleteHandler m_onPrepareCompleted;
  CallbackDefine::SimpleCompleteHandler m_onPlayEnd;
  engine::Lifetime m_lifetime;
};

}  // namespace Lumora::GameFramework
