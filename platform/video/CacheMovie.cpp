/*
 * Plays a named movie inside a UI rectangle by driving a player that reports its progress through
 * statuses. PlayWithName chooses the source (loose file, existing asset file, download or stream
 * address) and hands it to PlayPath, which prepares it at once or, while a movie is playing, asks
 * for a stop first. OnStatusChange then carries the work on: m_wait tells it why a stop came, and
 * Ready leads to fitting the image and starting playback. Awake must have run before, since it
 * creates the player and subscribes the handler.
 */
#include "platform/video/CacheMovie.h"

#include "assets/AssetModule.h"
#include "core/ConfigData.h"
#include "core/PathHelper.h"
#include "core/RegisteredModule.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/StringFormat.h"
#include "engine/ui/RectTransform.h"
#include "platform/video/CacheMovieBase.h"

namespace Lumora::GameFramework {

void CacheMovie::Transfer(engine::Serializer& s) {
  s.Field("streaming", streaming);
  s.Field("useHttpOnly", useHttpOnly);
}

void CacheMovie::Awake() {
  engine::MovieController* controller = gameObject()->GetOrAddComponent<engine::MovieControllerForUI>();
  m_controller = controller;
  controller->player().SetStatusHandler(m_lifetime.Guard([this](engine::MovieStatus s) { OnStatusChange(s); }));
}

// Records the box that Fit works from. A sizeDelta of zero on both axes says nothing about the
// visible size, so the rect's size is taken before the anchors move to the centre.
void CacheMovie::Start() {
  auto* image = dynamic_cast<engine::RectTransform*>(transform());
  if (!image) return;
  m_size = image->sizeDelta();
  if (m_size == engine::Vector2(0, 0)) {
    const engine::Rect r = image->rect();
    m_size = engine::Vector2(r.width, r.height);
    image->SetAnchoredPosition(engine::Vector2(0, 0));
    image->SetAnchorMin(engine::Vector2(0.5f, 0.5f));
    image->SetAnchorMax(engine::Vector2(0.5f, 0.5f));
  }
}

engine::MoviePlayer* CacheMovie::Player() const {
  engine::MovieController* c = m_controller.Get();
  return c ? &c->player() : nullptr;
}

bool CacheMovie::IsPlaying() const {
  engine::MoviePlayer* p = Player();
  return p && p->Status() == engine::MovieStatus::Playing;
}

bool CacheMovie::IsPrepared() const {
  engine::MoviePlayer* p = Player();
  return p && p->Status() == engine::MovieStatus::Ready;
}

bool CacheMovie::IsPause() const {
  engine::MoviePlayer* p = Player();
  return p && p->IsPaused();
}

void CacheMovie::SetVolume(float volume) {
  if (engine::MoviePlayer* p = Player()) p->SetVolume(volume);
}

void CacheMovie::Pause(bool pause) {
  if (engine::MoviePlayer* p = Player()) p->Pause(pause);
}

// Clearing the name makes the next request for the same movie choose its source and prepare again.
void CacheMovie::Stop() {
  m_current.clear();
  if (engine::MoviePlayer* p = Player()) p->Stop();
}

void CacheMovie::PlayWithName(const std::string& filename, bool loop) {
  engine::MoviePlayer* player = Player();
  if (!player) return;
  if (filename == m_current) {
    if (player->Status() == engine::MovieStatus::Playing) {
      // The reason is stored before the call, so the handler finds it even if the stop is reported
      // at once.
      m_wait = WaitType::StopForSeek;
      player->StopForSeek();
    } else if (player->Status() == engine::MovieStatus::PlayEnd) {
      player->Start();
    }
    return;  // any other status, Stop and Error included: nothing
  }
  // Set before the source is known: a repeat of the name during a download returns above and
  // starts no second one.
  m_current = filename;
  m_loop = loop;
  if (!ConfigData::Instance().AssetBundleMode) {
    PlayPath(engine::StringFormat("{0}/{1}/{2}.usm", {PathHelper::DataFullPath(), PathHelper::VIDEO_PATH, filename}));
    return;
  }
  AssetModule* assets = FindRegisteredModule<AssetModule>();
  std::shared_ptr<AssetDataInfo> info;
  if (!assets || !assets->GetAssetInfo(filename, info)) return;
  if (info->IsFileExist()) {
    PlayPath(info->status == AssetStatus::DOWNLOADED ? info->GetFullPath() : info->GetFileNameWithSubPath());
    return;
  }
  if (!streaming && !info->NoDownload()) {
    assets->Download(
        filename,
        m_lifetime.Guard([this](int id, float progress, float total, const std::any& param) {
          if (m_onDownloadProgress) m_onDownloadProgress(id, progress, total, param);
        }),
        m_lifetime.Guard([this](int, ErrorCode, const std::string&, const std::any&, const std::any& param) {
          // The path comes back in the DownloadParam given with the request; a parameter of
          // another type casts to null and nothing plays.
          if (const auto* p = std::any_cast<DownloadParam>(&param)) PlayPath(p->path);
        }),
        DownloadParam{info->GetFullPath()}, LoadPriority::HIGH);
    return;
  }
  PlayPath(CacheMovieBase::StreamUrl(filename));
}

void CacheMovie::PlayPath(const std::string& path) {
  engine::MoviePlayer* player = Player();
  if (!player) return;
  player->SetFile(path);
  if (player->Status() == engine::MovieStatus::Playing) {
    m_wait = WaitType::Prepare;
    player->Stop();
  } else {
    // Clears a leftover reason, so that a later stop is not taken for a switch of files.
    m_wait = WaitType::None;
    player->Prepare();
  }
}

// Keeps the movie's ratio inside the recorded box. With a box of 800 by 600 and a 1920 by 1080
// movie, 1.33 is below 1.78, so the width stays and the result is 800 by 450. Working from m_size
// rather than the current size keeps repeated fits from adding up.
void CacheMovie::Fit() {
  engine::MoviePlayer* player = Player();
  auto* image = dynamic_cast<engine::RectTransform*>(transform());
  if (!player || !image || player->Height() == 0 || m_size.y == 0) return;
  const float r = static_cast<float>(player->Width()) / static_cast<float>(player->Height());
  if (m_size.x / m_size.y < r) {
    image->SetSizeDelta(engine::Vector2(m_size.x, m_size.x / r));
  } else {
    image->SetSizeDelta(engine::Vector2(m_size.y * r, m_size.y));
  }
}

void CacheMovie::OnStatusChange(engine::MovieStatus status) {
  engine::MoviePlayer* player = Player();
  if (!player) return;
  switch (status) {
    case engine::MovieStatus::Stop: {
      const WaitType wait = m_wait;
      // Cleared before acting, so each reason serves one stop; a stop without a reason leaves the
      // player stopped.
      m_wait = WaitType::None;
      if (wait == WaitType::Play) {
        player->Loop(m_loop);
        player->Start();
      } else if (wait == WaitType::StopForSeek) {
        player->SetSeekPosition(0);
        player->Loop(m_loop);
        player->Start();
      } else if (wait == WaitType::Prepare) {
        player->Prepare();
      }
      break;
    }
    case engine::MovieStatus::Ready:
      Fit();
      player->Loop(m_loop);
      player->Start();
      if (m_onPrepareCompleted) m_onPrepareCompleted();
      break;
    case engine::MovieStatus::PlayEnd:
      if (m_onPlayEnd) m_onPlayEnd();
      break;
    default: break;
  }
}

}  // namespace Lumora::GameFramework
