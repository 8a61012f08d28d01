// CustomVideoPlayer: the video component the scripts use. At creation it
// picks a back end (Auto is the movie player) and a target (UI or mesh) and
// builds that VideoPlayerBase on its own object; at start it hands over the
// fitting, streaming and scale settings and plays the auto-play name.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "platform/video/VideoPlayerBase.h"

namespace Lumora::GameFramework {

class CustomVideoPlayer : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "CustomVideoPlayer"; }
  void Transfer(engine::Serializer& s) override;

  static inline bool VideoUnderGameView = true;  // kept for the scripts

  VideoPlayerType PlayerType = VideoPlayerType::Auto;
  AspectRatio aspect = AspectRatio::FitInside;
  bool streaming = false;
  bool useHttpOnly = true;  // kept; streaming never moves to plain http
  bool forUI = true;
  std::string autoPlayVideoName;
  bool autoPlayLoop = true;
  engine::Vector2 videoScale{1, 1};

  VideoPlayerType RealPlayerType() const { return m_realType; }
  VideoPlayerBase* Player() const { return m_player.get(); }

  std::string Current() const { return m_player ? m_player->Current : std::string(); }
  bool IsPlaying() const { return m_player && m_player->IsPlaying(); }
  bool IsPrepared() const { return m_player && m_player->IsPrepared(); }
  bool IsPause() const { return m_player && m_player->IsPause(); }
  bool Loop() const { return m_player && m_player->Loop(); }
  void SetLoop(bool loop);
  void SetPrepareCompleted(VideoPlayerBase::PrepareHandler handler);
  void SetPlayerEnd(VideoPlayerBase::SimpleCompleteHandler handler);
  void SetVolume(float volume);
  void PlayWithName(const std::string& filename, bool loop);
  void Play(const std::string& url, bool loop);
  void Stop();
  void Pause(bool pause);

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::unique_ptr<VideoPlayerBase> m_player;
  VideoPlayerType m_realType = VideoPlayerType::Movie;
};

}  // namespace Lumora::GameFramework
