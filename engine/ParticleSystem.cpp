/*
 * Keeps a list of particles with optional trails, ages and emits them over time, and turns the
 * live list into quad or strip meshes on request. Time enters through Update or Simulate, and both
 * lead to Advance, which moves and removes particles, lays trail points and then emits along the
 * cycle through EmitNow. The trail list runs parallel to the particle list by index, so a change
 * in the number of particles is followed by SyncTrails while trails are on. The renderer's two
 * bakes read this state from the ParticleSystem on their own object and hand their filled arrays
 * to the mesh by swapping.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Mesh.h"
#include "engine/Transform.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/TrailRenderer.h"

namespace engine {

// A negative cap becomes 0, which empties the system. The write is counted even when the value
// stays the same.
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
  s.Field("trailMinVertexDistance", m_trailMinVertexDistance);
  s.Field("trailLifetime", m_trailLifetime);
  s.Field("trailWidth", m_trailWidth);
  // A loaded value bypasses SetLifetime, so the same 0 to 1 range is applied here. SyncTrails
  // follows because the trails flag may just have changed under live particles.
  m_trailLifetime = std::clamp(m_trailLifetime, 0.0f, 1.0f);
  SyncTrails();
  s.Field("customDataEnabled", m_customDataEnabled);
  s.Field("customData1Count", m_customData[0].count);
  s.Field("customData2Count", m_customData[1].count);
  // Keeps loaded counts within the four component slots each stream has.
  for (auto& stream : m_customData) stream.count = std::clamp(stream.count, 1, 4);
}

void ParticleSystem::CustomDataModule::SetVectorComponentCount(ParticleSystemCustomData stream, int count) {
  m_system->m_customData[Index(stream)].count = std::clamp(count, 1, 4);
}

// The limit is the four stored slots, not the stream's component count: with a count of 2,
// component 3 can still be read and written.
MinMaxCurve ParticleSystem::CustomDataModule::GetVector(ParticleSystemCustomData stream, int component) const {
  if (component < 0 || component > 3) return MinMaxCurve(0.0f);
  return m_system->m_customData[Index(stream)].components[component];
}

void ParticleSystem::CustomDataModule::SetVector(ParticleSystemCustomData stream, int component,
                                                 const MinMaxCurve& curve) {
  if (component < 0 || component > 3) return;
  auto& s = m_system->m_customData[Index(stream)];
  // The counter rises only after the range check, so a rejected component leaves it alone.
  s.components[component] = curve;
  ++s.writes;
}

// Particles already alive when trails are switched on get empty trails; their first point is laid
// by the next Advance.
void ParticleSystem::TrailModule::SetEnabled(bool enabled) {
  m_system->m_trailsEnabled = enabled;
  m_system->SyncTrails();
}

void ParticleSystem::TrailModule::SetLifetime(float lifetime) {
  m_system->m_trailLifetime = std::clamp(lifetime, 0.0f, 1.0f);
}

// The index is checked against the trail list, which is empty while trails are off, so one test
// covers both cases. The shared empty vector gives the returned reference something to bind to. A
// reference to a real trail lasts only until the trail list is next resized or cleared.
const std::vector<ParticleSystem::TrailPoint>& ParticleSystem::trailPoints(int index) const {
  static const std::vector<TrailPoint> kNone;
  if (index < 0 || static_cast<size_t>(index) >= m_trailPoints.size()) return kNone;
  return m_trailPoints[static_cast<size_t>(index)];
}

// Resizing keeps existing trails at their index, cuts those past the last particle and gives added
// particles an empty one. It only matches the lengths, so code that reorders particles must move
// their trails itself, as Advance does.
void ParticleSystem::SyncTrails() {
  if (!m_trailsEnabled) {
    m_trailPoints.clear();
    return;
  }
  m_trailPoints.resize(m_particles.size());
}

void ParticleSystem::LayTrailPoints() {
  if (!m_trailsEnabled) return;
  SyncTrails();
  for (size_t i = 0; i < m_particles.size(); ++i) {
    const Particle& p = m_particles[i];
    std::vector<TrailPoint>& points = m_trailPoints[i];
    // Ages are measured on the particle's own clock. With a start lifetime of 5 and a trail
    // lifetime of 0.2, life is 1, so at age 3 the points laid before age 2 go.
    const float age = p.startLifetime - p.remainingLifetime;
    const float life = m_trailLifetime * p.startLifetime;
    // Points are stored in the order laid, so the outdated ones form a prefix. The search stops at
    // the first point to keep, and everything before it is erased.
    const auto expired = std::find_if(points.begin(), points.end(), [&](const TrailPoint& t) { return age - t.age <= life; });
    points.erase(points.begin(), expired);
    // The empty test must come first, since back() needs an element. It also restarts a trail
    // whose points have all run out.
    if (points.empty() || Vector3::Distance(points.back().position, p.position) >= m_trailMinVertexDistance)
      points.push_back({p.position, age});
  }
}

Sprite* ParticleSystem::TextureSheetAnimationModule::GetSprite(int index) const {
  if (index < 0 || index >= spriteCount()) return nullptr;
  return m_system->m_sheetSprites[static_cast<size_t>(index)].Get();
}

Material* ParticleSystemRenderer::trailMaterial() const {
  const auto& slots = sharedMaterials();
  return slots.size() > 1 ? slots[1].Get() : nullptr;
}

// Works on a copy of the slot list and sets it back whole, so slot 0 and slots past 1 keep their
// materials. A shorter list is grown to two first, which leaves slot 0 without a material if the
// list was empty.
void ParticleSystemRenderer::SetTrailMaterial(Material* material) {
  std::vector<Ref<Material>> slots = sharedMaterials();
  if (slots.size() < 2) slots.resize(2);
  slots[1] = material;
  SetSharedMaterials(std::move(slots));
}

namespace {

// The colour a bake writes: the start colour, remapped when asked.
inline Color BakedColor(Color32 c, const std::array<std::uint8_t, 256>* table) {
  // A byte can't index past a table of 256 entries, so the lookups need no range check.
  if (table) {
    c.r = (*table)[c.r];
    c.g = (*table)[c.g];
    c.b = (*table)[c.b];
  }
  return Color(c);
}

}  // namespace

// The mesh is cleared before the other checks, so each early return leaves it empty instead of
// holding the last bake. The camera is only tested for null: the quads lie in the x/y plane of
// their space and aren't turned towards it. The arrays filled here are members of the renderer, so
// two bakes of one renderer must not overlap.
void ParticleSystemRenderer::BakeMesh(Mesh* mesh, const Camera* camera, bool useTransform,
                                      const BakeOutput& output) const {
  if (!mesh) return;
  mesh->Clear();
  const ParticleSystem* ps = gameObject() ? gameObject()->GetComponent<ParticleSystem>() : nullptr;
  if (!ps || !camera || ps->particleCount() == 0) return;
  const auto& particles = ps->particles();
  const bool transformed = useTransform && ps->m_simulationSpace == ParticleSystemSimulationSpace::Local;
  // One matrix takes a particle's position where it is drawn: the object's
  // transform and the caller's matrix combined. The corner offsets are
  // linear in it, so each corner is the centre plus two scaled columns.
  Matrix4x4 m = Matrix4x4::Identity();
  const bool matrixed = transformed || output.vertexMatrix;
  if (transformed && output.vertexMatrix)
    m = *output.vertexMatrix * transform()->LocalToWorldMatrix();
  else if (transformed)
    m = transform()->LocalToWorldMatrix();
  else if (output.vertexMatrix)
    m = *output.vertexMatrix;
  // The first two columns are where the matrix sends the x and y unit vectors. Scaled by half a
  // particle's size they give its corner offsets, so each particle costs one matrix multiplication
  // instead of four.
  const Vector3 axisX(m.m00, m.m10, m.m20), axisY(m.m01, m.m11, m.m21);
  // The arrays swapped back from the mesh were emptied by its Clear: filled
  // by appending (each element written once), their capacity kept.
  const size_t count = particles.size() * 4;
  const size_t indices = particles.size() * 6;
  m_bakeVertices.clear();
  m_bakeUV.clear();
  m_bakeColors.clear();
  m_bakeTriangles.clear();
  m_bakeVertices.reserve(count);
  m_bakeUV.reserve(count);
  m_bakeColors.reserve(count);
  m_bakeTriangles.reserve(indices);
  // Starts inverted so that the first corner sets both ends. At least one particle exists here,
  // because an empty system has already returned, so the bounds end up finite and front() below is
  // valid.
  Vector3 lo = Vector3::One() * Mathf::Infinity, hi = Vector3::One() * Mathf::NegativeInfinity;
  // Neighbouring particles often share a start colour: each run converts once.
  Color32 lastColor = particles.front().startColor;
  Color tint = BakedColor(lastColor, output.colorTable);
  int base = 0;
  for (const ParticleSystem::Particle& p : particles) {
    const float h = p.startSize * 0.5f;
    Vector3 c, dx, dy;
    if (matrixed) {
      c = m.MultiplyPoint3x4(p.position);
      dx = axisX * h;
      dy = axisY * h;
    } else {
      c = p.position;
      dx = Vector3(h, 0, 0);
      dy = Vector3(0, h, 0);
    }
    const Vector3 corners[4] = {c - dx - dy, c - dx + dy, c + dx + dy, c + dx - dy};
    for (const Vector3& v : corners) {
      m_bakeVertices.push_back(v);
      lo = Vector3::Min(lo, v);
      hi = Vector3::Max(hi, v);
    }
    m_bakeUV.emplace_back(0.0f, 0.0f);
    m_bakeUV.emplace_back(0.0f, 1.0f);
    m_bakeUV.emplace_back(1.0f, 1.0f);
    m_bakeUV.emplace_back(1.0f, 0.0f);
    if (!(p.startColor == lastColor)) {
      lastColor = p.startColor;
      tint = BakedColor(lastColor, output.colorTable);
    }
    for (int k = 0; k < 4; ++k) m_bakeColors.push_back(tint);
    m_bakeTriangles.insert(m_bakeTriangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    base += 4;
  }
  // 16-bit indices reach 65535. 16383 particles make 65532 vertices and stay within that; 16384
  // make 65536 and switch to 32-bit. The format is set before the triangles are handed over.
  if (count > 65535) mesh->SetIndexFormat(IndexFormat::UInt32);
  mesh->SwapVertices(m_bakeVertices);
  mesh->SwapUVs(m_bakeUV);
  mesh->SwapColors(m_bakeColors);
  // The quads' indices are in range by construction: no check needed.
  mesh->SwapTriangles(m_bakeTriangles);
  Bounds bounds;
  bounds.SetMinMax(lo, hi);
  mesh->SetBounds(bounds);
}

// Works in two passes: the first counts vertices and segments, the second writes them through raw
// pointers into arrays of exactly that size. Both take a strip's length from the same lambda, and
// the passes must agree or the writes would run past the arrays.
void ParticleSystemRenderer::BakeTrailsMesh(Mesh* mesh, const Camera* camera, bool useTransform,
                                            const BakeOutput& output) const {
  if (!mesh) return;
  mesh->Clear();
  const ParticleSystem* ps = gameObject() ? gameObject()->GetComponent<ParticleSystem>() : nullptr;
  if (!ps || !camera || ps->particleCount() == 0 || !ps->m_trailsEnabled) return;
  const auto& particles = ps->particles();
  const bool transformed = useTransform && ps->m_simulationSpace == ParticleSystemSimulationSpace::Local;
  const Matrix4x4& toWorld = transform()->LocalToWorldMatrix();
  // A particle's strip runs through its trail points and ends at the
  // particle itself when it has moved on from the last one.
  auto length = [&](size_t i) -> size_t {
    const std::vector<ParticleSystem::TrailPoint>& points = ps->trailPoints(static_cast<int>(i));
    if (points.empty()) return 0;
    const size_t n = points.size() + (points.back().position == particles[i].position ? 0 : 1);
    // A strip needs two points to have a direction. Returning 0 for less also keeps the division
    // by n - 1 below from being a division by zero.
    return n >= 2 ? n : 0;
  };
  size_t count = 0, segments = 0;
  // Three trail points plus a particle that has moved on give n = 4: 8 vertices and 3 segments, so
  // 18 indices.
  for (size_t i = 0; i < particles.size(); ++i)
    if (const size_t n = length(i)) count += 2 * n, segments += n - 1;
  // Leaves the mesh empty instead of giving it the inverted starting bounds.
  if (count == 0) return;
  m_trailVertices.resize(count);
  m_trailUV.resize(count);
  m_trailColors.resize(count);
  m_trailTriangles.resize(segments * 6);
  Vector3* vertex = m_trailVertices.data();
  Vector2* uv = m_trailUV.data();
  Color* color = m_trailColors.data();
  int* triangle = m_trailTriangles.data();
  const Vector3 eye = camera->transform()->Position();
  const bool orthographic = camera->orthographic();
  const Vector3 forward = camera->transform()->Forward();
  Vector3 lo = Vector3::One() * Mathf::Infinity, hi = Vector3::One() * Mathf::NegativeInfinity;
  int base = 0;
  for (size_t i = 0; i < particles.size(); ++i) {
    const size_t n = length(i);
    if (n == 0) continue;
    const ParticleSystem::Particle& p = particles[i];
    const std::vector<ParticleSystem::TrailPoint>& points = ps->trailPoints(static_cast<int>(i));
    // Index points.size() stands for the particle itself, the extra end point that length() may
    // have counted.
    auto at = [&](size_t k) {
      const Vector3& v = k < points.size() ? points[k].position : p.position;
      return transformed ? toWorld.MultiplyPoint3x4(v) : v;
    };
    const Color tint = BakedColor(p.startColor, output.colorTable);
    const float half = p.startSize * ps->m_trailWidth * 0.5f;
    // A sliding window over three neighbouring points. Inner points take their direction from the
    // previous to the next point, while the two ends use their single segment: previous equals
    // current at the start, and next stays on the last point at the end. at(1) exists because n is
    // at least 2.
    Vector3 previous = at(0), current = previous, next = at(1);
    for (size_t k = 0; k < n; ++k) {
      const Vector3 along = next - previous;
      const Vector3 side = TrailRenderer::StripHalfSide(along, current, half, eye, forward, orthographic);
      Vector3 a = current + side, b = current - side;
      // Applied after the side is found, unlike in BakeMesh where both matrices are combined. The
      // side depends on the eye's position, so moving the points first would turn the strip
      // relative to an eye that hasn't moved.
      if (output.vertexMatrix) {
        a = output.vertexMatrix->MultiplyPoint3x4(a);
        b = output.vertexMatrix->MultiplyPoint3x4(b);
      }
      vertex[0] = a;
      vertex[1] = b;
      lo = Vector3::Min(lo, Vector3::Min(a, b));
      hi = Vector3::Max(hi, Vector3::Max(a, b));
      const float u = static_cast<float>(k) / static_cast<float>(n - 1);
      uv[0] = Vector2(u, 0.0f);
      uv[1] = Vector2(u, 1.0f);
      color[0] = color[1] = tint;
      // The last point opens no segment, so n points write n - 1 pairs of triangles. Vertices s
      // and s + 1 are the two edges at this point, s + 2 and s + 3 those at the next.
      if (k + 1 < n) {
        const int s = base + static_cast<int>(2 * k);
        triangle[0] = s;
        triangle[1] = s + 1;
        triangle[2] = s + 2;
        triangle[3] = s + 2;
        triangle[4] = s + 1;
        triangle[5] = s + 3;
        triangle += 6;
      }
      vertex += 2, uv += 2, color += 2;
      previous = current;
      current = next;
      if (k + 2 < n) next = at(k + 2);
    }
    base += static_cast<int>(2 * n);
  }
  if (count > 65535) mesh->SetIndexFormat(IndexFormat::UInt32);
  mesh->SwapVertices(m_trailVertices);
  mesh->SwapUVs(m_trailUV);
  mesh->SwapColors(m_trailColors);
  mesh->SwapTriangles(m_trailTriangles);
  Bounds bounds;
  bounds.SetMinMax(lo, hi);
  mesh->SetBounds(bounds);
}

void ParticleSystemRenderer::Transfer(Serializer& s) {
  Renderer::Transfer(s);
  s.Field("lengthScale", m_lengthScale);
  s.Field("renderMode", m_renderMode);
}

// The systems are collected before the first action runs. Without a game object there is no tree
// to search, so only this system is acted on.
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

// The cycle restarts only if the system wasn't playing. One that is paused, or still holds
// particles after Stop, keeps its cycle time, emission remainder and burst marks.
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
    // Lifting the pause lets Update go on ageing the particles that remain.
    ps.m_paused = false;
    if (clear) ps.m_particles.clear();
    ps.SyncTrails();
    // Without particles the system ends here; otherwise Advance ends it once the last one has
    // died.
    ps.m_playing = !ps.m_particles.empty();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    ps.m_calls.emplace_back("Clear");
    ps.m_particles.clear();
    ps.SyncTrails();
    // An emitting system plays on and refills. One that had already stopped was only waiting for
    // its particles, so it ends now.
    if (!ps.m_emitting) ps.m_playing = false;
  });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForEach(withChildren, [t, restart](ParticleSystem& ps) {
    ps.m_calls.emplace_back("Simulate");
    if (restart) {
      ps.m_particles.clear();
      ps.SyncTrails();
      ps.m_time = 0.0f;
      ps.m_emitCarry = 0.0f;
      ps.m_burstDone.assign(ps.m_bursts.size(), false);
    }
    ps.m_playing = true;
    ps.m_emitting = true;
    // The time is used as given, without the simulation speed that Update applies. Pausing
    // afterwards keeps Update from moving the result on until Play or Stop lifts it.
    ps.Advance(t);
    ps.m_paused = true;
  });
}

void ParticleSystem::Emit(int count) {
  EmitParams none;
  EmitNow(none, count);
}

void ParticleSystem::EmitNow(const EmitParams& params, int count) {
  // Two constants give their midpoint: 1 and 3 make a size of 2 for each particle of the call.
  const float size = m_startSize.mode == MinMaxCurve::Mode::TwoConstants
                         ? (m_startSize.constantMin + m_startSize.constantMax) * 0.5f
                         : m_startSize.constant();
  // The cap is tested before each particle, so a call near it adds only what fits. A count of zero
  // or less adds nothing.
  for (int i = 0; i < count && particleCount() < m_maxParticles; ++i) {
    Particle p;
    p.position = params.applyPosition ? params.position : Vector3::Zero();
    p.rotation = params.applyRotation ? params.rotation : 0.0f;
    p.startColor = static_cast<Color32>(params.applyStartColor ? params.startColor : m_startColor);
    p.startSize = size;
    p.startLifetime = m_startLifetime;
    p.remainingLifetime = m_startLifetime;
    m_particles.push_back(p);
    if (m_trailsEnabled) {
      // Must follow the push_back: it adds the new particle's trail slot, which back() then refers
      // to. The first point has age 0, matching the particle's full remaining lifetime.
      SyncTrails();
      m_trailPoints.back().assign(1, TrailPoint{p.position, 0.0f});
    }
  }
}

int ParticleSystem::GetParticles(Particle* out, int size) const {
  if (!out || size <= 0) return 0;
  const int n = std::min(size, particleCount());
  std::copy_n(m_particles.begin(), n, out);
  return n;
}

// A null buffer or a negative count changes nothing, while a count of 0 removes every particle.
// The buffer must not be this system's own storage, since assign can't read from the vector it is
// replacing.
void ParticleSystem::SetParticles(const Particle* particles, int count) {
  if (!particles || count < 0) return;
  const int n = std::min(count, m_maxParticles);
  m_particles.assign(particles, particles + n);
  // The trails stay with the particles by index.
  SyncTrails();
}

// The recorded count is the difference in particles, so the cap's effect shows: 10 asked with room
// for 4 records 4. When 1024 records are held, the oldest 512 go at once, so the shifting isn't
// repeated on every call. Emission from Advance uses the other overload and isn't recorded.
void ParticleSystem::Emit(const EmitParams& params, int count) {
  const int before = particleCount();
  EmitNow(params, count);
  // Only the recent calls are kept: a footprint trail emits for as long as it walks.
  if (m_emits.size() >= kEmitRecordCap) m_emits.erase(m_emits.begin(), m_emits.begin() + kEmitRecordCap / 2);
  m_emits.push_back({params, particleCount() - before});
}

// The flag makes this happen once, so disabling and enabling again doesn't restart the system.
// Clearing the calls afterwards keeps this automatic Play out of calls().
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

// Ageing and removal come before emission, so particles emitted in this step keep their full
// lifetime and start to age in the next one, and the dead have already made room under the cap.
void ParticleSystem::Advance(float dt) {
  if (dt <= 0.0f) return;
  for (Particle& p : m_particles) {
    p.remainingLifetime -= dt;
    p.position = p.position + p.velocity * dt;
  }
  // The dead go, each with its trail.
  SyncTrails();
  size_t kept = 0;
  for (size_t i = 0; i < m_particles.size(); ++i) {
    if (m_particles[i].remainingLifetime <= 0.0f) continue;
    if (kept != i) {
      m_particles[kept] = m_particles[i];
      // Swapping moves a trail without copying its points and pushes the dead one towards the
      // tail. With A dead and B, C alive, the trails go from A B C to B A C to B C A, and the
      // resize below cuts A.
      if (m_trailsEnabled) m_trailPoints[kept].swap(m_trailPoints[i]);
    }
    ++kept;
  }
  m_particles.resize(kept);
  SyncTrails();
  LayTrailPoints();
  if (m_emitting) {
    // Replacing the burst list leaves the marks as they were, so a list of another length starts
    // with fresh ones; otherwise the loop could index past their end.
    if (m_burstDone.size() != m_bursts.size()) m_burstDone.assign(m_bursts.size(), false);
    float remaining = dt;
    // Splits the step at cycle ends. With a duration of 5, a time of 4.75 and a dt of 0.5, the
    // first pass covers 0.25 and wraps to 0, and the second covers the other 0.25 in the new
    // cycle.
    while (remaining > 0.0f && m_emitting) {
      const float cycleLeft = std::max(0.0f, m_duration - m_time);
      const float step = std::min(remaining, cycleLeft);
      const float from = m_time;
      const float to = m_time + step;
      for (size_t i = 0; i < m_bursts.size(); ++i) {
        // The window includes its start but not its end, so neighbouring steps don't share a
        // burst: a step from 0 to 0.5 fires one at 0 and leaves one at 0.5 to the next step.
        if (!m_burstDone[i] && m_bursts[i].time >= from && m_bursts[i].time < to) {
          m_burstDone[i] = true;
          Emit(m_bursts[i].count);
        }
      }
      if (m_emissionEnabled && m_rateOverTime > 0.0f) {
        // The fraction is carried over so that short frames still add up to the rate. At 10 per
        // second, steps of 0.0625 add 0.625 each: the first emits none, the second reaches 1.25,
        // emits 1 and carries 0.25.
        m_emitCarry += m_rateOverTime * step;
        const int whole = static_cast<int>(std::floor(m_emitCarry));
        m_emitCarry -= static_cast<float>(whole);
        Emit(whole);
      }
      m_time = to;
      remaining -= step;
      if (m_time >= m_duration) {
        // A duration of 0 must not loop: each pass would have a step of 0, remaining would never
        // shrink and the loop wouldn't end.
        if (m_loop && m_duration > 0.0f) {
          m_time = 0.0f;
          m_burstDone.assign(m_bursts.size(), false);
        } else {
          m_emitting = false;
        }
      }
    }
  }
  // A cycle that doesn't loop stops emitting at its end, but the system counts as playing until
  // its last particle is gone.
  if (!m_emitting && m_particles.empty()) m_playing = false;
}

void ParticleSystem::Trim() {
  // Cuts from the end of the list, so the particles at the front survive along with their trails.
  if (particleCount() > m_maxParticles) m_particles.resize(static_cast<size_t>(m_maxParticles));
  SyncTrails();
}

}  // namespace engine
