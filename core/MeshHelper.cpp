#include "core/MeshHelper.h"

namespace Lumora::GameFramework {

void MeshHelper::AddTriangle(std::vector<int>& triangles, int count) {
  triangles.push_back(count - 4);
  triangles.push_back(count - 2);
  triangles.push_back(count - 3);
  triangles.push_back(count - 3);
  triangles.push_back(count - 2);
  triangles.push_back(count - 1);
}

bool MeshHelper::IsInPolygon(std::span<const engine::Vector2> points, float x, float y) {
  bool inside = false;
  const size_t n = points.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const engine::Vector2& pi = points[i];
    const engine::Vector2& pj = points[j];
    if ((y < pi.y) != (y < pj.y) && x < pi.x + (y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y)) inside = !inside;
  }
  return inside;
}

}  // namespace Lumora::GameFramework
