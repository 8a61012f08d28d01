// ParticleSystem: particles counted, not drawn. A playing system ages its
// particles by the scaled frame time times its simulation speed, emits at
// its rate over time and its bursts within each cycle of its duration, and
// never holds more than maxParticles. Play, Stop, Clear and Simulate act on
// the system alone or on every system below it too; each call is recorded
// (calls()) so that tests see what was asked. ParticleSystemRenderer is its
// renderer on the same object.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Matrix4x4.h"
#include "engine/Renderer.h"
#include "engine/Serializer.h"
#include "engine/Sprite.h"
#include "engine/Vector.h"

namespace engine {

class Camera;
class Mesh;

// A particle value: one constant, or a random pick between two constants.
struct MinMaxCurve {
  enum class Mode { Constant = 0, TwoConstants = 3 };
  Mode mode = Mode::Constant;
  float constantMin = 0.0f;
  float constantMax = 0.0f;
  MinMaxCurve() = default;
  explicit MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}
  MinMaxCurve(float min, float max) : mode(Mode::TwoConstants), constantMin(min), constantMax(max) {}
  float constant() const { return constantMax; }
  bool operator==(const MinMaxCurve&) const = default;
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1, Custom = 2 };
enum class ParticleSystemScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };
enum class ParticleSystemCustomData { Custom1 = 0, Custom2 = 1 };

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
    const MinMaxCurve& startSize() const { return m_system->m_startSize; }
    void SetStartSize(const MinMaxCurve& size) { m_system->m_startSize = size; }
    ParticleSystemSimulationSpace simulationSpace() const { return m_system->m_simulationSpace; }
    void SetSimulationSpace(ParticleSystemSimulationSpace space) { m_system->m_simulationSpace = space; }
    ParticleSystemScalingMode scalingMode() const { return m_system->m_scalingMode; }
    void SetScalingMode(ParticleSystemScalingMode mode) { m_system->m_scalingMode = mode; }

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

  // The emission shape's settings (no particle is placed by them).
  class ShapeModule {
   public:
    explicit ShapeModule(ParticleSystem* system) : m_system(system) {}
    float radius() const { return m_system->m_shapeRadius; }
    void SetRadius(float radius) { m_system->m_shapeRadius = radius; }
    float angle() const { return m_system->m_shapeAngle; }
    void SetAngle(float angle) { m_system->m_shapeAngle = angle; }
    float length() const { return m_system->m_shapeLength; }
    void SetLength(float length) { m_system->m_shapeLength = length; }
    const Vector3& position() const { return m_system->m_shapePosition; }
    void SetPosition(const Vector3& p) { m_system->m_shapePosition = p; }
    // Euler angles in degrees.
    const Vector3& rotation() const { return m_system->m_shapeRotation; }
    void SetRotation(const Vector3& r) { m_system->m_shapeRotation = r; }
    const Vector3& scale() const { return m_system->m_shapeScale; }
    void SetScale(const Vector3& s) { m_system->m_shapeScale = s; }

   private:
    ParticleSystem* m_system;
  };

  // Two streams of per-particle data, each of 1 to 4 components.
  class CustomDataModule {
   public:
    explicit CustomDataModule(ParticleSystem* system) : m_system(system) {}
    bool enabled() const { return m_system->m_customDataEnabled; }
    void SetEnabled(bool enabled) { m_system->m_customDataEnabled = enabled; }
    int GetVectorComponentCount(ParticleSystemCustomData stream) const {
      return m_system->m_customData[Index(stream)].count;
    }
    // Clamped to 1 .. 4.
    void SetVectorComponentCount(ParticleSystemCustomData stream, int count);
    // component 0 .. 3 (x .. w); outside it reads a zero constant and writes nothing.
    MinMaxCurve GetVector(ParticleSystemCustomData stream, int component) const;
    void SetVector(ParticleSystemCustomData stream, int component, const MinMaxCurve& curve);
    // How many SetVector calls reached the stream (tests).
    int vectorWrites(ParticleSystemCustomData stream) const { return m_system->m_customData[Index(stream)].writes; }

   private:
    static size_t Index(ParticleSystemCustomData stream) { return stream == ParticleSystemCustomData::Custom2 ? 1 : 0; }
    ParticleSystem* m_system;
  };

  enum class AnimationMode { Grid = 0, Sprites = 1 };
  // Texture-sheet animation: a grid of tiles, or a list of sprites.
  class TextureSheetAnimationModule {
   public:
    explicit TextureSheetAnimationModule(ParticleSystem* system) : m_system(system) {}
    bool enabled() const { return m_system->m_sheetEnabled; }
    void SetEnabled(bool enabled) { m_system->m_sheetEnabled = enabled; }
    AnimationMode mode() const { return m_system->m_sheetMode; }
    void SetMode(AnimationMode mode) { m_system->m_sheetMode = mode; }
    int spriteCount() const { return static_cast<int>(m_system->m_sheetSprites.size()); }
    // Null outside 0 .. spriteCount - 1.
    Sprite* GetSprite(int index) const;
    void AddSprite(Sprite* sprite) { m_system->m_sheetSprites.emplace_back(sprite); }

   private:
    ParticleSystem* m_system;
  };

  // Trails: while enabled every particle lays a point where it is emitted
  // and then wherever it has moved at least minVertexDistance from its last
  // point; a point goes once it is older than lifetime times its particle's
  // lifetime. Switching trails off drops every point.
  class TrailModule {
   public:
    explicit TrailModule(ParticleSystem* system) : m_system(system) {}
    bool enabled() const { return m_system->m_trailsEnabled; }
    void SetEnabled(bool enabled);
    float minVertexDistance() const { return m_system->m_trailMinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_system->m_trailMinVertexDistance = distance; }
    // A fraction of the particle's lifetime, clamped to 0 .. 1.
    float lifetime() const { return m_system->m_trailLifetime; }
    void SetLifetime(float lifetime);
    // The strip's width as a multiple of the particle's start size.
    float widthOverTrail() const { return m_system->m_trailWidth; }
    void SetWidthOverTrail(float width) { m_system->m_trailWidth = width; }

   private:
    ParticleSystem* m_system;
  };

  ParticleSystem() = default;
  std::string TypeName() const override { return "ParticleSystem"; }
  void Transfer(Serializer& s) override;

  MainModule main() { return MainModule(this); }
  EmissionModule emission() { return EmissionModule(this); }
  ShapeModule shape() { return ShapeModule(this); }
  CustomDataModule customData() { return CustomDataModule(this); }
  TrailModule trails() { return TrailModule(this); }
  TextureSheetAnimationModule textureSheetAnimation() { return TextureSheetAnimationModule(this); }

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

  // Overrides for the particles of one Emit; a value not applied stays the
  // system's own.
  struct EmitParams {
    Vector3 position;
    float rotation = 0.0f;  // degrees
    Color startColor = Color::White();
    bool applyPosition = false;
    bool applyRotation = false;
    bool applyStartColor = false;
    void SetPosition(const Vector3& p) { position = p, applyPosition = true; }
    void SetRotation(float degrees) { rotation = degrees, applyRotation = true; }
    void SetStartColor(const Color& c) { startColor = c, applyStartColor = true; }
    // Overrides nothing.
    void ResetAll() { *this = EmitParams{}; }
  };
  struct EmitRecord {
    EmitParams params;
    int count = 0;  // the particles the call added (the cap may take some)
  };
  // Adds count particles with the overrides; the call is recorded (emits()).
  void Emit(const EmitParams& params, int count);
  // The recent calls, oldest first (at most kEmitRecordCap).
  static constexpr size_t kEmitRecordCap = 1024;
  const std::vector<EmitRecord>& emits() const { return m_emits; }
  void ClearEmits() { m_emits.clear(); }

  // Playing: emitting, or still holding particles after a stop of a
  // non-looping cycle's end.
  bool isPlaying() const { return m_playing; }
  bool isPaused() const { return m_paused; }
  bool isEmitting() const { return m_playing && m_emitting; }
  int particleCount() const { return static_cast<int>(m_particles.size()); }

  // One live particle as the read-back buffer holds it.
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float rotation = 0.0f;  // degrees
    float startSize = 1.0f;
    Color32 startColor = Color32(255, 255, 255, 255);
    float startLifetime = 0.0f;
    float remainingLifetime = 0.0f;
  };
  // Copies up to size live particles into out; returns how many.
  int GetParticles(Particle* out, int size) const;
  // Replaces the live particles by the first count of the buffer (up to the cap).
  void SetParticles(const Particle* particles, int count);
  const std::vector<Particle>& particles() const { return m_particles; }
  // A trail point and the age of its particle when it was laid.
  struct TrailPoint {
    Vector3 position;
    float age = 0.0f;
  };
  // The trail points of live particle index, oldest first; empty outside the
  // live particles or without trails.
  const std::vector<TrailPoint>& trailPoints(int index) const;
  // Seconds into the current cycle.
  float time() const { return m_time; }

  // "Play", "Stop", "Clear", "Simulate" in the order asked (this system only).
  const std::vector<std::string>& calls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  friend class ParticleSystemRenderer;
  template <typename F>
  void ForEach(bool withChildren, F&& action);
  void Advance(float dt);
  void EmitNow(const EmitParams& params, int count);
  void Trim();
  // Keeps one trail per live particle (none while trails are off).
  void SyncTrails();
  void LayTrailPoints();

  float m_duration = 5.0f;
  bool m_loop = true;
  int m_maxParticles = 1000;
  int m_maxParticlesWrites = 0;
  float m_simulationSpeed = 1.0f;
  float m_startLifetime = 5.0f;
  bool m_playOnAwake = true;
  Color m_startColor = Color::White();
  float m_shapeRadius = 1.0f;
  float m_shapeAngle = 25.0f;
  float m_shapeLength = 5.0f;
  Vector3 m_shapePosition = Vector3::Zero();
  Vector3 m_shapeRotation = Vector3::Zero();
  Vector3 m_shapeScale = Vector3::One();
  MinMaxCurve m_startSize = MinMaxCurve(1.0f);
  ParticleSystemSimulationSpace m_simulationSpace = ParticleSystemSimulationSpace::Local;
  ParticleSystemScalingMode m_scalingMode = ParticleSystemScalingMode::Local;
  struct CustomStream {
    int count = 4;
    MinMaxCurve components[4];
    int writes = 0;
  };
  bool m_customDataEnabled = false;
  CustomStream m_customData[2];
  bool m_trailsEnabled = false;
  float m_trailMinVertexDistance = 0.2f;
  float m_trailLifetime = 1.0f;
  float m_trailWidth = 1.0f;
  // Parallel to m_particles while trails are on.
  std::vector<std::vector<TrailPoint>> m_trailPoints;
  bool m_sheetEnabled = false;
  AnimationMode m_sheetMode = AnimationMode::Grid;
  std::vector<Ref<Sprite>> m_sheetSprites;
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
  std::vector<Particle> m_particles;
  std::vector<std::string> m_calls;
  std::vector<EmitRecord> m_emits;
};

