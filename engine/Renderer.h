// Renderer: the base of the components that would draw something: an
// enabled flag (the behaviour's) and the materials drawn with. Data only.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  std::string TypeName() const override { return "Renderer"; }
  void Transfer(Serializer& s) override;

  Material* material() const { return m_materials.empty() ? nullptr : m_materials.front().Get(); }
  const std::vector<Ref<Material>>& sharedMaterials() const { return m_materials; }
  void SetSharedMaterials(std::vector<Ref<Material>> materials) { m_materials = std::move(materials); }

 protected:
  Renderer() = default;

 private:
  std::vector<Ref<Material>> m_materials;
};

}  // namespace engine
