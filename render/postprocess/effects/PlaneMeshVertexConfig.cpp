/*
 * Appends a named vertex list after a linear search for its name, so a refused call leaves
 * m_meshDatas unchanged.
 */
#include "render/postprocess/effects/PlaneMeshVertexConfig.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"

void PlaneMeshVertexConfig::AddMeshData(const std::string& name, std::vector<VertexData> vertexDatas) {
  const bool listed =
      std::any_of(m_meshDatas.begin(), m_meshDatas.end(), [&](const MeshData& m) { return m.name == name; });
  if (listed) {
    engine::Debug::LogError(fmt::format("---不能有同名节点  name:{0}", name));
    return;
  }
  // Moved, since the parameter is already this method's own copy.
  m_meshDatas.push_back(MeshData{name, std::move(vertexDatas)});
}