enum class ParticleSystemRenderMode { Billboard = 0, Stretch = 1, HorizontalBillboard = 2, VerticalBillboard = 3,
                                      Mesh = 4, None = 5 };

class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystemRenderer() = default;
  std::string TypeName() const override { return "ParticleSystemRenderer"; }
  void Transfer(Serializer& s) override;

  // How far stretched particles reach along their velocity.
  float lengthScale() const { return m_lengthScale; }
  void SetLengthScale(float scale) { m_lengthScale = scale; }
  ParticleSystemRenderMode renderMode() const { return m_renderMode; }
  void SetRenderMode(ParticleSystemRenderMode mode) { m_renderMode = mode; }
  // The mesh each particle is drawn as in the mesh render mode.
  Mesh* mesh() const { return m_mesh.Get(); }
  void SetMesh(Mesh* mesh) { m_mesh = mesh; }
  // The trail material (slot 1), null without one.
  Material* trailMaterial() const;
  void SetTrailMaterial(Material* material);

  // What a bake applies to its output while writing it, for a caller that
  // would otherwise pass over the mesh again: every vertex through
  // vertexMatrix after the transform, and the red, green and blue of every
  // colour through colorTable (alpha kept). The bounds are those of the
  // vertices written.
  struct BakeOutput {
    const Matrix4x4* vertexMatrix = nullptr;
    const std::array<std::uint8_t, 256>* colorTable = nullptr;
  };

  // Replaces the mesh's contents with one quad per live particle of the
  // system on the same object: corners at the particle's position plus
  // (-s, -s), (-s, s), (s, s), (s, -s) in x and y (s half its start size),
  // uv (0,0) (0,1) (1,1) (1,0), the particle's start colour, triangles
  // (0,1,2) (0,2,3). With useTransform a local-space system's positions go
  // through the object's transform. No camera leaves the mesh empty.
  void BakeMesh(Mesh* mesh, const Camera* camera, bool useTransform = false) const {
    BakeMesh(mesh, camera, useTransform, BakeOutput{});
  }
  void BakeMesh(Mesh* mesh, const Camera* camera, bool useTransform, const BakeOutput& output) const;
  // The particles' trails (see ParticleSystem::TrailModule): one strip per
  // particle with at least two trail points, oldest point first, facing the
  // camera as a trail renderer's strip does (two vertices per point, u along
  // the strip, v 0 / 1 across it, two triangles per segment), its width the
  // particle's start size times the module's width and its colour the
  // particle's start colour. With useTransform a local-space system's
  // points go through the object's transform. No camera leaves the mesh empty.
  void BakeTrailsMesh(Mesh* mesh, const Camera* camera, bool useTransform = false) const {
    BakeTrailsMesh(mesh, camera, useTransform, BakeOutput{});
  }
  void BakeTrailsMesh(Mesh* mesh, const Camera* camera, bool useTransform, const BakeOutput& output) const;

 private:
  Ref<Mesh> m_mesh;
  // The bake's arrays, swapped with the mesh's so that a bake every frame
  // allocates nothing once warm; the triangle list only ever grows (the
  // quads' pattern is the same for every count, a prefix of it is used).
  mutable std::vector<Vector3> m_bakeVertices;
  mutable std::vector<Vector2> m_bakeUV;
  mutable std::vector<Color> m_bakeColors;
  mutable std::vector<int> m_bakeTriangles;
  // The trail bake's arrays, used the same way.
  mutable std::vector<Vector3> m_trailVertices;
  mutable std::vector<Vector2> m_trailUV;
  mutable std::vector<Color> m_trailColors;
  mutable std::vector<int> m_trailTriangles;
  float m_lengthScale = 2.0f;
  ParticleSystemRenderMode m_renderMode = ParticleSystemRenderMode::Billboard;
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
