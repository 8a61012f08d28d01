// CacheMovieBase: a video player over the middleware's movie player. A name
// is found in the application's storage, downloaded first at HIGH priority,
// or streamed from the content network's "split" group. A request that must
// wait for the player to stop keeps one pending wait, carried out when the
// player next reports Stop. CacheMovieForUI draws into a UI image (fitted
// when Ready), CacheMovieForMesh onto the object's mesh.
#pragma once

#include <string>

#include "engine/Lifetime.h"
#include "engine/Object.h"
#include "engine/video/MoviePlayer.h"
#include "platform/video/VideoPlayerBase.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Lumora::GameFramework {

class CacheMovieBase : public VideoPlayerBase {
 public:
  enum class WaitType { None = 0, Play = 1, Prepare = 2, StopForSeek = 3 };

  struct DownloadParam {
    std::string path;
    bool loop = false;
  };

  bool UseHttpOnly() const { return m_useHttpOnly; }
  // Kept for the scripts; streaming uses the base address as it is either way.
  void SetUseHttpOnly(bool on) { m_useHttpOnly = on; }

  bool IsPrepared() const override;
  bool IsPlaying() const override;
  bool IsPause() const override;
  bool Loop() const override { return m_loop; }
  void SetLoop(bool loop) override;
  void SetVolume(float volume) override;
  void PlayWithName(const std::string& filename, bool loop) override;
  void Play(const std::string& url, bool loop) override;
  void Stop() override;
  void Pause(bool pause) override;

  WaitType Wait() const { return m_wait; }
  engine::MoviePlayer* Player() const;
  // The address a streamed name is played from (empty when the name is not known).
  static std::string StreamUrl(const std::string& filename);

 protected:
  explicit CacheMovieBase(engine::MovieController* controller);
  virtual void OnStatusChange(engine::MovieStatus status);

 private:
  void PlayPath(const std::string& path, bool loop);

  engine::Ref<engine::MovieController> m_controller;
  bool m_useHttpOnly = true;
  WaitType m_wait = WaitType::None;
  bool m_loop = false;
  engine::Lifetime m_lifetime;  // download completions
};

class CacheMovieForUI final : public CacheMovieBase {
 public:
  explicit CacheMovieForUI(engine::GameObject* go);
  void Init() override;

 protected:
  void OnStatusChange(engine::MovieStatus status) override;

 private:
  engine::RectTransform* Image() const;
  engine::Ref<engine::GameObject> m_object;
};

class CacheMovieForMesh final : public CacheMovieBase {
 public:
  explicit CacheMovieForMesh(engine::GameObject* go);
};

}  // namespace Lumora::GameFramework
