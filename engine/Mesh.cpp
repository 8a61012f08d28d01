#include "engine/Mesh.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {
// Every mesh alive, so that the engine can free the ones nobody did.
std::unordered_set<Mesh*>& Live() {
  static std::unordered_set<Mesh*> live;
  return live;
}
}  // namespace

Mesh::Mesh(std::string name) : Object(std::move(name)) { Live().insert(this); }

Mesh::~Mesh() { Live().erase(this); }

void Mesh::DestroyAll() {
  const std::vector<Mesh*> live(Live().begin(), Live().end());
  for (Mesh* mesh : live) DestroyImmediate(mesh);
}

void Mesh::SetVertices(std::vector<Vector3> vertices) { m_vertices = std::move(vertices); }

void Mesh::SetSubMeshCount(int count) {
  m_subMeshes.resize(static_cast<size_t>(count > 0 ? count : 0));
  m_topologies.resize(m_subMeshes.size(), MeshTopology::Triangles);
}

bool Mesh::CheckTriangles(std::span<const int> triangles, int submesh) const {
  if (submesh < 0 || submesh >= subMeshCount()) {
    Debug::LogErrorFormat("Failed setting triangles. Submesh index {} is out of bounds.", submesh);
    return false;
  }
  if (triangles.size() % 3 != 0) {
    Debug::LogError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
    return false;
  }
  // The range first (a loop without an early exit), the failure after.
  int lowest = 0, highest = 0;
  if (!triangles.empty()) lowest = highest = triangles.front();
  for (int index : triangles) {
    lowest = std::min(lowest, index);
    highest = std::max(highest, index);
  }
  if (!triangles.empty() && (lowest < 0 || highest >= vertexCount())) {
    Debug::LogError("Failed setting triangles. Some indices are referencing out of bounds vertices.");
    return false;
  }
  return true;
}

bool Mesh::SetTriangles(std::vector<int> triangles, int submesh) {
  if (!CheckTriangles(triangles, submesh)) return false;
  m_subMeshes[static_cast<size_t>(submesh)] = std::move(triangles);
  m_topologies[static_cast<size_t>(submesh)] = MeshTopology::Triangles;
  RecalculateBounds();
  return true;
}

bool Mesh::SetTriangles(std::span<const int> triangles, int submesh) {
  if (!CheckTriangles(triangles, submesh)) return false;
  m_subMeshes[static_cast<size_t>(submesh)].assign(triangles.begin(), triangles.end());
  m_topologies[static_cast<size_t>(submesh)] = MeshTopology::Triangles;
  RecalculateBounds();
  return true;
}

void Mesh::SwapTriangles(std::vector<int>& triangles, int submesh) {
  if (submesh < 0 || submesh >= subMeshCount()) return;
  m_subMeshes[static_cast<size_t>(submesh)].swap(triangles);
  m_topologies[static_cast<size_t>(submesh)] = MeshTopology::Triangles;
}

bool Mesh::SetIndices(std::vector<int> indices, MeshTopology topology, int submesh) {
  if (submesh < 0 || submesh >= subMeshCount()) {
    Debug::LogErrorFormat("Failed setting indices. Submesh index {} is out of bounds.", submesh);
    return false;
  }
  const size_t per = topology == MeshTopology::Lines ? 2 : (topology == MeshTopology::Quads ? 4 : 3);
  if (indices.size() % per != 0) {
    Debug::LogErrorFormat("Failed setting indices. The number of supplied indices must be a multiple of {}.", per);
    return false;
  }
  const int limit = m_indexFormat == IndexFormat::UInt16 ? 65535 : 0x7fffffff;
  for (int index : indices) {
    if (index < 0 || index >= vertexCount() || index > limit) {
      Debug::LogError("Failed setting indices. Some indices are referencing out of bounds vertices.");
      return false;
    }
  }
  m_subMeshes[static_cast<size_t>(submesh)] = std::move(indices);
  m_topologies[static_cast<size_t>(submesh)] = topology;
  RecalculateBounds();
  return true;
}

const std::vector<int>& Mesh::GetIndices(int submesh) const {
  static const std::vector<int> kNone;
  if (submesh < 0 || submesh >= subMeshCount()) return kNone;
  return m_subMeshes[static_cast<size_t>(submesh)];
}

