// The check of the video fuzz target (tests/fuzz/VideoDecodeFuzz.cpp), which
// the corpus replay runs too: arbitrary bytes opened as a clip and decoded at
// a few times, forward, back and past the end. Opening or decoding may fail;
// what opens keeps to the size cap, and every frame has exactly its pixels.
// Empty when the input held; otherwise what broke.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/video/VideoDecoder.h"
#include "engine/video/ffmpeg/FfmpegVideoDecoder.h"

namespace video_fuzz {

inline std::string CheckVideoBytes(const uint8_t* data, size_t size) {
  auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  std::string error;
  const auto decoder = engine::OpenFfmpegVideoDecoder(engine::VideoSourceData{bytes, {}}, error);
  if (!decoder) return error.empty() ? "failed without a reason" : "";
  const engine::VideoInfo& info = decoder->info();
  if (!engine::VideoSizeAllowed(info.width, info.height)) return "a clip above the size cap opened";
  if (!(info.frameRate > 0) || !(info.length > 0)) return "a clip without rate or length opened";
  const double length = info.length;
  for (double t : {0.0, length * 0.5, 0.01, length + 5.0, -1.0, length * 0.25}) {
    engine::VideoFrame frame;
    if (!decoder->FrameAt(t, frame, error)) {
      if (error.empty()) return "a decode failed without a reason";
      return "";
    }
    if (frame.width != info.width || frame.height != info.height) return "a frame of another size";
    if (frame.rgba.size() != static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4) {
      return "a frame without exactly its pixels";
    }
  }
  return "";
}

}  // namespace video_fuzz
