#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"

namespace engine {

void ParticleSystem::MainModule::SetMaxParticles(int maxParticles) {
  m_system->m_maxParticles = std::max(0, maxParticles);
  ++m_system->m_maxParticlesWrites;
  m_system->Trim();
}

void ParticleSystem::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("duration", m_duration);
  s.Field("loop", m_loop);
  s.Field("maxParticles", m_maxParticles);
  s.Field("simulationSpeed", m_simulationSpeed);
  s.Field("startLifetime", m_startLifetime);
  s.Field("playOnAwake", m_playOnAwake);
  s.Field("emissionEnabled", m_emissionEnabled);
  s.Field("rateOverTime", m_rateOverTime);
  s.Field("bursts", m_bursts);
  s.Field("startColor", m_startColor);
  s.Field("shapeRadius", m_shapeRadius);
}

template <typename F>
void ParticleSystem::ForEach(bool withChildren, F&& action) {
  if (!withChildren || !gameObject()) {
    action(*this);
    return;
  }
  std::vector<ParticleSystem*> systems;
  gameObject()->GetComponentsInChildren<ParticleSystem>(systems, true);
  for (ParticleSystem* system : systems) action(*system);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    ps.m_calls.emplace_back("Play");
    if (!ps.m_playing) {
      ps.m_time = 0.0f;
      ps.m_emitCarry = 0.0f;
      ps.m_burstDone.assign(ps.m_bursts.size(), false);
    }
    ps.m_playing = true;
    ps.m_paused = false;
    ps.m_emitting = true;
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForEach(withChildren, [clear](ParticleSystem& ps) {
    ps.m_calls.emplace_back("Stop");
    ps.m_emitting = false;
    ps.m_paused = false;
    if (clear) ps.m_ages.clear();
    ps.m_playing = !ps.m_ages.empty();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    ps.m_calls.emplace_back("Clear");
    ps.m_ages.clear();
    if (!ps.m_emitting) ps.m_playing = false;
  });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForEach(withChildren, [t, restart](ParticleSystem& ps) {
    ps.m_calls.emplace_back("Simulate");
    if (restart) {
      ps.m_ages.clear();
      ps.m_time = 0.0f;
      ps.m_emitCarry = 0.0f;
      ps.m_burstDone.assign(ps.m_bursts.size(), false);
    }
    ps.m_playing = true;
    ps.m_emitting = true;
    ps.Advance(t);
    ps.m_paused = true;
  });
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && particleCount() < m_maxParticles; ++i) m_ages.push_back(0.0f);
}

void ParticleSystem::OnEnable() {
  if (m_playOnAwake && !m_playedOnAwake) {
    m_playedOnAwake = true;
    Play(false);
    m_calls.clear();
  }
}

void ParticleSystem::Update() {
  if (!m_playing || m_paused) return;
  Advance(Time::DeltaTime() * m_simulationSpeed);
}

void ParticleSystem::Advance(float dt) {
  if (dt <= 0.0f) return;
  for (float& age : m_ages) age += dt;
  std::erase_if(m_ages, [this](float age) { return age >= m_startLifetime; });
  if (m_emitting) {
    if (m_burstDone.size() != m_bursts.size()) m_burstDone.assign(m_bursts.size(), false);
    float remaining = dt;
    while (remaining > 0.0f && m_emitting) {
      const float cycleLeft = std::max(0.0f, m_duration - m_time);
      const float step = std::min(remaining, cycleLeft);
      const float from = m_time;
      const float to = m_time + step;
      for (size_t i = 0; i < m_bursts.size(); ++i) {
        if (!m_burstDone[i] && m_bursts[i].time >= from && m_bursts[i].time < to) {
          m_burstDone[i] = true;
          Emit(m_bursts[i].count);
        }
      }
      if (m_emissionEnabled && m_rateOverTime > 0.0f) {
        m_emitCarry += m_rateOverTime * step;
        const int whole = static_cast<int>(std::floor(m_emitCarry));
        m_emitCarry -= static_cast<float>(whole);
        Emit(whole);
      }
      m_time = to;
      remaining -= step;
      if (m_time >= m_duration) {
        if (m_loop && m_duration > 0.0f) {
          m_time = 0.0f;
          m_burstDone.assign(m_bursts.size(), false);
        } else {
          m_emitting = false;
        }
      }
    }
  }
  if (!m_emitting && m_ages.empty()) m_playing = false;
}

void ParticleSystem::Trim() {
  if (particleCount() > m_maxParticles) m_ages.resize(static_cast<size_t>(m_maxParticles));
}

}  // namespace engine
