#include "engine/ui/CanvasRenderer.h"

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Texture2D.h"

namespace engine {

void CanvasRenderer::SetMesh(const VertexHelper& vh) {
  m_vertices = vh.vertices();
  m_indices = vh.indices();
  ++m_meshUpdates;
}

void CanvasRenderer::SetMesh(const Mesh* mesh) {
  m_vertices.clear();
  m_indices.clear();
  ++m_meshUpdates;
  if (!mesh) return;
  const auto& positions = mesh->vertices();
  const auto& colors = mesh->colors();
  const auto& uv = mesh->uv();
  m_vertices.resize(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    UIVertex& v = m_vertices[i];
    v.position = positions[i];
    if (i < colors.size()) v.color = colors[i];
    if (i < uv.size()) v.uv0 = uv[i];
  }
  const int count = static_cast<int>(positions.size());
  for (int s = 0; s < mesh->subMeshCount(); ++s) {
    const std::vector<int>& triangles = mesh->GetTriangles(s);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
      const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
      if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
      m_indices.insert(m_indices.end(), {a, b, c});
    }
  }
}

void CanvasRenderer::Clear() {
  m_vertices.clear();
  m_indices.clear();
  m_material = nullptr;
  m_texture = nullptr;
  m_popMaterials.clear();
}

void CanvasRenderer::SetPopMaterial(Material* material, int index) {
  if (index < 0) return;
  const auto at = static_cast<size_t>(index);
  if (at >= m_popMaterials.size()) {
    if (!material) return;
    m_popMaterials.resize(at + 1);
  }
  m_popMaterials[at] = material;
  while (!m_popMaterials.empty() && !m_popMaterials.back()) m_popMaterials.pop_back();
}

Material* CanvasRenderer::GetPopMaterial(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_popMaterials.size()) return nullptr;
  return m_popMaterials[static_cast<size_t>(index)].Get();
}

void CanvasRenderer::SetTexture(Texture2D* texture) { m_texture = texture; }

void CanvasRenderer::SetMaterial(Material* material, Texture2D* texture) {
  m_material = material;
  m_texture = texture;
  ++m_materialUpdates;
}

}  // namespace engine
