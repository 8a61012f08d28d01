// PlaneMeshVertexConfig: a data asset of named vertex lists for plane
// meshes. Names are unique: a second list under a listed name is refused
// with an error and the first is kept.
#pragma once

#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Vector.h"

class PlaneMeshVertexConfig : public engine::Asset {
 public:
  struct VertexData {
    int index = 0;
    engine::Vector3 pos;
    float angle = 0.0f;
    std::vector<engine::Vector3> edgeVecs;
  };
  struct MeshData {
    std::string name;
    std::vector<VertexData> vertexDatas;
  };

  explicit PlaneMeshVertexConfig(std::string name = "PlaneMeshVertexConfig") : engine::Asset(std::move(name)) {}

  void Clear() { m_meshDatas.clear(); }
  void AddMeshData(const std::string& name, std::vector<VertexData> vertexDatas);

  std::vector<MeshData> m_meshDatas;
};
