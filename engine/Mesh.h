// Mesh: vertex arrays (positions, normals, UVs, colours) and the triangle
// lists of its sub-meshes, with bounds. Data, not a renderer: whatever draws
// or raycasts reads these arrays. Create with new; free with Object::Destroy or
// Object::DestroyImmediate, like every other object. A mesh nobody freed (one
// a script made, say) goes when the engine stops, like the assets.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {

class Mesh;

// How a sub-mesh's indices are read: three per triangle, four per quad or two per line.
enum class MeshTopology { Triangles = 0, Quads = 2, Lines = 3 };
// The width of the stored indices: 16 bits hold at most 65,535 as an index.
enum class IndexFormat { UInt16 = 0, UInt32 = 1 };

// One source of CombineMeshes: a mesh (one sub-mesh of it, or all when
// merging) placed by a matrix.
struct CombineInstance {
  Mesh* mesh = nullptr;
  int subMeshIndex = 0;
  Matrix4x4 transform = Matrix4x4::Identity();
};

class Mesh final : public Object {
 public:
  explicit Mesh(std::string name = {});
  ~Mesh() override;

  // Frees every mesh still alive (the engine does this when it stops).
  static void DestroyAll();

  const std::vector<Vector3>& vertices() const { return m_vertices; }
  // Grows or shrinks the vertex count. Triangles are not checked again here.
  void SetVertices(std::vector<Vector3> vertices);
  int vertexCount() const { return static_cast<int>(m_vertices.size()); }

  // Per-vertex attributes; an empty list means the mesh has none.
  const std::vector<Vector3>& normals() const { return m_normals; }
  void SetNormals(std::vector<Vector3> normals) { m_normals = std::move(normals); }
  const std::vector<Vector2>& uv() const { return m_uv; }
  void SetUVs(std::vector<Vector2> uv) { m_uv = std::move(uv); }
  // The second texture coordinates (channel 1).
  const std::vector<Vector2>& uv2() const { return m_uv2; }
  void SetUV2s(std::vector<Vector2> uv) { m_uv2 = std::move(uv); }
  const std::vector<Color>& colors() const { return m_colors; }
  void SetColors(std::vector<Color> colors) { m_colors = std::move(colors); }
  // The span setters copy into the arrays the mesh already holds, so a mesh
  // rebuilt every frame stops allocating once its arrays are large enough.
  void SetVertices(std::span<const Vector3> vertices) { m_vertices.assign(vertices.begin(), vertices.end()); }
  void SetUVs(std::span<const Vector2> uv) { m_uv.assign(uv.begin(), uv.end()); }
  void SetColors(std::span<const Color> colors) { m_colors.assign(colors.begin(), colors.end()); }
  // Exchange the array with the caller's: the caller gets the mesh's previous
  // array (its capacity kept) to fill next time, and nothing is copied.
  void SwapVertices(std::vector<Vector3>& vertices) { m_vertices.swap(vertices); }
  void SwapUVs(std::vector<Vector2>& uv) { m_uv.swap(uv); }
  void SwapColors(std::vector<Color>& colors) { m_colors.swap(colors); }

  // Sub-meshes: one triangle list each (three vertex indices per triangle).
  int subMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
  // Adds empty sub-meshes or drops the last ones.
  void SetSubMeshCount(int count);
  // Sets the triangles of one sub-mesh and recalculates the bounds. An index outside
  // the vertices, a count that is not a multiple of three or a sub-mesh outside 0 ..
  // subMeshCount - 1 logs an error and changes nothing (false).
  bool SetTriangles(std::vector<int> triangles, int submesh = 0);
  // The same, copied into the sub-mesh's kept list.
  bool SetTriangles(std::span<const int> triangles, int submesh = 0);
  // Exchanges one sub-mesh's list with the caller's and makes it a triangle
  // list, unchecked and leaving the bounds as they are: for a builder whose
  // indices are in range by construction and which sets the bounds itself.
  // A sub-mesh outside the range changes nothing.
  void SwapTriangles(std::vector<int>& triangles, int submesh = 0);
  // The triangles of one sub-mesh; empty outside the sub-meshes.
  const std::vector<int>& GetTriangles(int submesh) const;
  // Every sub-mesh's triangles one after another.
  std::vector<int> triangles() const;

