#include "devtools/ParticleTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Mathf.h"

namespace Lumora::GameFramework {

ParticleTarget::ParticleTarget(std::string path, engine::GameObject* instance, float now)
    : Path(std::move(path)), m_lastTime(now) {
  std::vector<engine::ParticleSystem*> systems;
  if (instance) instance->GetComponentsInChildren<engine::ParticleSystem>(systems, true);
  for (engine::ParticleSystem* system : systems) m_items.emplace_back(system);
}

int ParticleTarget::LiveParticleCount(const engine::ParticleSystem& system) { return system.particleCount(); }

void ParticleTarget::Sample(float now) {
  int sum = 0;
  for (const auto& ref : m_items) {
    const engine::ParticleSystem* system = ref.Get();
    if (!system || !system->gameObject() || !system->gameObject()->activeInHierarchy()) continue;
    int count = 0;
    try {
      count = LiveParticleCount(*system);
    } catch (...) {
      count = 0;  // a failing query counts nothing
    }
    sum += count;
  }
  m_particleCounts.push_back(sum);
  m_frameTimes.push_back(now - m_lastTime);
  m_lastTime = now;
}

ParticleTargetSummary ParticleTarget::Summary() const {
  ParticleTargetSummary s;
  if (!m_frameTimes.empty()) {
    double total = 0.0;
    for (const float t : m_frameTimes) total += t;
    s.FrameTimeAvg = static_cast<float>(total / static_cast<double>(m_frameTimes.size()));
    s.FrameTimeMax = *std::max_element(m_frameTimes.begin(), m_frameTimes.end());
  }
  if (!m_particleCounts.empty()) {
    long long total = 0;
    for (const int c : m_particleCounts) total += c;
    s.ParticleCountSum = static_cast<int>(total);
    s.ParticleCountAvg = static_cast<int>(std::nearbyint(static_cast<double>(total) / static_cast<double>(m_particleCounts.size())));
    s.ParticleCountMax = *std::max_element(m_particleCounts.begin(), m_particleCounts.end());
  }
  return s;
}

}  // namespace Lumora::GameFramework
