// Fuzzes the circle judgement with finger paths: each byte pair is one
// step (signed x and y pixels) from the point before, starting at (400, 300).
// Besides memory safety it checks the judgement's shape: the thinned path
// keeps the first point and then only points more than 10 pixels from the
// one kept before; one code per thinned step, each naming the sector of
// 45 degrees the step points into; collapsed codes never repeat their
// neighbour; a circle has at least eight of them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Vector.h"
#include "ui/GestureListeners.h"

namespace {

using engine::Vector2;
using Lumora::GameFramework::CircleGestureHelper;

// How far the step's direction is from the code's, in degrees.
float SectorError(const Vector2& step, int code) {
  float deg = std::atan2(step.y, step.x) * 57.29578f;
  const float want = static_cast<float>(code - 1) * 45.0f;
  float diff = std::fabs(deg - want);
  while (diff > 180.0f) diff = std::fabs(diff - 360.0f);
  return diff;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CircleGestureHelper helper;
  helper.Init();
  Vector2 p(400.0f, 300.0f);
  if (size > 0) helper.swipeDatas.push_back(p);
  for (size_t i = 0; i + 1 < size; i += 2) {
    p += Vector2(static_cast<float>(static_cast<int8_t>(data[i])), static_cast<float>(static_cast<int8_t>(data[i + 1])));
    helper.swipeDatas.push_back(p);
  }
  const std::vector<Vector2> raw = helper.swipeDatas;
  helper.Motion();
  if (raw.empty()) {
    if (!helper.arrMotion.empty() || helper.isCircle) __builtin_trap();
    return 0;
  }
  const auto& kept = helper.arrMotion;
  if (kept.empty() || kept.front() != raw.front() || helper.swipeDatas != kept) __builtin_trap();
  for (size_t k = 1; k < kept.size(); ++k) {
    if ((kept[k] - kept[k - 1]).Magnitude() <= CircleGestureHelper::kThinPixels) __builtin_trap();
  }
  if (helper.dirsArr.size() + 1 != kept.size()) __builtin_trap();
  for (size_t k = 0; k < helper.dirsArr.size(); ++k) {
    const int code = static_cast<int>(helper.dirsArr[k]);
    if (code < 1 || code > 8) __builtin_trap();
    if (SectorError(kept[k + 1] - kept[k], code) > 22.5f + 1e-3f) __builtin_trap();
  }
  for (size_t k = 1; k < helper.ints.size(); ++k) {
    if (helper.ints[k] == helper.ints[k - 1]) __builtin_trap();
  }
  if (helper.ints.size() > helper.dirsArr.size()) __builtin_trap();
  if (helper.isCircle && helper.ints.size() < 8) __builtin_trap();
  return 0;
}
