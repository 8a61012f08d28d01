// A video clip asset: its pixel size and length, and for an encoded clip its
// bytes, which the video player decodes (engine/video/VideoDecoder.h). In
// bundles it is a bytes entry holding the clip's file (read as a VideoClip,
// its size and length come from the container), or a data asset
// {"kind": "VideoClip", "width": 1280, "height": 720, "length": 10.0}
// (engine/BundleAssets.h) that carries no pictures; width and height are
// positive integers, length is seconds (at least 0).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace engine {

class VideoClip final : public Asset {
 public:
  int width() const { return m_width; }
  int height() const { return m_height; }
  double length() const { return m_length; }
  double frameRate() const { return m_frameRate; }
  // The encoded clip (null for a description without pictures).
  const std::shared_ptr<const std::vector<uint8_t>>& bytes() const { return m_bytes; }

  static bool IsDescription(const Json& description);
  // Null (logged) when a field is missing or out of range.
  static VideoClip* FromJson(std::string name, const Json& description);
  static VideoClip* Create(std::string name, int width, int height, double length);
  // An encoded clip: null (logged) when no decoder is installed or the bytes
  // are not a clip a player takes.
  static VideoClip* FromBytes(std::string name, std::vector<uint8_t> bytes);

 private:
  friend class Asset;
  VideoClip(std::string name, int width, int height, double length)
      : Asset(std::move(name)), m_width(width), m_height(height), m_length(length) {}

  int m_width;
  int m_height;
  double m_length;
  double m_frameRate = 0;
  std::shared_ptr<const std::vector<uint8_t>> m_bytes;
};

}  // namespace engine
