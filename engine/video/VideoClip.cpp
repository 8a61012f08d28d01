/*
 * Turns a JSON description or an encoded clip's bytes into a VideoClip asset. Both paths end in
 * Create. A description supplies size and length itself and leaves the bytes null, while encoded
 * bytes are opened once with the installed decoder to read those values and are then kept on the
 * clip. Input that fails is logged and gives null.
 */
#include "engine/video/VideoClip.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

bool VideoClip::IsDescription(const Json& d) {
  if (!d.is_object()) return false;
  auto it = d.find("kind");
  return it != d.end() && it->is_string() && it->get<std::string>() == "VideoClip";
}

VideoClip* VideoClip::FromJson(std::string name, const Json& d) {
  const auto side = [&](const char* key) -> int {
    auto it = d.find(key);
    if (it == d.end() || !it->is_number_integer()) return 0;
    const int64_t v = it->get<int64_t>();
    // 0 stands for missing, not an integer, or outside 1 to 65536, so 65537 gives 0 and is refused
    // with the rest below.
    return v > 0 && v <= 1 << 16 ? static_cast<int>(v) : 0;
  };
  const int width = side("width");
  const int height = side("height");
  auto len = d.find("length");
  // -1 marks a missing or non-numeric length: it fails the check below, while a real 0 passes.
  const double length = len != d.end() && len->is_number() ? len->get<double>() : -1.0;
  if (width == 0 || height == 0 || !std::isfinite(length) || length < 0) {
    Debug::LogError(fmt::format("video clip '{}' needs a positive width and height and a length of at least 0", name));
    return nullptr;
  }
  return Create(std::move(name), width, height, length);
}

VideoClip* VideoClip::Create(std::string name, int width, int height, double length) {
  return Asset::Create<VideoClip>(std::move(name), width, height, length);
}

VideoClip* VideoClip::FromBytes(std::string name, std::vector<uint8_t> bytes) {
  auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  std::string error;
  const auto decoder = VideoDecoder::Open(VideoSourceData{shared, {}}, error);
  if (!decoder) {
    Debug::LogError(fmt::format("video clip '{}' does not open: {}", name, error));
    return nullptr;
  }
  const VideoInfo& info = decoder->info();
  VideoClip* clip = Create(std::move(name), info.width, info.height, info.length);
  clip->m_frameRate = info.frameRate;
  clip->m_bytes = std::move(shared);
  return clip;
}

}  // namespace engine
