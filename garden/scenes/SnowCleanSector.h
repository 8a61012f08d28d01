// SnowCleanSector: a sector view whose angle the scripts set; each renderer
// gets its own material copy on the first SetAngle, so sectors never share
// an angle. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/render/MeshFilter.h"

namespace Lumora::GameFramework {

class SnowCleanSector : public engine::Behaviour {
 public:
  static inline const int32_t Angle = engine::Shader::PropertyToID("_Angle");

  std::string TypeName() const override { return "SnowCleanSector"; }
  void Transfer(engine::Serializer& s) override;

  void SetAngle(float angle);

  std::vector<engine::Ref<engine::MeshRenderer>> renderers;

 private:
  std::vector<engine::Ref<engine::Material>> m_Materials;
  bool m_madeMaterials = false;
};

}  // namespace Lumora::GameFramework
