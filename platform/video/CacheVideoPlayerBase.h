// CacheVideoPlayerBase: a video player over the engine's video player
// (".mp4", or ".webm" when the ".mp4" is missing, in loose mode; the asset
// table's file, a stream or a download in bundle mode; a name with an
// extension is a video clip asset, loaded and kept until the next name). CacheVideoPlayerForUI
// shows the player's texture in the object's raw image once prepared (hidden
// from the next name until then; fitted to the video size times VideoScale),
// CacheVideoPlayerForMesh on the object's renderer.
#pragma once

#include <string>

#include "engine/Lifetime.h"
#include "engine/Object.h"
#include "engine/video/VideoPlayer.h"
#include "platform/video/VideoPlayerBase.h"

namespace engine {
class Component;
class GameObject;
class RawImage;
}  // namespace engine

namespace Lumora::GameFramework {

class CacheVideoPlayerBase : public VideoPlayerBase {
 public:
  struct DownloadParam {
    std::string path;
    bool loop = false;
  };

  bool IsPrepared() const override;
  bool IsPlaying() const override;
  bool IsPause() const override;
  bool Loop() const override;
  void SetLoop(bool loop) override;
  void SetVolume(float volume) override;
  void PlayWithName(const std::string& filename, bool loop) override;
  void Play(const std::string& url, bool loop) override;
  void Stop() override;
  void Pause(bool pause) override;

  engine::VideoPlayer* Player() const { return m_player.Get(); }

 protected:
  CacheVideoPlayerBase(engine::GameObject* go, engine::VideoRenderMode mode);
  virtual void OnPrepared(engine::VideoPlayer* player);
  virtual void BeforePlayWithName() {}
  void PlayPath(const std::string& path, bool loop);
  void PlayClip(engine::VideoClip* clip, bool loop);
  void ReleaseClip();

  engine::Ref<engine::VideoPlayer> m_player;
  engine::Ref<engine::GameObject> m_object;
  std::string m_pathForUnload;  // the clip asset to release on the next play
  engine::Lifetime m_lifetime;
};

class CacheVideoPlayerForUI final : public CacheVideoPlayerBase {
 public:
  explicit CacheVideoPlayerForUI(engine::GameObject* go);
  // The image the frames show in (taken or added on the object).
  engine::RawImage* Image() const;

 protected:
  void OnPrepared(engine::VideoPlayer* player) override;
  void BeforePlayWithName() override;

 private:
  engine::Ref<engine::Component> m_rawImage;
};

class CacheVideoPlayerForMesh final : public CacheVideoPlayerBase {
 public:
  explicit CacheVideoPlayerForMesh(engine::GameObject* go);

 protected:
  // The object's renderer is enabled and draws the frames (its main texture).
  void OnPrepared(engine::VideoPlayer* player) override;
};

}  // namespace Lumora::GameFramework
