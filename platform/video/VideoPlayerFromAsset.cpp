/*
 * Plays video clip assets in the object's own image. Play releases the former clip and requests
 * the new one, the load callback gives it to the player and prepares it, and OnPrepared shows the
 * texture and starts playback. m_path names the latest request, and m_holdsAsset tells whether an
 * unload is still owed for it.
 */
#include "platform/video/VideoPlayerFromAsset.h"

#include "assets/LoadModule.h"
#include "core/RegisteredModule.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoClip.h"

namespace Lumora::GameFramework {

void VideoPlayerFromAsset::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("aspect", aspect);
}

void VideoPlayerFromAsset::Awake() {
  engine::VideoPlayer* player = gameObject()->GetOrAddComponent<engine::VideoPlayer>();
  player->playOnAwake = false;
  player->renderMode = engine::VideoRenderMode::APIOnly;
  player->loopPointReached = m_lifetime.Guard([this](engine::VideoPlayer* p) {
    if (!p->isLooping && m_onPlayEnd) m_onPlayEnd();
  });
  player->prepareCompleted = m_lifetime.Guard([this](engine::VideoPlayer* p) { OnPrepared(p); });
  m_player = player;
  engine::RawImage* image = gameObject()->GetOrAddComponent<engine::RawImage>();
  // Hidden until the first video is prepared, so no empty image shows.
  image->SetEnabled(false);
  m_rawImage = image;
}

void VideoPlayerFromAsset::OnDestroy() { Release(); }

engine::RawImage* VideoPlayerFromAsset::Image() const { return dynamic_cast<engine::RawImage*>(m_rawImage.Get()); }

bool VideoPlayerFromAsset::IsPrepared() const { return m_player.Get() && m_player->isPrepared(); }
bool VideoPlayerFromAsset::IsPlaying() const { return m_player.Get() && m_player->isPlaying(); }
bool VideoPlayerFromAsset::IsPause() const { return m_player.Get() && m_player->isPaused(); }
bool VideoPlayerFromAsset::Loop() const { return m_player.Get() && m_player->isLooping; }

void VideoPlayerFromAsset::Play(const std::string& path, bool loop) {
  engine::VideoPlayer* player = m_player.Get();
  if (!player) return;
  if (path == m_path) {
    // With the clip already on the player a restart is enough; otherwise the player is only asked
    // to prepare, and no second load is requested.
    if (player->isPrepared() || player->clip.Get()) {
      player->Stop();
      player->Play();
    } else {
      player->Stop();
      player->Prepare();
    }
    return;
  }
  player->Stop();
  // Must come before m_path changes, as Release unloads whatever m_path names.
  Release();
  m_path = path;
  LoadModule* loads = FindRegisteredModule<LoadModule>();
  if (!loads) return;
  // Set at the request, not at completion, so a path replaced while loading is released too.
  m_holdsAsset = true;
  loads->LoadAsset<engine::VideoClip>(
      path, m_lifetime.Guard([this, path, loop](engine::VideoClip* clip) {
        engine::VideoPlayer* p = m_player.Get();
        // A later path has released this one.
        if (!clip || !p || path != m_path) return;
        // The loop flag takes effect only when the clip arrives; until then Loop() gives the
        // player's former value.
        p->isLooping = loop;
        p->source = engine::VideoSource::VideoClip;
        p->clip = clip;
        p->frame = 1;
        p->Stop();
        p->Prepare();
      }),
      true, LoadPriority::NORMAL);
}

void VideoPlayerFromAsset::Stop() {
  if (engine::VideoPlayer* p = m_player.Get()) p->Stop();
}

void VideoPlayerFromAsset::OnPrepared(engine::VideoPlayer* player) {
  if (engine::RawImage* image = Image()) {
    image->SetTexture(player->texture());
    image->SetEnabled(true);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
      VideoPlayerBase::FixResolution(aspect, rect, player->width(), player->height());
    }
  }
  // Playback starts after the texture and size are set, and the handler runs last, so it sees the
  // finished image.
  player->Play();
  if (m_onPrepareCompleted) m_onPrepareCompleted();
}

void VideoPlayerFromAsset::Release() {
  // The player lets go of the clip before it is unloaded. This runs even when no asset is held.
  if (engine::VideoPlayer* p = m_player.Get()) p->clip = nullptr;
  if (!m_holdsAsset) return;
  // Cleared first, so a second Release, such as the one from OnDestroy, does not unload twice.
  m_holdsAsset = false;
  if (LoadModule* loads = FindRegisteredModule<LoadModule>()) loads->UnloadAsset(m_path, false);
}

}  // namespace Lumora::GameFramework
