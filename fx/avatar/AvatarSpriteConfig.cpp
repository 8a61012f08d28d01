/*
 * Finds clips by name through an index built on demand, and turns an angle into one of the evenly
 * spaced directions.
 */
#include "fx/avatar/AvatarSpriteConfig.h"

#include <algorithm>
#include <cmath>

namespace Lumora::GameFramework {

AvatarSpriteConfig* AvatarSpriteConfig::Create(std::string name) {
  return engine::Asset::Create<AvatarSpriteConfig>(std::move(name));
}

const AvatarSpriteConfig::ClipConfig* AvatarSpriteConfig::FindClip(const std::string& name) {
  if (!m_built) {
    m_clips.clear();
    // emplace leaves an existing name alone, so the first of two clips with the same name is
    // found.
    for (size_t i = 0; i < clips.size(); ++i) m_clips.emplace(clips[i].name, i);
    m_built = true;
  }
  auto it = m_clips.find(name);
  return it == m_clips.end() || it->second >= clips.size() ? nullptr : &clips[it->second];
}

int AvatarSpriteConfig::DirectionOf(float angle) const {
  // Malformed data: no directions keeps direction 0.
  if (Direction <= 0) return 0;
  float a = angle - 360.0f * std::floor(angle / 360.0f);
  a = std::clamp(a, 0.0f, 360.0f);
  const float s = 360.0f / static_cast<float>(Direction);
  // Half a step is added to round to the nearest direction. With 8 directions s is 45: angle 0
  // gives 4, and angle 180 gives 8, which wraps to 0.
  const int k = static_cast<int>(std::floor((a + 180.0f + s * 0.5f) / s));
  return k < Direction ? k : k - Direction;
}

}  // namespace Lumora::GameFramework
