/*
 * Collects vertices, UVs and triangle indices, then uploads them together to a filter's mesh.
 */
#include "render/scene/DynamicMesh.h"

#include "core/MeshHelper.h"
#include "engine/Mesh.h"

namespace Lumora::GameFramework {

void DynamicMesh::AddVertice(float x, float z) {
  m_tempVertice = engine::Vector3(x, 0.0f, z);
  m_vertices.push_back(m_tempVertice);
}

void DynamicMesh::AddUV(float x, float y) {
  m_tempUv = engine::Vector2(x, y);
  m_uvs.push_back(m_tempUv);
}

void DynamicMesh::AddTriangles(int count) { MeshHelper::AddTriangle(m_triangles, count); }

void DynamicMesh::RefreshMesh(engine::MeshFilter* filter) {
  if (!filter) throw engine::NullReferenceError("DynamicMesh.RefreshMesh: filter is null or destroyed");
  engine::Mesh* mesh = filter->sharedMesh();
  if (mesh) {
    // An existing shared mesh is emptied and refilled in place, so other filters sharing it change
    // too.
    mesh->Clear();
  } else {
    mesh = new engine::Mesh();
    filter->SetSharedMesh(mesh);
  }
  mesh->SetVertices(m_vertices);
  mesh->SetUVs(m_uvs);
  mesh->SetTriangles(m_triangles, 0);
  // Normals are derived from the vertices and triangles, so this comes last.
  mesh->RecalculateNormals();
}

}  // namespace Lumora::GameFramework
