// Seedable random numbers. RandomSource is one generator (xoshiro128**,
// seeded through splitmix64), so a seed gives the same sequence on every
// build and platform. Random is the process-wide source: the engine seeds it
// when it starts (EngineOptions::randomSeed), so a run is reproducible; code
// that needs a sequence of its own keeps a RandomSource.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint32_t seed = kDefaultSeed) { InitState(seed); }

  static constexpr uint32_t kDefaultSeed = 0x5eed1234u;

  // Starts the sequence of this seed over.
  void InitState(uint32_t seed);

  // The next 32 raw bits.
  uint32_t NextUInt();
  // An integer in [minInclusive, maxExclusive); min itself when the range is
  // empty. A max below min draws from (max, min], as if the bounds were swapped.
  int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive] (either order).
  float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1], both ends included.
  float value();

  // The generator's whole state, to save a point of the sequence and return to it.
  using State = std::array<uint32_t, 4>;
  const State& state() const { return m_state; }
  void SetState(const State& state);

 private:
  State m_state{};
};

// The process-wide source.
class Random {
 public:
  static RandomSource& Shared();
  static void InitState(uint32_t seed) { Shared().InitState(seed); }
  static int Range(int minInclusive, int maxExclusive) { return Shared().Range(minInclusive, maxExclusive); }
  static float Range(float minInclusive, float maxInclusive) { return Shared().Range(minInclusive, maxInclusive); }
  static float value() { return Shared().value(); }
};

}  // namespace engine
