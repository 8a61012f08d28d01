#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::Transfer(Serializer& s) {
  Component::Transfer(s);
  s.Field("mesh", m_mesh);
}

namespace {

std::vector<MeshRenderer*>& EnabledMeshRenderers() {
  static std::vector<MeshRenderer*> renderers;
  return renderers;
}

}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() { return EnabledMeshRenderers(); }

void MeshRenderer::OnEnable() { EnabledMeshRenderers().push_back(this); }

void MeshRenderer::OnDisable() { std::erase(EnabledMeshRenderers(), this); }

}  // namespace engine
