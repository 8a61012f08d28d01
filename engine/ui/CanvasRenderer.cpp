#include "engine/ui/CanvasRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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
  ++m_meshUpdates;
  if (!mesh) {
    m_vertices.clear();
    m_indices.clear();
    return;
  }
  // Both lists are overwritten in place (every field of every vertex), so a
  // mesh handed over every frame is copied once and allocates nothing.
  const auto& positions = mesh->vertices();
  const auto& colors = mesh->colors();
  const auto& uv = mesh->uv();
  const size_t n = positions.size();
  m_vertices.resize(n);
  UIVertex* out = m_vertices.data();
  const Vector3* position = positions.data();
  const Vector2* texcoord = uv.data();
  const Color* color = colors.data();
  // Neighbouring vertices often share a colour: each run converts once. The
  // run is told by the colour's bytes (equal bytes convert alike).
  Color last;
  Color32 last32 = UIVertex().color;
  bool any = false;
  if (uv.size() >= n && colors.size() >= n) {
    // Every attribute there: one pass without per-vertex checks.
    for (size_t i = 0; i < n; ++i) {
      UIVertex& v = out[i];
      v.position = position[i];
      if (!any || std::memcmp(&color[i], &last, sizeof(Color)) != 0) {
        last = color[i];
        last32 = last;
        any = true;
      }
      v.color = last32;
      v.uv0 = texcoord[i];
      v.uv1 = Vector2();
    }
  } else {
    for (size_t i = 0; i < n; ++i) {
      UIVertex& v = out[i];
      v.position = position[i];
      if (i < colors.size()) {
        if (!any || std::memcmp(&color[i], &last, sizeof(Color)) != 0) {
          last = color[i];
          last32 = last;
          any = true;
        }
        v.color = last32;
      } else {
        v.color = UIVertex().color;
      }
      v.uv0 = i < uv.size() ? texcoord[i] : Vector2();
      v.uv1 = Vector2();
    }
  }
  const int count = static_cast<int>(positions.size());
  size_t total = 0;
  for (int s = 0; s < mesh->subMeshCount(); ++s) total += mesh->GetTriangles(s).size() / 3 * 3;
  m_indices.resize(total);
  int* index = m_indices.data();
  for (int s = 0; s < mesh->subMeshCount(); ++s) {
    const std::vector<int>& triangles = mesh->GetTriangles(s);
    const size_t whole = triangles.size() / 3 * 3;
    // Usually every index is in range: then the list is copied as it is.
    int lowest = 0, highest = -1;
    if (whole > 0) lowest = highest = triangles[0];
    for (size_t t = 0; t < whole; ++t) {
      lowest = std::min(lowest, triangles[t]);
      highest = std::max(highest, triangles[t]);
    }
    if (whole == 0 || (lowest >= 0 && highest < count)) {
      index = std::copy(triangles.begin(), triangles.begin() + static_cast<std::ptrdiff_t>(whole), index);
      continue;
    }
    for (size_t t = 0; t < whole; t += 3) {
      const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
      // A triangle naming a vertex the mesh no longer has is left out.
      if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
      index[0] = a;
      index[1] = b;
      index[2] = c;
      index += 3;
    }
  }
  m_indices.resize(static_cast<size_t>(index - m_indices.data()));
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
