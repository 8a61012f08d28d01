// Makes short video clips of solid colours with Debian's FFmpeg libraries:
// the demo's clip (cobalt-pack video-clip) and the clips the video tests
// play. The container follows the file's extension: ".mp4" and ".avi" hold
// MPEG-4 Visual, ".webm" VP8.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/Color.h"

namespace cobaltpack {

struct SolidClip {
  int width = 64;
  int height = 48;
  int frameRate = 10;
  // One colour a frame, in order; `split` (when its alpha is not 0) colours
  // the lower half of every frame instead, so that a picture's orientation shows.
  std::vector<engine::Color32> frames;
  engine::Color32 split{0, 0, 0, 0};
};

// Writes the clip to `path`; false with `error` set otherwise.
bool MakeSolidClip(const std::string& path, const SolidClip& clip, std::string& error);

// cobalt-pack video-clip OUT SECONDS [FPS] (10 unless given): a 96 x 64 clip
// of that many seconds, red until 0.5 s, then green, blue from 1.5 s, and
// around again every second, so that the frame at a whole second lies in the
// middle of one colour.
int VideoClipCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cobaltpack