MeshTopology Mesh::GetTopology(int submesh) const {
  if (submesh < 0 || submesh >= subMeshCount()) return MeshTopology::Triangles;
  return m_topologies[static_cast<size_t>(submesh)];
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
  static const std::vector<int> kNone;
  if (submesh < 0 || submesh >= subMeshCount()) return kNone;
  if (m_topologies[static_cast<size_t>(submesh)] != MeshTopology::Triangles) return kNone;
  return m_subMeshes[static_cast<size_t>(submesh)];
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (size_t i = 0; i < m_subMeshes.size(); ++i) {
    if (m_topologies[i] == MeshTopology::Triangles) all.insert(all.end(), m_subMeshes[i].begin(), m_subMeshes[i].end());
  }
  return all;
}

void Mesh::RecalculateBounds() {
  if (m_vertices.empty()) {
    m_bounds = Bounds();
    return;
  }
  Vector3 min = m_vertices.front();
  Vector3 max = m_vertices.front();
  for (const Vector3& v : m_vertices) {
    min = Vector3::Min(min, v);
    max = Vector3::Max(max, v);
  }
  m_bounds.SetMinMax(min, max);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> normals(m_vertices.size(), Vector3::Zero());
  for (size_t s = 0; s < m_subMeshes.size(); ++s) {
    if (m_topologies[s] != MeshTopology::Triangles) continue;
    const auto& list = m_subMeshes[s];
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
      const auto a = static_cast<size_t>(list[i]);
      const auto b = static_cast<size_t>(list[i + 1]);
      const auto c = static_cast<size_t>(list[i + 2]);
      // The cross product's length is twice the face's area: larger faces weigh more.
      const Vector3 face = Vector3::Cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
      normals[a] += face;
      normals[b] += face;
      normals[c] += face;
    }
  }
  for (Vector3& n : normals) n = n.Normalized();
  m_normals = std::move(normals);
}

void Mesh::Clear() {
  m_vertices.clear();
  m_normals.clear();
  m_uv.clear();
  m_uv2.clear();
  m_colors.clear();
  // The first list keeps its capacity: meshes rebuilt every frame reuse it.
  m_subMeshes.resize(1);
  m_subMeshes.front().clear();
  m_topologies.assign(1, MeshTopology::Triangles);
  m_bounds = Bounds();
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& sources, bool mergeSubMeshes, bool useMatrices) {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  bool keepNormals = true;
  bool keepUv = true;
  bool keepColors = true;
  size_t total = 0;
  for (const CombineInstance& c : sources) {
    if (!c.mesh) continue;
    const size_t n = c.mesh->m_vertices.size();
    total += n;
    keepNormals = keepNormals && c.mesh->m_normals.size() == n;
    keepUv = keepUv && c.mesh->m_uv.size() == n;
    keepColors = keepColors && c.mesh->m_colors.size() == n;
  }
  vertices.reserve(total);
  std::vector<std::vector<int>> subMeshes;
  if (mergeSubMeshes) subMeshes.emplace_back();
  for (const CombineInstance& c : sources) {
    const Mesh* m = c.mesh;
    if (!m) continue;
    const int base = static_cast<int>(vertices.size());
    const Matrix4x4& t = c.transform;
    for (const Vector3& v : m->m_vertices) vertices.push_back(useMatrices ? t.MultiplyPoint3x4(v) : v);
    if (keepNormals) {
      for (const Vector3& n : m->m_normals) normals.push_back(useMatrices ? t.MultiplyVector(n).Normalized() : n);
    }
    if (keepUv) uv.insert(uv.end(), m->m_uv.begin(), m->m_uv.end());
    if (keepColors) colors.insert(colors.end(), m->m_colors.begin(), m->m_colors.end());
    const auto append = [&](const std::vector<int>& from, std::vector<int>& to) {
      to.reserve(to.size() + from.size());
      for (int index : from) to.push_back(base + index);
    };
    if (mergeSubMeshes) {
      for (const auto& sub : m->m_subMeshes) append(sub, subMeshes.front());
    } else {
      subMeshes.emplace_back();
      if (c.subMeshIndex >= 0 && c.subMeshIndex < m->subMeshCount()) {
        append(m->m_subMeshes[static_cast<size_t>(c.subMeshIndex)], subMeshes.back());
      }
    }
  }
  if (subMeshes.empty()) subMeshes.emplace_back();
  m_vertices = std::move(vertices);
  m_normals = keepNormals ? std::move(normals) : std::vector<Vector3>();
  m_uv = keepUv ? std::move(uv) : std::vector<Vector2>();
  m_uv2.clear();
  m_colors = keepColors ? std::move(colors) : std::vector<Color>();
  m_subMeshes = std::move(subMeshes);
  m_indexFormat = m_vertices.size() > 65535 ? IndexFormat::UInt32 : IndexFormat::UInt16;
  RecalculateBounds();
}

}  // namespace engine
