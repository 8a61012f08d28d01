// The engine's video player component (url or clip playback), stepped every
// frame. A clip with bytes or an existing file is decoded when a video
// decoder is installed (engine/video/VideoDecoder.h): the clip opens off the
// main thread and the player is prepared (prepareCompleted) once its first
// frame is in the texture; while it plays, the frame belonging to its time is
// written into the texture (frames a game frame skips are dropped, the next
// frame is decoded ahead); setting `time` seeks. A clip or file that does not
// open or decode raises errorReceived and the player stays unprepared.
// Otherwise it is the headless stand-in: prepared one frame after Prepare, a
// url's size and duration from MoviePlayer's table (default 1280 x 720,
// 10 s), a clip's from the clip, and the texture stays blank; a file the
// table names is always played by the stand-in. Either way a missing file
// or a destroyed clip raises errorReceived, the loop point is reached after
// the duration, and a looping player starts over.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Texture2D.h"
#include "engine/video/VideoClip.h"

namespace engine {

class VideoDecodeSession;

enum class VideoRenderMode { CameraFarPlane = 0, CameraNearPlane = 1, RenderTexture = 2, MaterialOverride = 3,
                             APIOnly = 4 };
enum class VideoSource { VideoClip = 0, Url = 1 };

class VideoPlayer : public Behaviour {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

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
  // The playback position in seconds; setting it seeks (clamped into the clip).
  double time() const { return m_time; }
  void SetTime(double seconds);
  double length() const { return m_duration; }
  // Frames a second of a decoded clip (0 for the stand-in).
  double frameRate() const { return m_frameRate; }
  // Whether the frames are decoded (a decoder installed and a clip or file it opened).
  bool isDecoding() const { return m_session != nullptr; }
  // The frame texture, made at prepare with the video's size and owned by
  // the player. Null before.
  Texture2D* texture() const { return m_texture.Get(); }
  // The frame the texture shows (-1: none yet, or the stand-in).
  int64_t shownFrame() const { return m_shownIndex; }
  void SetDirectAudioVolume(int track, float volume);
  float GetDirectAudioVolume(int track) const { return track == 0 ? m_volume : 0.0f; }
  int Prepares() const { return m_prepares; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  bool StartDecoding();
  void StepDecoding();
  void ShowWantedFrame();
  void MakeTexture();

  int m_prepareFrames = -1;
  bool m_prepared = false;
  bool m_playing = false;
  bool m_paused = false;
  int m_width = 0;
  int m_height = 0;
  double m_duration = 0;
  double m_frameRate = 0;
  double m_time = 0;
  float m_volume = 1.0f;
  int m_prepares = 0;
  int64_t m_shownIndex = -1;
  std::unique_ptr<VideoDecodeSession> m_session;
  Ref<Texture2D> m_texture;
};

}  // namespace engine
