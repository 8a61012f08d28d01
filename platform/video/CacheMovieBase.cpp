/*
 * Runs a movie player through its status reports, for a controller on either a UI object or a mesh
 * object. PlayWithName turns a name into a loose file, an existing asset file, a download or a
 * stream address, while Play takes its address as given; both lead to PlayPath. That method sets
 * the file and asks only for a prepare or a stop. OnStatusChange does the rest, reading m_wait to
 * learn why a stop came, starting the movie on Ready and passing its start and end on to
 * OnPrepareCompleted and OnPlayCompleted.
 */
#include "platform/video/CacheMovieBase.h"

#include "assets/AssetModule.h"
#include "assets/config/HotFixConfig.h"
#include "core/ConfigData.h"
#include "core/PathHelper.h"
#include "core/RegisteredModule.h"
#include "engine/GameObject.h"
#include "engine/StringFormat.h"
#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

// A null controller is accepted: Player() then returns null and the playback calls do nothing.
CacheMovieBase::CacheMovieBase(engine::MovieController* controller) : m_controller(controller) {
  if (controller) {
    controller->player().SetStatusHandler(m_lifetime.Guard([this](engine::MovieStatus s) { OnStatusChange(s); }));
  }
}

engine::MoviePlayer* CacheMovieBase::Player() const {
  engine::MovieController* c = m_controller.Get();
  return c ? &c->player() : nullptr;
}

bool CacheMovieBase::IsPrepared() const {
  engine::MoviePlayer* p = Player();
  return p && p->Status() == engine::MovieStatus::Ready;
}

bool CacheMovieBase::IsPlaying() const {
  engine::MoviePlayer* p = Player();
  return p && p->Status() == engine::MovieStatus::Playing;
}

bool CacheMovieBase::IsPause() const {
  engine::MoviePlayer* p = Player();
  return p && p->IsPaused();
}

void CacheMovieBase::SetLoop(bool loop) {
  m_loop = loop;
  if (engine::MoviePlayer* p = Player()) p->Loop(loop);
}

void CacheMovieBase::SetVolume(float volume) {
  if (engine::MoviePlayer* p = Player()) p->SetVolume(volume);
}

// Gives an empty string when no asset module is registered or the module does not find the name.
std::string CacheMovieBase::StreamUrl(const std::string& filename) {
  AssetModule* assets = FindRegisteredModule<AssetModule>();
  std::shared_ptr<AssetDataInfo> info;
  if (!assets || !assets->FindAsset(filename, info)) return {};
  // The base address is used as it is: a streamed file is not checked
  // against its manifest entry, so it is never moved to plain http.
  return info->GetUrl(HotFixConfig::GetHotFixUrl(0), "split");
}

void CacheMovieBase::PlayWithName(const std::string& filename, bool loop) {
  engine::MoviePlayer* player = Player();
  if (!player) return;
  if (filename == Current) {
    switch (player->Status()) {
      case engine::MovieStatus::Playing:
        // Set before StopForSeek, so the reason is in place whenever the stop is reported; the
        // handler then rewinds and starts without preparing again.
        m_wait = WaitType::StopForSeek;
        player->StopForSeek();
        return;
      case engine::MovieStatus::PlayEnd: player->Start(); return;
      // A stopped or failed movie leaves the switch and is loaded from the beginning, including
      // the choice of source.
      case engine::MovieStatus::Stop:
      case engine::MovieStatus::Error: break;
      default: return;  // still preparing
    }
  }
  Current = filename;
  if (!ConfigData::Instance().AssetBundleMode) {
    PlayPath(engine::StringFormat("{0}/{1}/{2}.usm", {PathHelper::DataFullPath(), PathHelper::VIDEO_PATH, filename}),
             loop);
    return;
  }
  AssetModule* assets = FindRegisteredModule<AssetModule>();
  std::shared_ptr<AssetDataInfo> info;
  if (!assets || !assets->GetAssetInfo(filename, info)) return;
  if (info->IsFileExist()) {
    PlayPath(info->status == AssetStatus::DOWNLOADED ? info->GetFullPath() : info->GetFileNameWithSubPath(), loop);
    return;
  }
  if (!Streaming) {
    // The loop flag travels with the path because PlayPath stores it only on completion; until
    // then m_loop still belongs to the movie loaded before.
    assets->Download(
        filename, nullptr,
        m_lifetime.Guard([this](int, ErrorCode, const std::string&, const std::any&, const std::any& param) {
          // The stored path plays whatever the result; a missing file fails in the player.
          if (const auto* p = std::any_cast<DownloadParam>(&param)) PlayPath(p->path, p->loop);
        }),
        DownloadParam{info->GetFullPath(), loop}, LoadPriority::HIGH);
    return;
  }
  PlayPath(StreamUrl(filename), loop);
}

