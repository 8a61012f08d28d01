// A video clip asset: what the headless video player needs of a clip (its
// pixel size and length); nothing is decoded. In bundles it is a data asset
// {"kind": "VideoClip", "width": 1280, "height": 720, "length": 10.0}
// (engine/BundleAssets.h); width and height are positive integers, length is
// seconds (at least 0).
#pragma once

#include <string>

#include "engine/Asset.h"

namespace engine {

class VideoClip final : public Asset {
 public:
  int width() const { return m_width; }
  int height() const { return m_height; }
  double length() const { return m_length; }

  static bool IsDescription(const Json& description);
  // Null (logged) when a field is missing or out of range.
  static VideoClip* FromJson(std::string name, const Json& description);
  static VideoClip* Create(std::string name, int width, int height, double length);

 private:
  friend class Asset;
  VideoClip(std::string name, int width, int height, double length)
      : Asset(std::move(name)), m_width(width), m_height(height), m_length(length) {}

  int m_width;
  int m_height;
  double m_length;
};

}  // namespace engine
