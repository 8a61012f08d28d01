/*
 * Plays a video through the engine's player, as a request followed by a wait for its preparation.
 * PlayWithName turns a name into a clip asset, a local path, a stream address or a download.
 * PlayPath or PlayClip then sets the source and calls Prepare, and playback begins in OnPrepared
 * when the player reports back. The UI and mesh classes put the texture in place there before
 * handing on to the base. Current and m_pathForUnload record what was asked for last, and a clip
 * that finishes loading is checked against both.
 */
#include "platform/video/CacheVideoPlayerBase.h"

#include <cmath>
#include <filesystem>

#include "assets/AssetModule.h"
#include "assets/LoadModule.h"
#include "core/ConfigData.h"
#include "core/PathHelper.h"
#include "core/RegisteredModule.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/StringFormat.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "platform/video/CacheMovieBase.h"

namespace Lumora::GameFramework {

CacheVideoPlayerBase::CacheVideoPlayerBase(engine::GameObject* go, engine::VideoRenderMode mode) : m_object(go) {
  // Without an object m_player stays empty. The state queries then answer false and the playback
  // calls do nothing to a player, as each tests m_player first.
  if (!go) return;
  engine::VideoPlayer* player = go->GetOrAddComponent<engine::VideoPlayer>();
  player->playOnAwake = false;
  player->renderMode = mode;
  // A looping player reaches this point on each pass, so the end is reported only when looping is
  // off.
  player->loopPointReached = m_lifetime.Guard([this](engine::VideoPlayer* p) {
    if (!p->isLooping) OnPlayCompleted();
  });
  player->prepareCompleted = m_lifetime.Guard([this](engine::VideoPlayer* p) { OnPrepared(p); });
  m_player = player;
}

bool CacheVideoPlayerBase::IsPrepared() const { return m_player.Get() && m_player->isPrepared(); }
bool CacheVideoPlayerBase::IsPlaying() const { return m_player.Get() && m_player->isPlaying(); }
bool CacheVideoPlayerBase::IsPause() const { return m_player.Get() && m_player->isPaused(); }
bool CacheVideoPlayerBase::Loop() const { return m_player.Get() && m_player->isLooping; }

void CacheVideoPlayerBase::SetLoop(bool loop) {
  if (engine::VideoPlayer* p = m_player.Get()) p->isLooping = loop;
}

void CacheVideoPlayerBase::SetVolume(float volume) {
  // Sets audio track 0 only; other tracks of a video keep their volume.
  if (engine::VideoPlayer* p = m_player.Get()) p->SetDirectAudioVolume(0, volume);
}

void CacheVideoPlayerBase::PlayWithName(const std::string& filename, bool loop) {
  engine::VideoPlayer* player = m_player.Get();
  if (!player) return;
  BeforePlayWithName();
  // The name is already prepared, so it restarts from the top with no new lookup or load. A name
  // still loading fails this test and is requested again.
  if (filename == Current && player->isPrepared()) {
    player->Stop();
    player->Play();
    return;
  }
  player->Stop();
  // Set before the load starts, because the clip callback compares Current with its own name.
  Current = filename;
  ReleaseClip();
  // The extension alone decides: "intro.mp4" is loaded as a clip asset, while "intro" goes on to
  // the loose file or the asset table.
  if (std::filesystem::path(filename).has_extension()) {
    LoadModule* loads = FindRegisteredModule<LoadModule>();
    if (!loads) return;
    // Recorded before the request: a callback that ran at once would otherwise fail its comparison
    // and drop the clip.
    m_pathForUnload = filename;
    loads->LoadAsset<engine::VideoClip>(
        filename, m_lifetime.Guard([this, filename, loop](engine::VideoClip* clip) {
          // Not after a stop, a direct play or a later name.
          if (clip && Current == filename && m_pathForUnload == filename) PlayClip(clip, loop);
        }),
        true, LoadPriority::NORMAL);
    return;
  }
  if (!ConfigData::Instance().AssetBundleMode) {
    std::string path =
        engine::StringFormat("{0}/{1}/{2}.mp4", {PathHelper::DataFullPath(), PathHelper::VIDEO_PATH, filename});
    std::error_code ec;
    // The ".webm" is used without a further check.
    if (!std::filesystem::is_regular_file(path, ec)) path.replace(path.size() - 4, 4, ".webm");
    PlayPath(path, loop);
    return;
  }
  AssetModule* assets = FindRegisteredModule<AssetModule>();
  std::shared_ptr<AssetDataInfo> info;
  if (!assets || !assets->GetAssetInfo(filename, info)) return;
  if (info->IsFileExist()) {
    PlayPath(info->GetFullPath(), loop);
  } else if (Streaming) {
    PlayPath(CacheMovieBase::StreamUrl(filename), loop);
  } else {
    // The target path and the loop flag travel with the request as its parameter, so the
    // completion needs no member to know what to play.
    assets->Download(
        info->filename, nullptr,
        m_lifetime.Guard([this](int, ErrorCode, const std::string&, const std::any&, const std::any& param) {
          // The pointer form of any_cast gives null for another type instead of throwing.
          if (const auto* p = std::any_cast<DownloadParam>(&param)) PlayPath(p->path, p->loop);
        }),
        DownloadParam{info->GetFullPath(), loop}, LoadPriority::HIGH);
  }
}

// Local paths and stream addresses both go through the player's url. Nothing plays yet:
// prepareCompleted leads to OnPrepared, which calls Play.
void CacheVideoPlayerBase::PlayPath(const std::string& path, bool loop) {
  engine::VideoPlayer* player = m_player.Get();
  if (!player) return;
  player->isLooping = loop;
  player->source = engine::VideoSource::Url;
  player->url = path;
  player->frame = 1;
  player->Stop();
  player->Prepare();
}

void CacheVideoPlayerBase::PlayClip(engine::VideoClip* clip, bool loop) {
  engine::VideoPlayer* player = m_player.Get();
  if (!player) return;
  player->isLooping = loop;
  player->source = engine::VideoSource::VideoClip;
  player->clip = clip;
  player->frame = 1;
  player->Stop();
  player->Prepare();
}

void CacheVideoPlayerBase::ReleaseClip() {
  // Empty means no clip is held, so a repeated call does nothing.
  if (m_pathForUnload.empty()) return;
  if (LoadModule* loads = FindRegisteredModule<LoadModule>()) loads->UnloadAsset(m_pathForUnload, false);
  m_pathForUnload.clear();
}

void CacheVideoPlayerBase::Play(const std::string& url, bool loop) {
  // With Current empty, a clip still loading fails its check and cannot replace this video. The
  // clip's name stays in m_pathForUnload until the next PlayWithName releases it.
  Current.clear();
  PlayPath(url, loop);
}

void CacheVideoPlayerBase::Stop() {
  Current.clear();
  if (engine::VideoPlayer* p = m_player.Get()) p->Stop();
}

void CacheVideoPlayerBase::Pause(bool pause) {
  engine::VideoPlayer* p = m_player.Get();
  if (!p) return;
  if (pause) {
    p->Pause();
  } else {
    p->Play();
  }
}

// The overrides call this last, so the texture is in place before playback starts and the handler
// runs.
void CacheVideoPlayerBase::OnPrepared(engine::VideoPlayer* player) {
  player->Play();
  OnPrepareCompleted(true);
}

CacheVideoPlayerForUI::CacheVideoPlayerForUI(engine::GameObject* go)
    : CacheVideoPlayerBase(go, engine::VideoRenderMode::APIOnly) {
  if (go) m_rawImage = go->GetOrAddComponent<engine::RawImage>();
}

engine::RawImage* CacheVideoPlayerForUI::Image() const {
  return dynamic_cast<engine::RawImage*>(m_rawImage.Get());
}

void CacheVideoPlayerForUI::BeforePlayWithName() {
  if (engine::RawImage* image = Image()) image->SetEnabled(false);
}

void CacheVideoPlayerForUI::OnPrepared(engine::VideoPlayer* player) {
  if (engine::RawImage* raw = Image()) {
    raw->SetEnabled(true);
    raw->SetTexture(player->texture());
  }
  engine::GameObject* go = m_object.Get();
  if (auto* image = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr) {
    // Each side times the scale, halves up.
    const int w = static_cast<int>(std::floor(static_cast<float>(player->width()) * VideoScale.x + 0.5f));
    const int h = static_cast<int>(std::floor(static_cast<float>(player->height()) * VideoScale.y + 0.5f));
    // Only the ratio of w to h affects the fit, so an equal scale on both sides changes nothing
    // beyond rounding. An unequal one reshapes the image: 1280x720 with a scale of (0.5, 1) is
    // fitted as 640x720.
    FixResolution(Aspect, image, w, h);
  }
  CacheVideoPlayerBase::OnPrepared(player);
}

CacheVideoPlayerForMesh::CacheVideoPlayerForMesh(engine::GameObject* go)
    : CacheVideoPlayerBase(go, engine::VideoRenderMode::MaterialOverride) {}

void CacheVideoPlayerForMesh::OnPrepared(engine::VideoPlayer* player) {
  engine::GameObject* go = m_object.Get();
  if (engine::Renderer* renderer = go ? go->GetComponent<engine::Renderer>() : nullptr) {
    renderer->SetEnabled(true);
    // The material override: the frames replace the main texture of the renderer's materials.
    engine::MaterialPropertyBlock block;
    // Starting from the renderer's present block keeps the other overrides it already carries.
    renderer->GetPropertyBlock(block);
    block.SetTexture("_MainTex", player->texture());
    renderer->SetPropertyBlock(block);
  }
  CacheVideoPlayerBase::OnPrepared(player);
}

}  // namespace Lumora::GameFramework
