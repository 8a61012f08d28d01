// The vertex list a graphic fills: positions in the graphic's rectangle
// space, colours, texture coordinates, and triangles over them.
#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/Vector.h"

namespace engine {

struct UIVertex {
  Vector3 position;
  Color32 color{255, 255, 255, 255};
  Vector2 uv0;
};

class VertexHelper {
 public:
  void Clear() {
    m_vertices.clear();
    m_indices.clear();
  }
  int currentVertCount() const { return static_cast<int>(m_vertices.size()); }
  int currentIndexCount() const { return static_cast<int>(m_indices.size()); }

  void AddVert(const UIVertex& v) { m_vertices.push_back(v); }
  void AddVert(const Vector3& position, const Color32& color, const Vector2& uv0) {
    m_vertices.push_back({position, color, uv0});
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

  const std::vector<UIVertex>& vertices() const { return m_vertices; }
  const std::vector<int>& indices() const { return m_indices; }

 private:
  std::vector<UIVertex> m_vertices;
  std::vector<int> m_indices;
};

}  // namespace engine
