// The engine's video player component (url or clip playback). Headless,
// like the movie player: stepped every frame; an existing file, a URL or a
// live clip is prepared one frame after Prepare (a missing file or a
// destroyed clip raises errorReceived); a url's size and duration come from
// MoviePlayer's table (default 1280 x 720, 10 s), a clip's from the clip; the
// loop point is reached after the duration, and a looping player starts over.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Texture2D.h"
#include "engine/video/VideoClip.h"

namespace engine {

enum class VideoRenderMode { CameraFarPlane = 0, CameraNearPlane = 1, RenderTexture = 2, MaterialOverride = 3,
                             APIOnly = 4 };
enum class VideoSource { VideoClip = 0, Url = 1 };

class VideoPlayer : public Behaviour {
 public:
  std::function<void(VideoPlayer*)> prepareCompleted;
  std::function<void(VideoPlayer*)> loopPointReached;
  std::function<void(VideoPlayer*, const std::string&)> errorReceived;

  // What Prepare plays: `clip` or `url`.
  VideoSource source = VideoSource::VideoClip;
  std::string url;
  Ref<VideoClip> clip;
  bool playOnAwake = true;
  bool isLooping = false;
  long frame = 0;
  VideoRenderMode renderMode = VideoRenderMode::CameraFarPlane;

  void Prepare();
  void Play();
  void Stop();
  void Pause();

  bool isPrepared() const { return m_prepared; }
  bool isPlaying() const { return m_playing; }
  bool isPaused() const { return m_paused; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  // The frame texture, made at prepare with the video's size and owned by
  // the player (headless: no decoder writes into it). Null before.
  Texture2D* texture() const { return m_texture.Get(); }
  void SetDirectAudioVolume(int track, float volume);
  float GetDirectAudioVolume(int track) const { return track == 0 ? m_volume : 0.0f; }
  int Prepares() const { return m_prepares; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  int m_prepareFrames = -1;
  bool m_prepared = false;
  bool m_playing = false;
  bool m_paused = false;
  int m_width = 0;
  int m_height = 0;
  double m_duration = 0;
  double m_time = 0;
  float m_volume = 1.0f;
  int m_prepares = 0;
  Ref<Texture2D> m_texture;
};

}  // namespace engine
