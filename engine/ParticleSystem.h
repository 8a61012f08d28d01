// ParticleSystem: particles counted, not drawn. A playing system ages its
// particles by the scaled frame time times its simulation speed, emits at
// its rate over time and its bursts within each cycle of its duration, and
// never holds more than maxParticles. Play, Stop, Clear and Simulate act on
// the system alone or on every system below it too; each call is recorded
// (calls()) so that tests see what was asked. ParticleSystemRenderer is its
// renderer on the same object.
#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Renderer.h"
#include "engine/Serializer.h"

namespace engine {

class ParticleSystem : public Behaviour {
 public:
  struct Burst {
    float time = 0.0f;
    int count = 0;
  };

  // The main module, as a view of its system.
  class MainModule {
   public:
    explicit MainModule(ParticleSystem* system) : m_system(system) {}
    float duration() const { return m_system->m_duration; }
    void SetDuration(float duration) { m_system->m_duration = duration; }
    bool loop() const { return m_system->m_loop; }
    void SetLoop(bool loop) { m_system->m_loop = loop; }
    // Lowering the cap drops the particles above it at once.
    int maxParticles() const { return m_system->m_maxParticles; }
    void SetMaxParticles(int maxParticles);
    // How many times the cap was written (tests).
    int maxParticlesWrites() const { return m_system->m_maxParticlesWrites; }
    float simulationSpeed() const { return m_system->m_simulationSpeed; }
    void SetSimulationSpeed(float speed) { m_system->m_simulationSpeed = speed; }
    float startLifetime() const { return m_system->m_startLifetime; }
    void SetStartLifetime(float lifetime) { m_system->m_startLifetime = lifetime; }
    bool playOnAwake() const { return m_system->m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_system->m_playOnAwake = play; }
    // A constant start colour (the only mode kept).
    const Color& startColor() const { return m_system->m_startColor; }
    void SetStartColor(const Color& color) { m_system->m_startColor = color; }

   private:
    ParticleSystem* m_system;
  };

  class EmissionModule {
   public:
    explicit EmissionModule(ParticleSystem* system) : m_system(system) {}
    bool enabled() const { return m_system->m_emissionEnabled; }
    void SetEnabled(bool enabled) { m_system->m_emissionEnabled = enabled; }
    float rateOverTime() const { return m_system->m_rateOverTime; }
    void SetRateOverTime(float rate) { m_system->m_rateOverTime = rate; }
    int burstCount() const { return static_cast<int>(m_system->m_bursts.size()); }
    Burst GetBurst(int index) const { return m_system->m_bursts.at(static_cast<size_t>(index)); }
    void SetBursts(std::vector<Burst> bursts) { m_system->m_bursts = std::move(bursts); }

   private:
    ParticleSystem* m_system;
  };

  // The emission shape; only its radius is kept.
  class ShapeModule {
   public:
    explicit ShapeModule(ParticleSystem* system) : m_system(system) {}
    float radius() const { return m_system->m_shapeRadius; }
    void SetRadius(float radius) { m_system->m_shapeRadius = radius; }

   private:
    ParticleSystem* m_system;
  };

  ParticleSystem() = default;
  std::string TypeName() const override { return "ParticleSystem"; }
  void Transfer(Serializer& s) override;

  MainModule main() { return MainModule(this); }
  EmissionModule emission() { return EmissionModule(this); }
  ShapeModule shape() { return ShapeModule(this); }

  // Starts (or resumes) emitting from the current time.
  void Play(bool withChildren = true);
  // Stops emitting; the particles live out their lifetime, or go at once
  // with clear.
  void Stop(bool withChildren = true, bool clear = false);
  // Removes every particle; playing goes on.
  void Clear(bool withChildren = true);
  // Advances t seconds at once (from 0 with restart) and leaves the system paused.
  void Simulate(float t, bool withChildren = true, bool restart = true);
  // Adds count particles now (up to the cap).
  void Emit(int count);

  // Playing: emitting, or still holding particles after a stop of a
  // non-looping cycle's end.
  bool isPlaying() const { return m_playing; }
  bool isPaused() const { return m_paused; }
  bool isEmitting() const { return m_playing && m_emitting; }
  int particleCount() const { return static_cast<int>(m_ages.size()); }
  // Seconds into the current cycle.
  float time() const { return m_time; }

  // "Play", "Stop", "Clear", "Simulate" in the order asked (this system only).
  const std::vector<std::string>& calls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  template <typename F>
  void ForEach(bool withChildren, F&& action);
  void Advance(float dt);
  void Trim();

  float m_duration = 5.0f;
  bool m_loop = true;
  int m_maxParticles = 1000;
  int m_maxParticlesWrites = 0;
  float m_simulationSpeed = 1.0f;
  float m_startLifetime = 5.0f;
  bool m_playOnAwake = true;
  Color m_startColor = Color::White();
  float m_shapeRadius = 1.0f;
  bool m_emissionEnabled = true;
  float m_rateOverTime = 10.0f;
  std::vector<Burst> m_bursts;

  bool m_playing = false;
  bool m_paused = false;
  bool m_emitting = false;
  bool m_playedOnAwake = false;
  float m_time = 0.0f;
  float m_emitCarry = 0.0f;
  std::vector<bool> m_burstDone;
  std::vector<float> m_ages;
  std::vector<std::string> m_calls;
};

class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystemRenderer() = default;
  std::string TypeName() const override { return "ParticleSystemRenderer"; }
};

template <>
struct JsonCodec<ParticleSystem::Burst> {
  static Json Encode(const ParticleSystem::Burst& b) { return Json::array({b.time, b.count}); }
  static bool Decode(const Json& j, ParticleSystem::Burst& b) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number_integer()) return false;
    b.time = j[0].get<float>();
    b.count = j[1].get<int>();
    return true;
  }
};

}  // namespace engine
