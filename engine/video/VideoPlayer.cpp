/*
 * Steps a video from preparation through playback to its loop point, in one of two modes. When
 * StartDecoding can make a session, Update goes through StepDecoding, which waits for the first
 * frame, advances the time and copies the matching picture into the texture. Otherwise Update runs
 * a countdown and a plain clock over a blank texture. Whether m_session is set selects the mode,
 * and callbacks are raised after the state is settled because they may destroy the player.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/Time.h"
#include "engine/video/MoviePlayer.h"
#include "engine/video/VideoDecodeSession.h"

namespace engine {

namespace {

// Searching backwards from position 0 tests just the start of the string; the match is
// case-sensitive.
bool IsUrl(const std::string& path) { return path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0; }

// The handler runs from a copy: the script behind it may destroy the player,
// and the handler with it, while it runs.
template <typename Handler, typename... Args>
void Raise(const Handler& handler, Args&&... args) {
  if (!handler) return;
  Handler copy = handler;
  copy(std::forward<Args>(args)...);
}

}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Prepare() {
  // Does nothing while prepared, counting down or holding a session. A failure clears the session,
  // so Prepare can then be tried again.
  if (m_prepared || m_prepareFrames > 0 || m_session) return;
  ++m_prepares;
  if (StartDecoding()) return;
  m_prepareFrames = 1;
}

bool VideoPlayer::StartDecoding() {
  if (!VideoDecoder::Installed()) return false;
  VideoSourceData data;
  if (source == VideoSource::VideoClip) {
    const VideoClip* c = clip.Get();
    if (!c || !c->bytes()) return false;
    data.bytes = c->bytes();
  } else {
    std::error_code ec;
    // With the error code overload a failed file query does not throw; it counts as no regular
    // file.
    if (IsUrl(url) || MoviePlayer::HasInfo(url) || !std::filesystem::is_regular_file(url, ec)) return false;
    data.path = url;
  }
  m_session = std::make_unique<VideoDecodeSession>(std::move(data));
  m_shownIndex = -1;
  return true;
}

void VideoPlayer::Play() {
  // Does not set m_playing, so playback starts with a Play made once prepared, for instance from
  // prepareCompleted.
  if (!m_prepared) {
    Prepare();
    return;
  }
  // A decoded clip that played to its end starts over.
  if (m_session && m_time >= m_duration) m_time = 0;
  m_playing = true;
  m_paused = false;
}

void VideoPlayer::Stop() {
  m_playing = false;
  m_paused = false;
  m_prepared = false;
  m_prepareFrames = -1;
  m_time = 0;
  m_session.reset();
  m_shownIndex = -1;
}

void VideoPlayer::Pause() {
  if (m_playing) m_paused = true;
}

void VideoPlayer::SetTime(double seconds) {
  if (!std::isfinite(seconds)) return;
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With a
  // duration of 0 the result is 0.
  m_time = std::clamp(seconds, 0.0, std::max(m_duration, 0.0));
  if (m_prepared) ShowWantedFrame();
}

void VideoPlayer::SetDirectAudioVolume(int track, float volume) {
  if (track == 0) m_volume = volume;
}

void VideoPlayer::OnDestroy() {
  m_session.reset();  // a job in flight drops its result
  if (Texture2D* texture = m_texture.Get()) Object::DestroyImmediate(texture);
  m_texture.Reset();
}

void VideoPlayer::MakeTexture() {
  Texture2D* texture = m_texture.Get();
  // A texture of the right size is kept, so preparing the same clip again leaves earlier
  // references to it valid. An unknown size changes nothing.
  if (m_width > 0 && m_height > 0 && (!texture || texture->width() != m_width || texture->height() != m_height)) {
    if (texture) Object::DestroyImmediate(texture);
    m_texture = Texture2D::Create(m_width, m_height, TextureFormat::RGBA32, "VideoTexture");
  }
}

void VideoPlayer::ShowWantedFrame() {
  if (!m_session || m_session->state() != VideoDecodeSession::State::Ready) return;
  const int64_t frames = m_session->frameCount();
  const int64_t wanted = VideoFrameIndexAt(m_time, m_frameRate, frames);
  if (wanted != m_shownIndex) {
    auto decoded = m_session->Frame(wanted);
    if (!decoded) {
      // Off the main thread the frame arrives later: the old picture stays up and a later step
      // looks again.
      m_session->Request(wanted);
      decoded = m_session->Frame(wanted);  // here at once when decoding inline
    }
    Texture2D* texture = m_texture.Get();
    if (decoded && texture && decoded->width == texture->width() && decoded->height == texture->height()) {
      texture->LoadRawTextureData(decoded->rgba);
      texture->Apply(false);
      m_shownIndex = wanted;
    }
  }
  // One frame ahead while playing (the first again before a loop).
  if (m_shownIndex == wanted && m_playing && !m_paused) {
    if (wanted + 1 < frames) {
      m_session->Request(wanted + 1);
    } else if (isLooping && wanted != 0) {
      m_session->Request(0);
    }
  }
}

// Every callback is the last thing done: it may destroy the player.
void VideoPlayer::StepDecoding() {
  VideoDecodeSession& session = *m_session;
  const VideoDecodeSession::State state = session.state();
  if (state == VideoDecodeSession::State::Opening) return;
  if (state == VideoDecodeSession::State::Failed) {
    // Copied out first, since the reset below destroys the session that the reference names.
    const std::string error = session.error();
    m_session.reset();
    m_prepared = false;
    m_playing = false;
    m_paused = false;
    Raise(errorReceived, this, error);
    return;
  }
  if (!m_prepared) {
    const VideoInfo info = session.info();
    m_width = info.width;
    m_height = info.height;
    m_duration = info.length;
    m_frameRate = info.frameRate;
    // Comes before ShowWantedFrame, which needs a texture of the frame's size to write into.
    MakeTexture();
    m_time = 0;
    ShowWantedFrame();  // the first frame, decoded with the opening
    // Set before the callback, so a Play called from it starts playback instead of returning to
    // Prepare.
    m_prepared = true;
    Raise(prepareCompleted, this);
    return;
  }
  bool loopPoint = false;
  if (m_playing && !m_paused) {
    m_time += Time::DeltaTime();
    if (m_time >= m_duration) {
      loopPoint = true;
      if (isLooping && m_duration > 0) {
        // Carries the overshoot into the next round: 10.02 s in a 10 s clip continues at 0.02 s.
        m_time = std::fmod(m_time, m_duration);
      } else {
        m_time = m_duration;  // the last frame stays shown
        m_playing = false;
      }
    }
  }
  ShowWantedFrame();
  // Raised after the time, the playing flag and the picture are updated, so a Play or SetTime in
  // the handler is not overwritten.
  if (loopPoint) Raise(loopPointReached, this);
}

void VideoPlayer::Update() {
  if (m_session) {
    StepDecoding();
    return;
  }
  // Prepare sets 1, so the next Update reaches 0 and prepares; -1 means no countdown is pending.
  if (m_prepareFrames > 0 && --m_prepareFrames == 0) {
    m_prepareFrames = -1;
    if (source == VideoSource::VideoClip) {
      const VideoClip* c = clip.Get();
      if (!c) {
        Raise(errorReceived, this, "no clip");
        return;
      }
      m_width = c->width();
      m_height = c->height();
      m_duration = c->length();
    } else {
      std::error_code ec;
      if (!IsUrl(url) && !std::filesystem::is_regular_file(url, ec)) {
        Raise(errorReceived, this, "no such file: " + url);
        return;
      }
      const MoviePlayer::Info info = MoviePlayer::InfoOf(url);
      m_width = info.width;
      m_height = info.height;
      m_duration = info.duration;
    }
    m_frameRate = 0;
    MakeTexture();
    m_prepared = true;
    m_time = 0;
    Raise(prepareCompleted, this);
    return;
  }
  if (!m_playing || m_paused) return;
  m_time += Time::DeltaTime();
  if (m_time < m_duration) return;
  m_time = 0;
  // Cleared before the callback, so a handler that calls Play again keeps the player running.
  if (!isLooping) m_playing = false;
  Raise(loopPointReached, this);
}

}  // namespace engine
