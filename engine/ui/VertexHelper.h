// The vertex list a graphic fills: positions in the graphic's rectangle
// space, colours, two texture coordinate sets (the second one free for
// effects), and triangles over them. Mesh effects may also take it as a
// triangle stream (three vertices per triangle) and hand one back.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector.h"

namespace engine {

struct UIVertex {
  Vector3 position;
  Color32 color{255, 255, 255, 255};
  Vector2 uv0;
  Vector2 uv1;

  bool operator==(const UIVertex&) const = default;
};

class VertexHelper {
 public:
  void Clear() {
    m_vertices.clear();
    m_indices.clear();
  }
  int currentVertCount() const { return static_cast<int>(m_vertices.size()); }
  int currentIndexCount() const { return static_cast<int>(m_indices.size()); }
  // Room for that many more quads (a text knows its glyph count).
  void ReserveQuads(int quads) {
    if (quads <= 0) return;
    m_vertices.reserve(m_vertices.size() + 4 * static_cast<size_t>(quads));
    m_indices.reserve(m_indices.size() + 6 * static_cast<size_t>(quads));
  }

  void AddVert(const UIVertex& v) { m_vertices.push_back(v); }
  void AddVert(const Vector3& position, const Color32& color, const Vector2& uv0, const Vector2& uv1 = Vector2()) {
    m_vertices.push_back({position, color, uv0, uv1});
  }
  void AddTriangle(int a, int b, int c) {
    m_indices.push_back(a);
    m_indices.push_back(b);
    m_indices.push_back(c);
  }
  // Four corners in order (bottom-left, top-left, top-right, bottom-right), two triangles.
  void AddQuad(const UIVertex (&corners)[4]) {
    const int start = currentVertCount();
    for (const UIVertex& v : corners) AddVert(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
  }

  // One vertex, read or replaced in place (an index outside the list does nothing).
  void PopulateUIVertex(UIVertex& vertex, int i) const {
    if (i >= 0 && i < currentVertCount()) vertex = m_vertices[static_cast<size_t>(i)];
  }
  void SetUIVertex(const UIVertex& vertex, int i) {
    if (i >= 0 && i < currentVertCount()) m_vertices[static_cast<size_t>(i)] = vertex;
  }

  // The triangles as a stream, three vertices each, in triangle order (the
  // list is cleared first). A triangle naming a vertex that is not there is left out.
  void GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(m_indices.size());
    const size_t count = m_vertices.size();
    for (size_t t = 0; t + 2 < m_indices.size(); t += 3) {
      const int a = m_indices[t], b = m_indices[t + 1], c = m_indices[t + 2];
      if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= count || static_cast<size_t>(b) >= count ||
          static_cast<size_t>(c) >= count) {
        continue;
      }
      stream.push_back(m_vertices[static_cast<size_t>(a)]);
      stream.push_back(m_vertices[static_cast<size_t>(b)]);
      stream.push_back(m_vertices[static_cast<size_t>(c)]);
    }
  }
  // Appends a triangle stream: every vertex its own, every three a triangle
  // (a trailing one or two are dropped). Clear first to replace the contents.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    const size_t count = stream.size() - stream.size() % 3;
    const int start = currentVertCount();
    m_vertices.insert(m_vertices.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(count));
    m_indices.reserve(m_indices.size() + count);
    for (size_t i = 0; i < count; ++i) m_indices.push_back(start + static_cast<int>(i));
  }

  const std::vector<UIVertex>& vertices() const { return m_vertices; }
  const std::vector<int>& indices() const { return m_indices; }

 private:
  std::vector<UIVertex> m_vertices;
  std::vector<int> m_indices;
};

}  // namespace engine
