#include "fx/sprite/WorldFrameAnimConfigData.h"

#include <algorithm>
#include <cmath>

namespace Lumora::GameFramework {

WorldFrameAnimConfigData::WorldFrameAnimConfigData() : animIndex(ANIM_TYPE_COUNT * ANIM_TYPE_JUMP, -1) {}

void WorldFrameAnimConfigData::Init(const FrameData& frameData, const FrameRateData& frameRateData) {
  animIndex.assign(ANIM_TYPE_COUNT * ANIM_TYPE_JUMP, -1);
  size_t directions = 0;
  size_t frameTotal = 0;
  for (const auto& [kind, dirs] : frameData) {
    if (!InTable(kind)) continue;
    directions += dirs.size();
    for (const auto& [number, list] : dirs) frameTotal += list.size();
  }
  directionIndex.assign(2 * directions, 0);
  frames.assign(frameTotal, engine::Ref<engine::Sprite>());
  int p = 0;
  int f = 0;
  for (int kind = 0; kind < ANIM_TYPE_COUNT; ++kind) {
    auto it = frameData.find(kind);
    if (it == frameData.end()) continue;
    const size_t base = static_cast<size_t>(kind * ANIM_TYPE_JUMP);
    animIndex[base] = p;
    animIndex[base + 1] = static_cast<int>(it->second.size());
    auto rate = frameRateData.find(kind);
    animIndex[base + 2] = rate == frameRateData.end() ? -1 : rate->second;
    // The maps keep direction and frame numbers in order.
    for (const auto& [number, list] : it->second) {
      directionIndex[static_cast<size_t>(p)] = f;
      directionIndex[static_cast<size_t>(p) + 1] = static_cast<int>(list.size());
      for (const auto& [frameNumber, sprite] : list) frames[static_cast<size_t>(f++)] = sprite;
      p += 2;
    }
  }
}

bool WorldFrameAnimConfigData::CheckAnimation(int animType) const {
  return InTable(animType) && animIndex[static_cast<size_t>(animType * ANIM_TYPE_JUMP)] >= 0;
}

int WorldFrameAnimConfigData::GetDirectionCount(int animType) const {
  if (!InTable(animType)) return -1;
  const size_t base = static_cast<size_t>(animType * ANIM_TYPE_JUMP);
  if (animIndex[base] < 0) return -2;
  return 2 * animIndex[base + 1];
}

int WorldFrameAnimConfigData::GetFrameRate(int animType) const {
  if (!InTable(animType)) return 8;
  return animIndex[static_cast<size_t>(animType * ANIM_TYPE_JUMP) + 2];
}

namespace {

int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

int WorldFrameAnimConfigData::GetSprites(int animType, float angle, int& count, int& angleType) const {
  const int n = GetDirectionCount(animType);
  count = 0;
  angleType = 0;
  if (n <= 0) return 0;
  float a = std::fmod(angle + 180.0f, 360.0f);
  if (a < 0.0f) a += 360.0f;
  const float b = a <= 180.0f ? a : 360.0f - a;
  int c = 0;
  if (n >= 10) {
    const float w = static_cast<float>(360 / (n - 2));
    angleType = RoundHalfEven(a / w);
    if (angleType == n - 2) angleType = 0;
    c = RoundHalfEven(b / w);
  } else {
    const float w = static_cast<float>(360 / n);
    angleType = std::max(0, static_cast<int>(std::ceil(a / w)) - 1);
    c = std::max(0, static_cast<int>(std::ceil(b / w)) - 1);
  }
  const size_t base = static_cast<size_t>(animType * ANIM_TYPE_JUMP);
  // Integer sector widths can reach one past the last stored direction.
  c = std::min(c, animIndex[base + 1] - 1);
  const size_t e = static_cast<size_t>(animIndex[base] + 2 * c);
  if (e + 1 >= directionIndex.size()) return 0;
  count = directionIndex[e + 1];
  return directionIndex[e];
}

engine::Sprite* WorldFrameAnimConfigData::GetSprite(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= frames.size()) return nullptr;
  return frames[static_cast<size_t>(index)].Get();
}

int WorldFrameAnimConfigData::GetAnimationFrameCount(int animType) const {
  if (!CheckAnimation(animType)) return 0;
  const int first = animIndex[static_cast<size_t>(animType * ANIM_TYPE_JUMP)];
  if (first < 0 || static_cast<size_t>(first) + 1 >= directionIndex.size()) return 0;
  return directionIndex[static_cast<size_t>(first) + 1];
}

}  // namespace Lumora::GameFramework
