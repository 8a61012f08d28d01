/*
 * Chooses and owns one back end, then forwards the scripts' calls to it. Awake builds the player
 * from the type and target fields; Start copies the remaining settings, initialises it and begins
 * the auto-play. Calls made before Awake find no player and are dropped.
 */
#include "platform/video/CustomVideoPlayer.h"

#include "engine/Serializer.h"
#include "platform/video/CacheMovieBase.h"
#include "platform/video/CacheVideoPlayerBase.h"

namespace Lumora::GameFramework {

void CustomVideoPlayer::Transfer(engine::Serializer& s) {
  s.Field("PlayerType", PlayerType);
  s.Field("aspect", aspect);
  s.Field("streaming", streaming);
  s.Field("useHttpOnly", useHttpOnly);
  s.Field("forUI", forUI);
  s.Field("autoPlayVideoName", autoPlayVideoName);
  s.Field("autoPlayLoop", autoPlayLoop);
  s.Field("videoScale", videoScale);
}

void CustomVideoPlayer::Awake() {
  // Auto (0) becomes Movie (2), Engine (1) stays as it is, and only Engine takes the branch below.
  m_realType = PlayerType == VideoPlayerType::Auto ? VideoPlayerType::Movie : PlayerType;
  if (m_realType == VideoPlayerType::Engine) {
    if (forUI) {
      m_player = std::make_unique<CacheVideoPlayerForUI>(gameObject());
    } else {
      m_player = std::make_unique<CacheVideoPlayerForMesh>(gameObject());
    }
    return;
  }
  // Held by the movie type until the end of Awake because SetUseHttpOnly is not part of
  // VideoPlayerBase.
  std::unique_ptr<CacheMovieBase> movie;
  if (forUI) {
    movie = std::make_unique<CacheMovieForUI>(gameObject());
  } else {
    movie = std::make_unique<CacheMovieForMesh>(gameObject());
  }
  movie->SetUseHttpOnly(useHttpOnly);
  m_player = std::move(movie);
}

void CustomVideoPlayer::Start() {
  if (!m_player) return;
  // Copied once, here: changing these fields after Start does not reach the player. They go in
  // before Init and the first play, which may read them.
  m_player->Aspect = aspect;
  m_player->Streaming = streaming;
  m_player->VideoScale = videoScale;
  m_player->Init();
  // Handlers set between Awake and Start are already in place for this video.
  if (!autoPlayVideoName.empty()) m_player->PlayWithName(autoPlayVideoName, autoPlayLoop);
}

void CustomVideoPlayer::SetLoop(bool loop) {
  if (m_player) m_player->SetLoop(loop);
}
void CustomVideoPlayer::SetPrepareCompleted(VideoPlayerBase::PrepareHandler handler) {
  if (m_player) m_player->SetPrepareCompleted(std::move(handler));
}
void CustomVideoPlayer::SetPlayerEnd(VideoPlayerBase::SimpleCompleteHandler handler) {
  if (m_player) m_player->SetPlayerEnd(std::move(handler));
}
void CustomVideoPlayer::SetVolume(float volume) {
  if (m_player) m_player->SetVolume(volume);
}
void CustomVideoPlayer::PlayWithName(const std::string& filename, bool loop) {
  if (m_player) m_player->PlayWithName(filename, loop);
}
void CustomVideoPlayer::Play(const std::string& url, bool loop) {
  if (m_player) m_player->Play(url, loop);
}
void CustomVideoPlayer::Stop() {
  if (m_player) m_player->Stop();
}
void CustomVideoPlayer::Pause(bool pause) {
  if (m_player) m_player->Pause(pause);
}

}  // namespace Lumora::GameFramework
