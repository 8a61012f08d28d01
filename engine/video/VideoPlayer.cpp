#include "engine/video/VideoPlayer.h"

#include <filesystem>

#include "engine/Time.h"
#include "engine/video/MoviePlayer.h"

namespace engine {

namespace {

bool IsUrl(const std::string& path) { return path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0; }

}  // namespace

void VideoPlayer::Prepare() {
  if (m_prepared || m_prepareFrames > 0) return;
  ++m_prepares;
  m_prepareFrames = 1;
}

void VideoPlayer::Play() {
  if (!m_prepared) {
    Prepare();
    return;
  }
  m_playing = true;
  m_paused = false;
}

void VideoPlayer::Stop() {
  m_playing = false;
  m_paused = false;
  m_prepared = false;
  m_prepareFrames = -1;
  m_time = 0;
}

void VideoPlayer::Pause() {
  if (m_playing) m_paused = true;
}

void VideoPlayer::SetDirectAudioVolume(int track, float volume) {
  if (track == 0) m_volume = volume;
}

void VideoPlayer::OnDestroy() {
  if (Texture2D* texture = m_texture.Get()) Object::DestroyImmediate(texture);
  m_texture.Reset();
}

void VideoPlayer::Update() {
  if (m_prepareFrames > 0 && --m_prepareFrames == 0) {
    m_prepareFrames = -1;
    if (source == VideoSource::VideoClip) {
      const VideoClip* c = clip.Get();
      if (!c) {
        if (errorReceived) errorReceived(this, "no clip");
        return;
      }
      m_width = c->width();
      m_height = c->height();
      m_duration = c->length();
    } else {
      std::error_code ec;
      if (!IsUrl(url) && !std::filesystem::is_regular_file(url, ec)) {
        if (errorReceived) errorReceived(this, "no such file: " + url);
        return;
      }
      const MoviePlayer::Info info = MoviePlayer::InfoOf(url);
      m_width = info.width;
      m_height = info.height;
      m_duration = info.duration;
    }
    Texture2D* texture = m_texture.Get();
    if (m_width > 0 && m_height > 0 && (!texture || texture->width() != m_width || texture->height() != m_height)) {
      if (texture) Object::DestroyImmediate(texture);
      m_texture = Texture2D::Create(m_width, m_height, TextureFormat::RGBA32, "VideoTexture");
    }
    m_prepared = true;
    m_time = 0;
    if (prepareCompleted) prepareCompleted(this);
    return;
  }
  if (!m_playing || m_paused) return;
  m_time += Time::DeltaTime();
  if (m_time < m_duration) return;
  m_time = 0;
  if (!isLooping) m_playing = false;
  if (loopPointReached) loopPointReached(this);
}

}  // namespace engine
