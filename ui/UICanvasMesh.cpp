#include "ui/UICanvasMesh.h"

#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace Lumora::GameFramework {

namespace {

// Where v lies across [min, min + size], 0..1; the pivot on a flat axis.
float Fraction(float v, float min, float size, float pivot) { return size != 0.0f ? (v - min) / size : pivot; }

}  // namespace

void UICanvasMesh::Transfer(engine::Serializer& s) {
  engine::Graphic::Transfer(s);
  s.Field("Mesh", m_mesh);
}

void UICanvasMesh::SetMesh(engine::Mesh* mesh) {
  if (m_mesh.Get() == mesh) return;
  m_mesh = mesh;
  SetVerticesDirty();
}

engine::Vector3 UICanvasMesh::ToLocal(const engine::Vector3& v) const {
  const engine::RectTransform* rt = rectTransform();
  const engine::Mesh* mesh = m_mesh.Get();
  if (!rt || !mesh) return engine::Vector3::Zero();
  const engine::Bounds& b = mesh->bounds();
  const engine::Vector3 min = b.Min(), size = b.Size();
  const engine::Vector2 pivot = rt->pivot();
  const engine::Rect r = rt->rect();
  return engine::Vector3((Fraction(v.x, min.x, size.x, pivot.x) - pivot.x) * r.width,
                         (Fraction(v.y, min.y, size.y, pivot.y) - pivot.y) * r.height, 0.0f);
}

void UICanvasMesh::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  const engine::Mesh* mesh = m_mesh.Get();
  if (!mesh) return;
  const auto& vertices = mesh->vertices();
  const auto& uv = mesh->uv();
  const bool hasUv = uv.size() >= vertices.size();
  const engine::Color32 color = this->color();
  for (size_t i = 0; i < vertices.size(); ++i) {
    vh.AddVert(ToLocal(vertices[i]), color, hasUv ? uv[i] : engine::Vector2::Zero());
  }
  for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
    const auto& tris = mesh->GetTriangles(sub);
    for (size_t t = 0; t + 2 < tris.size(); t += 3) vh.AddTriangle(tris[t], tris[t + 1], tris[t + 2]);
  }
}

engine::Vector3 UICanvasMesh::TransformVertex(const engine::Vector3& vertex) const {
  return transform()->TransformPoint(ToLocal(vertex));
}

engine::Vector3 UICanvasMesh::InverseTransformVertex(const engine::Vector3& vertex) const {
  const engine::RectTransform* rt = rectTransform();
  const engine::Mesh* mesh = m_mesh.Get();
  if (!rt || !mesh) return engine::Vector3::Zero();
  const engine::Vector3 local = transform()->InverseTransformPoint(vertex);
  const engine::Bounds& b = mesh->bounds();
  const engine::Vector3 min = b.Min(), size = b.Size();
  const engine::Vector2 pivot = rt->pivot();
  const engine::Rect r = rt->rect();
  const float fx = r.width != 0.0f ? local.x / r.width + pivot.x : pivot.x;
  const float fy = r.height != 0.0f ? local.y / r.height + pivot.y : pivot.y;
  return engine::Vector3(fx * size.x + min.x, fy * size.y + min.y, 0.0f);
}

}  // namespace Lumora::GameFramework
