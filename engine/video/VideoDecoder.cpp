/*
 * Holds the process-wide decoder factory and the arithmetic between times, frame counts and frame
 * indices. Open calls whichever factory Install last stored and reports an error when there is
 * none.
 */
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

struct Installation {
  std::mutex mutex;
  std::shared_ptr<const VideoDecoder::Factory> factory;
};

// A local static is built on first use, so it does not depend on the order in which globals are
// initialised.
Installation& Installed_() {
  static Installation installation;
  return installation;
}

std::shared_ptr<const VideoDecoder::Factory> CurrentFactory() {
  Installation& i = Installed_();
  std::lock_guard lock(i.mutex);
  return i.factory;
}

}  // namespace

bool VideoSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxVideoSide && height <= kMaxVideoSide &&
         width * height <= kMaxVideoPixels;
}

int64_t VideoFrameCount(double length, double frameRate) {
  // Written as negated comparisons so that NaN also ends here.
  if (!(length > 0) || !(frameRate > 0) || !std::isfinite(length * frameRate)) return 1;
  // A length a hair over a whole number of frames is that number.
  const double frames = std::ceil(length * frameRate - 1e-6);
  // 10 s at 30 frames a second is 300 frames; 1.01 s is 30.3, rounded up to 31.
  return frames < 1 ? 1 : frames > 1e12 ? int64_t{1000000000000} : static_cast<int64_t>(frames);
}

int64_t VideoFrameIndexAt(double time, double frameRate, int64_t frameCount) {
  if (frameCount < 1) return 0;
  if (!(time > 0) || !(frameRate > 0)) return 0;
  // The small addition keeps a product such as 2.9999999 on frame 3 instead of frame 2.
  const double index = std::floor(time * frameRate + 1e-6);
  if (!std::isfinite(index) || index >= static_cast<double>(frameCount)) return frameCount - 1;
  return static_cast<int64_t>(index);
}

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const VideoSourceData& source, std::string& error) {
  // This copy keeps the factory alive through the call even if Install replaces it meanwhile, and
  // the mutex is not held while a clip opens.
  const auto factory = CurrentFactory();
  if (!factory || !*factory) {
    error = "no video decoder is installed";
    return nullptr;
  }
  return (*factory)(source, error);
}

void VideoDecoder::Install(Factory factory) {
  Installation& i = Installed_();
  std::lock_guard lock(i.mutex);
  i.factory = factory ? std::make_shared<const Factory>(std::move(factory)) : nullptr;
}

bool VideoDecoder::Installed() { return CurrentFactory() != nullptr; }

}  // namespace engine
