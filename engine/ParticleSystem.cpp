#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Transform.h"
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
  s.Field("shapeAngle", m_shapeAngle);
  s.Field("shapeLength", m_shapeLength);
  s.Field("simulationSpace", m_simulationSpace);
  s.Field("scalingMode", m_scalingMode);
  s.Field("trailsEnabled", m_trailsEnabled);
  s.Field("customDataEnabled", m_customDataEnabled);
  s.Field("customData1Count", m_customData[0].count);
  s.Field("customData2Count", m_customData[1].count);
  for (auto& stream : m_customData) stream.count = std::clamp(stream.count, 1, 4);
}

void ParticleSystem::CustomDataModule::SetVectorComponentCount(ParticleSystemCustomData stream, int count) {
  m_system->m_customData[Index(stream)].count = std::clamp(count, 1, 4);
}

MinMaxCurve ParticleSystem::CustomDataModule::GetVector(ParticleSystemCustomData stream, int component) const {
  if (component < 0 || component > 3) return MinMaxCurve(0.0f);
  return m_system->m_customData[Index(stream)].components[component];
}

void ParticleSystem::CustomDataModule::SetVector(ParticleSystemCustomData stream, int component,
                                                 const MinMaxCurve& curve) {
  if (component < 0 || component > 3) return;
  auto& s = m_system->m_customData[Index(stream)];
  s.components[component] = curve;
  ++s.writes;
}

Sprite* ParticleSystem::TextureSheetAnimationModule::GetSprite(int index) const {
  if (index < 0 || index >= spriteCount()) return nullptr;
  return m_system->m_sheetSprites[static_cast<size_t>(index)].Get();
}

Material* ParticleSystemRenderer::trailMaterial() const {
  const auto& slots = sharedMaterials();
  return slots.size() > 1 ? slots[1].Get() : nullptr;
}

void ParticleSystemRenderer::SetTrailMaterial(Material* material) {
  std::vector<Ref<Material>> slots = sharedMaterials();
  if (slots.size() < 2) slots.resize(2);
  slots[1] = material;
  SetSharedMaterials(std::move(slots));
}

void ParticleSystemRenderer::BakeMesh(Mesh* mesh, const Camera* camera, bool useTransform) const {
  if (!mesh) return;
  mesh->Clear();
  const ParticleSystem* ps = gameObject() ? gameObject()->GetComponent<ParticleSystem>() : nullptr;
  if (!ps || !camera || ps->particleCount() == 0) return;
  const auto& particles = ps->particles();
  const bool transformed = useTransform && ps->m_simulationSpace == ParticleSystemSimulationSpace::Local;
  const Matrix4x4& toWorld = transform()->LocalToWorldMatrix();
  // The arrays swapped back from the mesh were emptied by its Clear: filled
  // by appending (each written once), their capacity kept.
  const size_t count = particles.size() * 4;
  m_bakeVertices.clear();
  m_bakeUV.clear();
  m_bakeColors.clear();
  m_bakeVertices.reserve(count);
  m_bakeUV.reserve(count);
  m_bakeColors.reserve(count);
  static constexpr float kCorner[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (const ParticleSystem::Particle& p : particles) {
    const float h = p.startSize * 0.5f;
    const Color color(p.startColor);
    for (int c = 0; c < 4; ++c) {
      const Vector3 v = p.position + Vector3(kCorner[c][0] * h, kCorner[c][1] * h, 0.0f);
      m_bakeVertices.push_back(transformed ? toWorld.MultiplyPoint3x4(v) : v);
      m_bakeUV.emplace_back(kCorner[c][0] > 0 ? 1.0f : 0.0f, kCorner[c][1] > 0 ? 1.0f : 0.0f);
      m_bakeColors.push_back(color);
    }
  }
  const size_t indices = particles.size() * 6;
  for (size_t i = m_bakeTriangles.size() / 6; m_bakeTriangles.size() < indices; ++i) {
    const int base = static_cast<int>(i * 4);
    m_bakeTriangles.insert(m_bakeTriangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (count > 65535) mesh->SetIndexFormat(IndexFormat::UInt32);
  mesh->SwapVertices(m_bakeVertices);
  mesh->SwapUVs(m_bakeUV);
  mesh->SwapColors(m_bakeColors);
  mesh->SetTriangles(std::span<const int>(m_bakeTriangles.data(), indices));
}

void ParticleSystemRenderer::BakeTrailsMesh(Mesh* mesh, const Camera* /*camera*/, bool /*useTransform*/) const {
  if (mesh) mesh->Clear();
}

void ParticleSystemRenderer::Transfer(Serializer& s) {
  Renderer::Transfer(s);
  s.Field("lengthScale", m_lengthScale);
  s.Field("renderMode", m_renderMode);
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
    if (clear) ps.m_particles.clear();
    ps.m_playing = !ps.m_particles.empty();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    ps.m_calls.emplace_back("Clear");
    ps.m_particles.clear();
    if (!ps.m_emitting) ps.m_playing = false;
  });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForEach(withChildren, [t, restart](ParticleSystem& ps) {
    ps.m_calls.emplace_back("Simulate");
    if (restart) {
      ps.m_particles.clear();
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
  EmitParams none;
  EmitNow(none, count);
}

void ParticleSystem::EmitNow(const EmitParams& params, int count) {
  const float size = m_startSize.mode == MinMaxCurve::Mode::TwoConstants
                         ? (m_startSize.constantMin + m_startSize.constantMax) * 0.5f
                         : m_startSize.constant();
  for (int i = 0; i < count && particleCount() < m_maxParticles; ++i) {
    Particle p;
    p.position = params.applyPosition ? params.position : Vector3::Zero();
    p.rotation = params.applyRotation ? params.rotation : 0.0f;
    p.startColor = static_cast<Color32>(params.applyStartColor ? params.startColor : m_startColor);
    p.startSize = size;
    p.startLifetime = m_startLifetime;
    p.remainingLifetime = m_startLifetime;
    m_particles.push_back(p);
  }
}

int ParticleSystem::GetParticles(Particle* out, int size) const {
  if (!out || size <= 0) return 0;
  const int n = std::min(size, particleCount());
  std::copy_n(m_particles.begin(), n, out);
  return n;
}

void ParticleSystem::SetParticles(const Particle* particles, int count) {
  if (!particles || count < 0) return;
  const int n = std::min(count, m_maxParticles);
  m_particles.assign(particles, particles + n);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
  const int before = particleCount();
  EmitNow(params, count);
  // Only the recent calls are kept: a footprint trail emits for as long as it walks.
  if (m_emits.size() >= kEmitRecordCap) m_emits.erase(m_emits.begin(), m_emits.begin() + kEmitRecordCap / 2);
  m_emits.push_back({params, particleCount() - before});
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
  for (Particle& p : m_particles) {
    p.remainingLifetime -= dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(m_particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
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
  if (!m_emitting && m_particles.empty()) m_playing = false;
}

void ParticleSystem::Trim() {
  if (particleCount() > m_maxParticles) m_particles.resize(static_cast<size_t>(m_maxParticles));
}

}  // namespace engine
