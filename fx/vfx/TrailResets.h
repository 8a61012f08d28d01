// The trail and particle reset registries the world map calls after it
// shifts its origin (ReplayParticleSystem::Replay, ClearTrailRenderer::Clear,
// VFXStripTrailManifest::ResetAllActive, in that order), the scripts' list
// of the same (TrailsController), and the global effect clock switches
// (TimeController). The registries are process-wide; a reset walks its
// registry in set order and changes no registry.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "engine/TrailRenderer.h"

namespace Lumora::GameFramework {

// Ordered by instance id, so that a walk does not depend on addresses.
template <typename T>
struct ByInstanceId {
  bool operator()(const T* a, const T* b) const { return a->InstanceId() < b->InstanceId(); }
};

class ClearTrailRenderer : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ClearTrailRenderer"; }
  void Transfer(engine::Serializer& s) override;

  static void Clear();
  void DoClear();
  static size_t RegisteredCount() { return ms_targets.size(); }
  static void ResetRegistry() { ms_targets.clear(); }

  bool autoRegister = true;
  engine::Ref<engine::TrailRenderer> target;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static inline std::set<ClearTrailRenderer*, ByInstanceId<ClearTrailRenderer>> ms_targets;
};

class ReplayParticleSystem : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ReplayParticleSystem"; }
  void Transfer(engine::Serializer& s) override;

  static void Replay();
  void DoReplay();
  static size_t RegisteredCount() { return ms_targets.size(); }
  static void ResetRegistry() { ms_targets.clear(); }

  bool autoRegister = true;
  engine::Ref<engine::ParticleSystem> target;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static inline std::set<ReplayParticleSystem*, ByInstanceId<ReplayParticleSystem>> ms_targets;
};

class VFXStripTrailManifest : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "VFXStripTrailManifest"; }
  void Transfer(engine::Serializer& s) override;

  static void ResetAllActive();
  void ResetAll();
  static size_t ActiveCount() { return ms_active.size(); }
  static void ResetRegistry() { ms_active.clear(); }

  std::vector<engine::Ref<engine::TrailRenderer>> Trails;
  std::vector<engine::Ref<engine::ParticleSystem>> Particles;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline std::set<VFXStripTrailManifest*, ByInstanceId<VFXStripTrailManifest>> ms_active;
};

class TrailsController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TrailsController"; }
  void Transfer(engine::Serializer& s) override;

  void ResetTrails();

  std::vector<engine::Ref<ClearTrailRenderer>> Trails;
  std::vector<engine::Ref<ReplayParticleSystem>> Particles;
};

// The global pause and time scale of the chain and round-trip effects.
class TimeController {
 public:
  static inline bool isGlobalPause = false;
  static inline float globalTimeScale = 1.0f;
};

}  // namespace Lumora::GameFramework