void CacheMovieBase::Play(const std::string& url, bool loop) {
  // With no name kept, a later PlayWithName for the earlier movie is not taken for a repeat and
  // replaces this address.
  Current.clear();
  PlayPath(url, loop);
}

// The new file is set first, then prepared. If a movie is playing, Prepare has to wait for the
// Stop status: playing A and asking for B gives Stop, the handler's Prepare, Ready and then Start.
void CacheMovieBase::PlayPath(const std::string& path, bool loop) {
  engine::MoviePlayer* player = Player();
  if (!player) return;
  m_loop = loop;
  player->SetFile(path);
  if (player->Status() == engine::MovieStatus::Playing) {
    m_wait = WaitType::Prepare;
    player->Stop();
  } else {
    m_wait = WaitType::None;
    player->Prepare();
  }
}

void CacheMovieBase::Stop() {
  Current.clear();
  if (engine::MoviePlayer* p = Player()) p->Stop();
}

void CacheMovieBase::Pause(bool pause) {
  if (engine::MoviePlayer* p = Player()) p->Pause(pause);
}

void CacheMovieBase::OnStatusChange(engine::MovieStatus status) {
  engine::MoviePlayer* player = Player();
  if (!player) return;
  switch (status) {
    case engine::MovieStatus::Stop: {
      const WaitType wait = m_wait;
      // Taken and cleared before the player is called again, so a further stop raised by those
      // calls does not repeat the action.
      m_wait = WaitType::None;
      switch (wait) {
        case WaitType::Play:
          player->Loop(m_loop);
          player->Start();
          break;
        case WaitType::StopForSeek:
          player->SetSeekPosition(0);
          player->Loop(m_loop);
          player->Start();
          break;
        case WaitType::Prepare: player->Prepare(); break;
        case WaitType::None: break;
      }
      break;
    }
    case engine::MovieStatus::Ready:
      // The loop flag is applied again here, since PlayPath only stores it and does not pass it to
      // the player.
      player->Loop(m_loop);
      player->Start();
      break;
    // Tied to Playing rather than Ready, so a rewind or a restart after the end, which skip
    // Prepare, also report through it when playback begins.
    case engine::MovieStatus::Playing: OnPrepareCompleted(true); break;
    case engine::MovieStatus::PlayEnd: OnPlayCompleted(); break;
    default: break;
  }
}

// --- the UI and mesh forms ---------------------------------------------------

namespace {

// A free function because the constructors below need the controller for the base class, before
// their own members exist. A null object gives a null controller.
engine::MovieController* ControllerOn(engine::GameObject* go, bool forUI) {
  if (!go) return nullptr;
  if (forUI) return go->GetOrAddComponent<engine::MovieControllerForUI>();
  return go->GetOrAddComponent<engine::MovieControllerForMesh>();
}

}  // namespace

CacheMovieForUI::CacheMovieForUI(engine::GameObject* go) : CacheMovieBase(ControllerOn(go, true)), m_object(go) {}

// Looked up on each call; null when the object is gone or its transform is not a RectTransform.
engine::RectTransform* CacheMovieForUI::Image() const {
  engine::GameObject* go = m_object.Get();
  return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

// Only a rectangle with zero sizeDelta on both axes is moved to the centre; one of 640 by 360
// keeps its anchors and position.
void CacheMovieForUI::Init() {
  engine::RectTransform* image = Image();
  if (!image || image->sizeDelta() != engine::Vector2(0, 0)) return;
  image->SetAnchoredPosition(engine::Vector2(0, 0));
  image->SetAnchorMin(engine::Vector2(0.5f, 0.5f));
  image->SetAnchorMax(engine::Vector2(0.5f, 0.5f));
}

void CacheMovieForUI::OnStatusChange(engine::MovieStatus status) {
  // The resolution is handled before the base class sees Ready, because the base starts the movie
  // there; the player's width and height are read at this point.
  if (status == engine::MovieStatus::Ready) {
    if (engine::MoviePlayer* p = Player()) FixResolution(Aspect, Image(), p->Width(), p->Height());
  }
  CacheMovieBase::OnStatusChange(status);
}

CacheMovieForMesh::CacheMovieForMesh(engine::GameObject* go) : CacheMovieBase(ControllerOn(go, false)) {}

}  // namespace Lumora::GameFramework
