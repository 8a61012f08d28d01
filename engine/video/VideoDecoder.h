// The video decoder seam: what the engine's video player needs of a decoder
// (open a clip's bytes or a file, its size, frame rate and length, the frame
// shown at a time as RGBA pixels) and the one place the decoder is installed.
// The engine itself links no codec: the FFmpeg decoder
// (engine/video/ffmpeg/FfmpegVideoDecoder.h) is its own library, installed at
// start-up by the programs that play video. Without one, the players keep
// their headless stand-in (size and length only, a blank texture).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct VideoInfo {
  int width = 0;
  int height = 0;
  double frameRate = 0;  // frames a second, above 0
  double length = 0;     // seconds, above 0
};

// One decoded picture: width x height RGBA32 pixels, rows bottom-up as
// texture rows run.
struct VideoFrame {
  int width = 0;
  int height = 0;
  double time = 0;  // its presentation time, seconds from the clip's start
  std::vector<uint8_t> rgba;
};

// What a decoder opens: the clip's bytes (shared, never copied) or a file.
struct VideoSourceData {
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  std::string path;  // used when bytes is null
};

// The most pixels a frame may have, and the longest side: a clip claiming
// more is refused before any picture memory is taken.
inline constexpr int64_t kMaxVideoPixels = int64_t{4096} * 4096;
inline constexpr int kMaxVideoSide = 8192;
// Whether a claimed frame size is one a player takes.
bool VideoSizeAllowed(int64_t width, int64_t height);

// The frame of a clip shown at `time` (seconds, clamped into the clip): the
// last frame starting at or before it, 0 .. frameCount - 1.
int64_t VideoFrameIndexAt(double time, double frameRate, int64_t frameCount);
// Frames of a clip of that length and rate (at least 1).
int64_t VideoFrameCount(double length, double frameRate);

// One open clip. Not thread-safe: one thread at a time (the player's decode
// job) uses it; any thread may destroy it.
class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  virtual const VideoInfo& info() const = 0;
  // Decodes the frame shown at `time` into `out` (pixels of info's size).
  // Moving forward decodes on from where the last call stopped, converting
  // only the frame asked for (the frames in between are dropped); moving back
  // seeks. False, with `error` set, when the data does not decode.
  virtual bool FrameAt(double time, VideoFrame& out, std::string& error) = 0;

  // Null, with `error` set, when no decoder is installed or the data is not
  // a clip a player takes (no video stream, no length, a frame too large).
  // Any thread.
  static std::unique_ptr<VideoDecoder> Open(const VideoSourceData& source, std::string& error);

  using Factory = std::function<std::unique_ptr<VideoDecoder>(const VideoSourceData&, std::string& error)>;
  // Main thread, at start-up (before any player prepares); null uninstalls.
  static void Install(Factory factory);
  static bool Installed();
};

}  // namespace engine
