#include "engine/Random.h"

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void RandomSource::InitState(uint32_t seed) {
  uint64_t x = seed;
  const uint64_t a = SplitMix64(x);
  const uint64_t b = SplitMix64(x);
  m_state = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
             static_cast<uint32_t>(b >> 32)};
  // All zero would stay zero for ever; splitmix never gives that, but a set state could.
  if (m_state == State{}) m_state[0] = 1;
}

void RandomSource::SetState(const State& state) {
  m_state = state;
  if (m_state == State{}) m_state[0] = 1;
}

uint32_t RandomSource::NextUInt() {
  State& s = m_state;
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (minInclusive == maxExclusive) return minInclusive;
  // The span as unsigned, so that the full int range does not overflow;
  // multiply-shift maps the 32 bits onto it without a modulo's division.
  const bool swapped = maxExclusive < minInclusive;
  const int64_t lo = swapped ? maxExclusive : minInclusive;
  const int64_t hi = swapped ? minInclusive : maxExclusive;
  const uint64_t span = static_cast<uint64_t>(hi - lo);
  const uint64_t offset = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
  // Swapped bounds draw from (max, min]: count down from min.
  return static_cast<int>(swapped ? hi - static_cast<int64_t>(offset) : lo + static_cast<int64_t>(offset));
}

float RandomSource::value() {
  // 24 bits are what a float holds exactly; dividing by 2^24 - 1 reaches 1.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
  const float t = value();
  const float r = minInclusive + (maxInclusive - minInclusive) * t;
  // Rounding may step just past the far bound.
  const float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
  const float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
  return r < lo ? lo : (r > hi ? hi : r);
}

RandomSource& Random::Shared() {
  static RandomSource source;
  return source;
}

}  // namespace engine
