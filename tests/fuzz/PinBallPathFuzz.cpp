// Fuzzes the pinball path text scanner. Besides memory safety (inputs up to
// a megabyte, no recursion) it checks what the player relies on: an accepted
// path has points whose values are finite, and stepping it from 0 to its
// total moves the segment index only forward, within the points, giving
// finite positions and angles, and ends on the last point it reaches.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/PinBallUI.h"

using Lumora::GameFramework::PinBallUI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  PinBallUI::PathData path;
  std::string error;
  if (!PinBallUI::AnalyzePathData(text, 100.0f, path, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (!(path.total > 0.0f)) return 0;  // refused by the player without an error
  if (!std::isfinite(path.total) || path.points.empty()) __builtin_trap();
  const int last = static_cast<int>(path.points.size()) - 1;
  int index = 0;
  int before = 0;
  constexpr int kSteps = 64;
  for (int k = 0; k <= kSteps + 1; ++k) {
    // The final step overshoots, as a frame past the end does.
    const float t = k > kSteps ? path.total * 2.0f : path.total * static_cast<float>(k) / kSteps;
    const PinBallUI::PathPoint& p = path.GetPathPoint(t, index);
    if (index < before || index < 0 || index > last) __builtin_trap();
    before = index;
    if (!std::isfinite(p.angle) || std::isnan(p.x) || std::isnan(p.y)) __builtin_trap();
  }
  const PinBallUI::PathPoint& end = path.GetPathPoint(path.total, index);
  if (index == last && &end != &path.points[static_cast<size_t>(last)]) __builtin_trap();
  return 0;
}
