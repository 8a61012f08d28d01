// DynamicMesh: a flat mesh built from points on the ground plane (y 0),
// their UVs and quads of triangles. The lists only grow: each refresh
// writes everything added so far.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"
#include "engine/render/MeshFilter.h"

namespace Lumora::GameFramework {

class DynamicMesh : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "DynamicMesh"; }

  // The point (x, 0, z).
  void AddVertice(float x, float z);
  void AddUV(float x, float y);
  // The two triangles of the quad of the last four of count vertices.
  void AddTriangles(int count);
  // The filter's mesh (one is made for a filter without) gets the lists.
  void RefreshMesh(engine::MeshFilter* filter);

  std::vector<engine::Vector3> m_vertices;
  std::vector<engine::Vector2> m_uvs;
  std::vector<int> m_triangles;
  engine::Vector3 m_tempVertice = engine::Vector3::Zero();
  engine::Vector2 m_tempUv = engine::Vector2::Zero();
};

}  // namespace Lumora::GameFramework
