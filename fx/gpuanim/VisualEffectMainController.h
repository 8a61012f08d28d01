// VisualEffectMainController and VisualEffectShapeController: start size,
// simulation speed and emission-shape settings for a group of particle
// systems. Without systems the setters do nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class VisualEffectMainController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "VisualEffectMainController"; }
  void Transfer(engine::Serializer& s) override;

  void SetStartSize(float size);
  // A random size between the two.
  void SetStartSize(float min, float max);
  void SetSimulationSpeed(float speed);

  std::vector<engine::Ref<engine::ParticleSystem>> particles;

 private:
  template <typename F>
  void ForEach(F&& f);
};

class VisualEffectShapeController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "VisualEffectShapeController"; }
  void Transfer(engine::Serializer& s) override;

  void SetAngle(float angle);
  void SetLength(float length);
  void SetRadius(float radius);
  void SetShapePosition(const engine::Vector3& position);
  void SetShapePositionEx(float x, float y, float z) { SetShapePosition(engine::Vector3(x, y, z)); }
  // Euler angles in degrees.
  void SetShapeRotation(const engine::Vector3& rotation);
  void SetShapeRotationEx(float x, float y, float z) { SetShapeRotation(engine::Vector3(x, y, z)); }
  void SetShapeScale(const engine::Vector3& scale);
  void SetShapeScaleEx(float x, float y, float z) { SetShapeScale(engine::Vector3(x, y, z)); }

  std::vector<engine::Ref<engine::ParticleSystem>> particles;

 private:
  template <typename F>
  void ForEach(F&& f);
};

}  // namespace Lumora::GameFramework