  // Indices of any topology: a count that is not a multiple of the
  // topology's, an index outside the vertices or above what the index
  // format holds, or a sub-mesh outside the range logs and changes nothing.
  // GetTriangles and triangles() see triangle sub-meshes only.
  bool SetIndices(std::vector<int> indices, MeshTopology topology, int submesh = 0);
  const std::vector<int>& GetIndices(int submesh) const;
  MeshTopology GetTopology(int submesh) const;
  IndexFormat indexFormat() const { return m_indexFormat; }
  void SetIndexFormat(IndexFormat format) { m_indexFormat = format; }

  const Bounds& bounds() const { return m_bounds; }
  // Replaces the bounds (SetTriangles recalculates them again).
  void SetBounds(const Bounds& bounds) { m_bounds = bounds; }
  // The box of the vertices (zero size at the origin for none).
  void RecalculateBounds();
  // Each vertex's normal is the normalised sum of the normals of the faces it belongs
  // to, weighted by their area; a face (a, b, c) faces along Cross(b - a, c - a)
  // (clockwise seen from the front in the left-handed frame).
  void RecalculateNormals();

  // No vertices, attributes or triangles; one empty sub-mesh. The index
  // format and the readable flag stay, and so does the arrays' capacity.
  void Clear();

  // Whether the CPU may read the arrays (a mesh loaded without its data is
  // not); meshes made at run time are.
  bool isReadable() const { return m_readable; }
  void SetReadable(bool readable) { m_readable = readable; }
  // Hands the arrays to the GPU (counted); with markNoLongerReadable the CPU
  // may not read them afterwards (the arrays stay, for tests).
  void UploadMeshData(bool markNoLongerReadable) {
    ++m_uploads;
    if (markNoLongerReadable) m_readable = false;
  }
  int uploadCount() const { return m_uploads; }
  // Marks a mesh whose arrays are rewritten often (every frame or so); the
  // flag travels with the mesh for the draw record.
  void MarkDynamic() { m_dynamic = true; }
  bool isDynamic() const { return m_dynamic; }

  // Replaces this mesh by the sources, each placed by its matrix (positions
  // through the full matrix, normals through its rotation and scale). With
  // mergeSubMeshes every source's triangles (all its sub-meshes) go into one
  // sub-mesh; otherwise each source's chosen sub-mesh becomes one. An
  // attribute is kept when every source has it. The index format becomes 32
  // bits for more than 65535 vertices, 16 otherwise. Null sources are skipped.
  void CombineMeshes(const std::vector<CombineInstance>& sources, bool mergeSubMeshes = true,
                     bool useMatrices = true);

 protected:
  void DestroyNow() override { delete this; }

 private:
  // Whether the sub-mesh may take these triangles (logs why not).
  bool CheckTriangles(std::span<const int> triangles, int submesh) const;

  std::vector<Vector3> m_vertices;
  std::vector<Vector3> m_normals;
  std::vector<Vector2> m_uv;
  std::vector<Color> m_colors;
  std::vector<Vector2> m_uv2;
  int m_uploads = 0;
  bool m_dynamic = false;
  std::vector<std::vector<int>> m_subMeshes = std::vector<std::vector<int>>(1);
  std::vector<MeshTopology> m_topologies = std::vector<MeshTopology>(1, MeshTopology::Triangles);
  IndexFormat m_indexFormat = IndexFormat::UInt16;
  Bounds m_bounds;
  bool m_readable = true;
};

}  // namespace engine
