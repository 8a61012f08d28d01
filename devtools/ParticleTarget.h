// One measured effect instance: its particle systems (inactive ones
// included), and per frame the live particle count of its active systems
// and the real time since the previous sample. ParticleTargetSummary is
// what the report writes of it.
#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ParticleSystem.h"

namespace engine {
class GameObject;
}

namespace Lumora::GameFramework {

struct ParticleTargetSummary {
  float FrameTimeAvg = 0.0f;
  float FrameTimeMax = 0.0f;
  int ParticleCountSum = 0;
  int ParticleCountAvg = 0;  // rounded, halves to even
  int ParticleCountMax = 0;
};

class ParticleTarget {
 public:
  ParticleTarget(std::string path, engine::GameObject* instance, float now);

  const std::string Path;

  // The live particles of one system, as the engine's internal query gives them.
  static int LiveParticleCount(const engine::ParticleSystem& system);
  // Sums the live particles of the systems whose objects are active, and the
  // time since the last sample.
  void Sample(float now);
  // Drops the systems (measuring stops; the samples stay).
  void Stop() { m_items.clear(); }
  ParticleTargetSummary Summary() const;

  const std::vector<float>& frameTimes() const { return m_frameTimes; }
  const std::vector<int>& particleCounts() const { return m_particleCounts; }
  size_t systemCount() const { return m_items.size(); }
  // For tests and tools that feed samples themselves.
  void AddSample(float frameTime, int count) {
    m_frameTimes.push_back(frameTime);
    m_particleCounts.push_back(count);
  }

 private:
  std::vector<engine::Ref<engine::ParticleSystem>> m_items;
  std::vector<float> m_frameTimes;
  std::vector<int> m_particleCounts;
  float m_lastTime = 0.0f;
};

}  // namespace Lumora::GameFramework
