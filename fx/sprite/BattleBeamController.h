// BattleBeamController: stretches a beam of particle systems between two
// points through the emitters' shape length and their renderers' length scale.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class BattleBeamController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "BattleBeamController"; }
  void Transfer(engine::Serializer& s) override;

  // Places the object at start and faces end; both lengths become the distance.
  void SetFromTo(const engine::Vector3& start, const engine::Vector3& end);
  void SetFromTo(float sx, float sy, float sz, float ex, float ey, float ez) {
    SetFromTo(engine::Vector3(sx, sy, sz), engine::Vector3(ex, ey, ez));
  }
  void SetLength(float shapeLengthValue, float rendererLengthScaleValue);
  void SetShapeLength(float value);
  void SetRendererLengthScale(float value);
  void Apply();
  // Null and listed systems are skipped.
  void AddParticle(engine::ParticleSystem* ps);

  float ShapeLength() const { return shapeLength; }
  float RendererLengthScale() const { return rendererLengthScale; }
  const std::vector<engine::Ref<engine::ParticleSystem>>& Particles() const { return particles; }

  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  float shapeLength = 5.0f;
  float rendererLengthScale = 2.0f;

 private:
  void ApplyShapeLength();
  void ApplyRendererLengthScale();
};

}  // namespace Lumora::GameFramework
