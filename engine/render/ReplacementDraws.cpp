#include "engine/render/ReplacementDraws.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Bounds.h"
#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/Vector.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

struct Entry {
  ReplacementDraws::Function one;
  ReplacementDraws::BatchFunction all;
};

std::map<std::string, Entry, std::less<>>& Registry() {
  static std::map<std::string, Entry, std::less<>> registry;
  return registry;
}

}  // namespace

void ReplacementDraws::Register(std::string shaderName, Function function) {
  Registry()[std::move(shaderName)] = Entry{std::move(function), {}};
}

void ReplacementDraws::RegisterBatch(std::string shaderName, BatchFunction function) {
  Registry()[std::move(shaderName)] = Entry{{}, std::move(function)};
}

void ReplacementDraws::Unregister(std::string_view shaderName) {
  if (auto it = Registry().find(shaderName); it != Registry().end()) Registry().erase(it);
}

bool ReplacementDraws::Has(std::string_view shaderName) { return Registry().contains(shaderName); }

bool ReplacementDraws::Run(std::string_view shaderName, RenderTexture& target, const PixelRect& pixels) {
  auto it = Registry().find(shaderName);
  if (it == Registry().end()) return false;
  if (it->second.all) {
    const BatchFunction all = it->second.all;  // it may register again while it runs
    all(target, std::span<const PixelRect>(&pixels, 1), nullptr);
    return true;
  }
  if (!it->second.one) return false;
  it->second.one(target, pixels);
  return true;
}

bool ReplacementDraws::RunAll(std::string_view shaderName, RenderTexture& target, std::span<const PixelRect> draws,
                              const Color32* clearColor) {
  auto it = Registry().find(shaderName);
  if (it == Registry().end() || (!it->second.all && !it->second.one)) return false;
  if (it->second.all) {
    const BatchFunction all = it->second.all;
    all(target, draws, clearColor);
    return true;
  }
  if (clearColor) target.Fill(*clearColor);
  for (const PixelRect& pixels : draws) Run(shaderName, target, pixels);
  return true;
}

PixelRect ReplacementDraws::ScreenRect(const Camera& camera, const Bounds& bounds, int width, int height) {
  const Vector3 lo = bounds.Min(), hi = bounds.Max();
  float minX = 1.0f, minY = 1.0f, maxX = 0.0f, maxY = 0.0f;
  bool behind = false;
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    const Vector3 v = camera.WorldToViewportPoint(corner);
    if (!camera.orthographic() && v.z <= 0.0f) {
      behind = true;
      continue;
    }
    minX = std::min(minX, v.x);
    minY = std::min(minY, v.y);
    maxX = std::max(maxX, v.x);
    maxY = std::max(maxY, v.y);
  }
  if (behind) {
    minX = minY = 0.0f;
    maxX = maxY = 1.0f;
  }
  const auto toPixel = [](float viewport, int size) {
    // A pixel counts when its centre (at half steps) is inside.
    const float p = std::clamp(viewport, 0.0f, 1.0f) * static_cast<float>(size);
    return static_cast<int>(std::lround(p));
  };
  PixelRect r;
  r.xMin = toPixel(minX, width);
  r.xMax = toPixel(maxX, width);
  r.yMin = toPixel(minY, height);
  r.yMax = toPixel(maxY, height);
  return r;
}

}  // namespace engine
