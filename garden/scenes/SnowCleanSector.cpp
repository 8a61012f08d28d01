#include "garden/scenes/SnowCleanSector.h"

namespace Lumora::GameFramework {

void SnowCleanSector::Transfer(engine::Serializer& s) { s.Field("renderers", renderers); }

void SnowCleanSector::SetAngle(float angle) {
  if (!m_madeMaterials) {
    m_madeMaterials = true;
    m_Materials.clear();
    for (const auto& renderer : renderers) {
      m_Materials.emplace_back(renderer.Get() ? renderer->material() : nullptr);
    }
  }
  for (const auto& material : m_Materials) {
    if (engine::Material* m = material.Get()) m->SetFloat("_Angle", angle);
  }
}

}  // namespace Lumora::GameFramework
