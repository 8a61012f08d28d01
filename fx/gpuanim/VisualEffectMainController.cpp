/*
 * Applies start size, speed and shape settings to lists of particle systems. Each setter wraps one
 * module write in a lambda, which goes through its class's ForEach to the shared EachSystem loop.
 * Nothing is remembered here: a value reaches the systems listed at the time of the call, and one
 * added afterwards needs the setter called again.
 */
#include "fx/gpuanim/VisualEffectMainController.h"

#include "engine/Serializer.h"

namespace Lumora::GameFramework {

namespace {

// Null references are filtered out here, so the setters' lambdas can take a reference and need no
// check of their own.
template <typename F>
void EachSystem(const std::vector<engine::Ref<engine::ParticleSystem>>& particles, F&& f) {
  for (const auto& p : particles)
    if (engine::ParticleSystem* ps = p.Get()) f(*ps);
}

}  // namespace

void VisualEffectMainController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("particles", particles);
}

// The template body can stay in this source file because ForEach is private and its callers are
// all defined here; a caller in another file would not find the definition.
template <typename F>
void VisualEffectMainController::ForEach(F&& f) {
  EachSystem(particles, std::forward<F>(f));
}

void VisualEffectMainController::SetStartSize(float size) {
  ForEach([size](engine::ParticleSystem& ps) { ps.main().SetStartSize(engine::MinMaxCurve(size)); });
}

void VisualEffectMainController::SetStartSize(float min, float max) {
  ForEach([min, max](engine::ParticleSystem& ps) { ps.main().SetStartSize(engine::MinMaxCurve(min, max)); });
}

void VisualEffectMainController::SetSimulationSpeed(float speed) {
  ForEach([speed](engine::ParticleSystem& ps) { ps.main().SetSimulationSpeed(speed); });
}

void VisualEffectShapeController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("particles", particles);
}

template <typename F>
void VisualEffectShapeController::ForEach(F&& f) {
  EachSystem(particles, std::forward<F>(f));
}

void VisualEffectShapeController::SetAngle(float angle) {
  ForEach([angle](engine::ParticleSystem& ps) { ps.shape().SetAngle(angle); });
}

void VisualEffectShapeController::SetLength(float length) {
  ForEach([length](engine::ParticleSystem& ps) { ps.shape().SetLength(length); });
}

void VisualEffectShapeController::SetRadius(float radius) {
  ForEach([radius](engine::ParticleSystem& ps) { ps.shape().SetRadius(radius); });
}

// Capturing by reference is fine for the vector setters, since the lambda runs to its end before
// ForEach returns and is not kept.
void VisualEffectShapeController::SetShapePosition(const engine::Vector3& position) {
  ForEach([&position](engine::ParticleSystem& ps) { ps.shape().SetPosition(position); });
}

void VisualEffectShapeController::SetShapeRotation(const engine::Vector3& rotation) {
  ForEach([&rotation](engine::ParticleSystem& ps) { ps.shape().SetRotation(rotation); });
}

void VisualEffectShapeController::SetShapeScale(const engine::Vector3& scale) {
  ForEach([&scale](engine::ParticleSystem& ps) { ps.shape().SetScale(scale); });
}

}  // namespace Lumora::GameFramework
