// VisualEffectCustomDataController: constant custom data for a group of
// particle systems; Flush writes the stored components of as many leading
// components as the stream has.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class VisualEffectCustomDataController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "VisualEffectCustomDataController"; }
  void Transfer(engine::Serializer& s) override;

  void SetX(float x, bool flush) { Store(_x, x, flush); }
  void SetY(float y, bool flush) { Store(_y, y, flush); }
  void SetZ(float z, bool flush) { Store(_z, z, flush); }
  void SetW(float w, bool flush) { Store(_w, w, flush); }
  void SetVector(const engine::Vector4& v, bool flush);
  void Flush();

  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  engine::ParticleSystemCustomData stream = engine::ParticleSystemCustomData::Custom1;
  std::optional<engine::MinMaxCurve> _x, _y, _z, _w;

 private:
  void Store(std::optional<engine::MinMaxCurve>& slot, float value, bool flush);
};

}  // namespace Lumora::GameFramework
