#include "core/MeshDrawer.h"

#include <cmath>
#include <vector>

#include "engine/Mathf.h"
#include "engine/Mesh.h"

namespace Lumora::GameFramework {

engine::Mesh* MeshDrawer::Generate2DSectorMesh(float angle, float radius, bool isRecalculateNormals) {
  const int n = static_cast<int>(std::ceil(angle));
  std::vector<engine::Vector3> vertices;
  std::vector<int> triangles;
  vertices.reserve(static_cast<size_t>(n > 0 ? n + 2 : 1));
  vertices.emplace_back(0.0f, 0.0f, 0.0f);
  // No rim for n = 0: the step angle / n would be undefined.
  if (n > 0) {
    const float step = angle / static_cast<float>(n);
    for (int i = 0; i <= n; ++i) {
      const float theta = (step * static_cast<float>(i) - angle / 2.0f) * engine::Mathf::Deg2Rad;
      vertices.emplace_back(std::sin(theta) * radius, 0.0f, std::cos(theta) * radius);
    }
    triangles.reserve(static_cast<size_t>(n) * 3);
    for (int i = 0; i < n; ++i) {
      triangles.push_back(0);
      triangles.push_back(i + 1);
      triangles.push_back(i + 2);
    }
  }
  auto* mesh = new engine::Mesh();
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles), 0);
  if (isRecalculateNormals) mesh->RecalculateNormals();
  return mesh;
}

}  // namespace Lumora::GameFramework
