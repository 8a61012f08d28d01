// The video players' shared part: the back-end and fitting enumerations and
// the fitting of a video into a UI image. The players themselves (the movie
// and engine back ends, CustomVideoPlayer, CacheMovie, VideoPlayerFromAsset)
// build on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Vector.h"

namespace engine {
class RectTransform;
}

namespace Lumora::GameFramework {

enum class VideoPlayerType : int32_t { Auto = 0, Engine = 1, Movie = 2 };
enum class AspectRatio : int32_t { FitInside = 0, FitOutside = 1, FitWidth = 2, NotFit = 3 };

class VideoPlayerBase {
 public:
  using PrepareHandler = std::function<void(bool success)>;
  using SimpleCompleteHandler = std::function<void()>;

  virtual ~VideoPlayerBase() = default;

  AspectRatio Aspect = AspectRatio::FitInside;
  bool Streaming = false;
  engine::Vector2 VideoScale{1, 1};
  // The file name now played; empty after Stop or a direct Play.
  std::string Current;

  virtual bool IsPrepared() const = 0;
  virtual bool IsPlaying() const = 0;
  virtual bool IsPause() const = 0;
  virtual bool Loop() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual void Init() {}
  void SetPrepareCompleted(PrepareHandler handler) { m_onPrepareCompleted = std::move(handler); }
  void SetPlayerEnd(SimpleCompleteHandler handler) { m_onPlayEnd = std::move(handler); }
  virtual void SetVolume(float volume) = 0;
  virtual void PlayWithName(const std::string& filename, bool loop) = 0;
  virtual void Play(const std::string& url, bool loop) = 0;
  virtual void Stop() = 0;
  virtual void Pause(bool pause) = 0;

 protected:
  void OnPrepareCompleted(bool success) {
    if (m_onPrepareCompleted) m_onPrepareCompleted(success);
  }
  void OnPlayCompleted() {
    if (m_onPlayEnd) m_onPlayEnd();
  }

  PrepareHandler m_onPrepareCompleted;
  SimpleCompleteHandler m_onPlayEnd;

 public:
  struct Fit {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
  };

  // The video's place in a width x height area; every rounding is to the
  // nearest integer, halves to even. A video side of 0 leaves the area.
  static Fit FixResolution(AspectRatio aspect, int width, int height, int videoWidth, int videoHeight);
  // Fits the image: its size delta truncated is the area (640 x max(screen
  // height, 1136) when it is about (0, 0)); anchors go to the centre and the
  // size delta to the fitted size.
  static void FixResolution(AspectRatio aspect, engine::RectTransform* image, int videoWidth, int videoHeight);
};

}  // namespace Lumora::GameFramework
