#include "engine/Renderer.h"

#include "engine/Serializer.h"

namespace engine {

void Renderer::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("materials", m_materials);
  s.Field("sortingLayerID", m_sortingLayerID);
  s.Field("sortingLayerName", m_sortingLayerName);
  s.Field("sortingOrder", m_sortingOrder);
  s.Field("shadowCastingMode", m_shadowCastingMode);
  s.Field("receiveShadows", m_receiveShadows);
}

void Renderer::SetMaterial(Material* material) {
  if (m_materials.empty()) {
    m_materials.emplace_back(material);
  } else {
    m_materials.front() = Ref<Material>(material);
  }
  m_instanced = material != nullptr;
}

void Renderer::SetMaterials(std::vector<Ref<Material>> materials) {
  m_materials = std::move(materials);
  m_instanced = !m_materials.empty() && m_materials.front().Get() != nullptr;
}

void Renderer::SetSharedMaterial(Material* material) {
  if (m_materials.empty()) {
    m_materials.emplace_back(material);
  } else {
    m_materials.front() = Ref<Material>(material);
  }
  m_instanced = false;
}

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
  m_materials = std::move(materials);
  m_instanced = false;
}

Material* Renderer::material() {
  Material* shared = sharedMaterial();
  if (!shared || m_instanced) return shared;
  Material* instance = Material::Create(*shared);
  instance->SetName(shared->Name() + " (Instance)");
  m_materials.front() = Ref<Material>(instance);
  m_instanced = true;
  return instance;
}

}  // namespace engine
