/*
 * Clears trails and restarts particle systems, either through a process-wide registry or through a
 * component's own lists. ClearTrailRenderer and ReplayParticleSystem register at Start and leave
 * at destruction, so a disabled one is still reset; VFXStripTrailManifest is in its registry only
 * while enabled. The static calls walk a registry, while TrailsController calls its listed members
 * directly, which also reaches members with autoRegister off.
 */
#include "fx/vfx/TrailResets.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

namespace {
// Members destroyed since they joined are skipped: the walk copies first, so
// a reset that destroys or adds members leaves this walk alone.
template <typename Set, typename F>
void Walk(const Set& set, F&& action) {
  std::vector<engine::Ref<std::remove_pointer_t<typename Set::value_type>>> members(set.begin(), set.end());
  for (const auto& member : members) {
    if (auto* live = member.Get()) action(*live);
  }
}

void Restart(engine::ParticleSystem& system, bool withChildren) {
  // Stop ends emission but leaves living particles, so Clear removes them before Play starts the
  // system afresh.
  system.Stop(withChildren);
  system.Clear(withChildren);
  system.Play(withChildren);
}
}  // namespace

// --- ClearTrailRenderer

void ClearTrailRenderer::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("autoRegister", autoRegister);
  s.Field("target", target);
}

void ClearTrailRenderer::Clear() {
  Walk(ms_targets, [](ClearTrailRenderer& member) { member.DoClear(); });
}

void ClearTrailRenderer::DoClear() {
  if (engine::TrailRenderer* trail = target.Get()) trail->Clear();
}

void ClearTrailRenderer::Start() {
  if (autoRegister) ms_targets.insert(this);
  // A target set in the data wins; otherwise the trail on this object is used, and DoClear does
  // nothing when there is none.
  if (!target) target = GetComponent<engine::TrailRenderer>();
}

void ClearTrailRenderer::OnDestroy() {
  if (autoRegister) ms_targets.erase(this);
}

// --- ReplayParticleSystem

void ReplayParticleSystem::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("autoRegister", autoRegister);
  s.Field("target", target);
}

void ReplayParticleSystem::Replay() {
  Walk(ms_targets, [](ReplayParticleSystem& member) { member.DoReplay(); });
}

void ReplayParticleSystem::DoReplay() {
  if (engine::ParticleSystem* system = target.Get()) Restart(*system, true);
}

void ReplayParticleSystem::Start() {
  if (autoRegister) ms_targets.insert(this);
  if (!target) target = GetComponent<engine::ParticleSystem>();
}

void ReplayParticleSystem::OnDestroy() {
  if (autoRegister) ms_targets.erase(this);
}

// --- VFXStripTrailManifest

void VFXStripTrailManifest::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Trails", Trails);
  s.Field("Particles", Particles);
}

void VFXStripTrailManifest::ResetAllActive() {
  Walk(ms_active, [](VFXStripTrailManifest& member) { member.ResetAll(); });
}

void VFXStripTrailManifest::ResetAll() {
  for (const auto& trail : Trails) {
    if (engine::TrailRenderer* live = trail.Get()) live->Clear();
  }
  for (const auto& system : Particles) {
    if (engine::ParticleSystem* live = system.Get()) Restart(*live, true);
  }
}

void VFXStripTrailManifest::OnEnable() {
  ms_active.insert(this);
  for (const auto& system : Particles) {
    if (engine::ParticleSystem* live = system.Get()) {
      // The zero step with restart on puts the system at its start before Play. Child systems are
      // left out here, whereas Restart in ResetAll includes them.
      live->Simulate(0.0f, false, true);
      live->Play(false);
    }
  }
}

void VFXStripTrailManifest::OnDisable() {
  ms_active.erase(this);
  // Emptied on the way out, so that old points are gone when the component is enabled again.
  for (const auto& trail : Trails) {
    if (engine::TrailRenderer* live = trail.Get()) live->Clear();
  }
}

// --- TrailsController

void TrailsController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Trails", Trails);
  s.Field("Particles", Particles);
}

void TrailsController::ResetTrails() {
  for (const auto& trail : Trails) {
    if (ClearTrailRenderer* live = trail.Get()) live->DoClear();
  }
  for (const auto& system : Particles) {
    if (ReplayParticleSystem* live = system.Get()) live->DoReplay();
  }
}

}  // namespace Lumora::GameFramework
