// VideoPlayerFromAsset: a stand-alone component over the engine's video
// player for video clip assets. It loads the clip of an asset path, shows it
// in the object's UI image once prepared (the image fitted by `aspect`), and
// keeps the clip loaded until another path is played or it is destroyed.
#pragma once

#include <string>

#include "core/CallbackDefine.h"
#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/Object.h"
#include "engine/video/VideoPlayer.h"
#include "platform/video/VideoPlayerBase.h"

namespace engine {
class RawImage;
}

namespace Lumora::GameFramework {

class VideoPlayerFromAsset : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "VideoPlayerFromAsset"; }
  void Transfer(engine::Serializer& s) override;

  AspectRatio aspect = AspectRatio::FitInside;

  bool IsPrepared() const;
  bool IsPlaying() const;
  bool IsPause() const;
  bool Loop() const;
  void SetPrepareCompleted(CallbackDefine::SimpleCompleteHandler handler) { m_onPrepareCompleted = std::move(handler); }
  void SetPlayerEnd(CallbackDefine::SimpleCompleteHandler handler) { m_onPlayEnd = std::move(handler); }
  void Play(const std::string& path, bool loop);
  // Stops the player; the path and its clip stay.
  void Stop();

  engine::VideoPlayer* Player() const { return m_player.Get(); }
  engine::RawImage* Image() const;
  const std::string& Path() const { return m_path; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnPrepared(engine::VideoPlayer* player);
  void Release();

  engine::Ref<engine::VideoPlayer> m_player;
  engine::Ref<engine::Component> m_rawImage;
  std::string m_path;
  bool m_holdsAsset = false;  // m_path's clip asset is counted as ours
  CallbackDefine::SimpleCompleteHandler m_onPrepareCompleted;
  CallbackDefine::SimpleCompleteHandler m_onPlayEnd;
  engine::Lifetime m_lifetime;
};

}  // namespace Lumora::GameFramework
