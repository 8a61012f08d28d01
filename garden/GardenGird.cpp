/*
 * Draws an outline grid over the garden's free cells. When the component is enabled it makes sure
 * its object has a filter with a mesh, then BuildMesh asks GardenMapController about the cells and
 * refills that mesh in place. The result is a snapshot: a mask or item changed later shows after
 * the next enable or BuildMesh call.
 */
#include "garden/GardenGird.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/Debuger.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Serializer.h"
#include "engine/render/MeshFilter.h"
#include "garden/GardenMapController.h"
#include "garden/GardenMaskItemType.h"

namespace Lumora::GameFramework {

void GardenGird::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("material", material);
  s.Field("girdWidth", girdWidth);
}

void GardenGird::OnEnable() {
  engine::GameObject* go = gameObject();
  if (!go) return;
  auto* filter = go->GetComponent<engine::MeshFilter>();
  if (!filter) {
    filter = go->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(new engine::Mesh());
    // Reached just when the filter was missing too, so an object that brings its own filter keeps
    // its renderer as it is.
    if (!go->GetComponent<engine::MeshRenderer>()) {
      auto* renderer = go->AddComponent<engine::MeshRenderer>();
      renderer->SetShadowCastingMode(engine::ShadowCastingMode::Off);
      renderer->SetReceiveShadows(false);
      if (material.Get()) renderer->SetSharedMaterial(material.Get());
    }
  }
  if (!filter->sharedMesh()) filter->SetSharedMesh(new engine::Mesh());
  BuildMesh(*filter->sharedMesh());
}

void GardenGird::BuildMesh(engine::Mesh& mesh) const {
  const int64_t w = girdWidth > 0 ? girdWidth : 0;
  // Indices are ints: 8 W² of them must fit.
  if (8 * w * w > INT32_MAX) {
    // Returning here leaves the mesh as it was. Width 16383 needs 2,147,221,512 indices and
    // passes; 16384 needs 2,147,483,648, one more than an int holds.
    Debuger::LogError("GardenGird: a grid {0} cells wide is too large", {engine::FormatArg(girdWidth)});
    return;
  }
  std::vector<engine::Vector3> vertices(static_cast<size_t>(4 * w * w));
  std::vector<int> indices(static_cast<size_t>(8 * w * w), 0);
  const GardenMapController* controller = GardenMapController::Instance;
  if (controller) {
    for (int32_t z = 0; z < w; ++z) {
      for (int32_t x = 0; x < w; ++x) {
        if (controller->GetMask(x, z) != 1 ||
            controller->GetItemType(x, z) != static_cast<int32_t>(GardenMaskItemType::None)) {
          continue;
        }
        const auto cell = static_cast<int>(x + z * w);
        const auto fx = static_cast<float>(x);
        const auto fz = static_cast<float>(z);
        const int v = 4 * cell;
        vertices[static_cast<size_t>(v)] = {fx, 0, fz};
        vertices[static_cast<size_t>(v + 1)] = {fx + 1, 0, fz};
        vertices[static_cast<size_t>(v + 2)] = {fx + 1, 0, fz + 1};
        vertices[static_cast<size_t>(v + 3)] = {fx, 0, fz + 1};
        // With W = 150, cell (2, 1) is number 152, so v = 608 and its eight indices start at slot
        // 1216.
        const int edges[8] = {v, v + 1, v + 1, v + 2, v + 2, v + 3, v + 3, v};
        std::copy(edges, edges + 8, indices.begin() + 8 * cell);
      }
    }
  }
  mesh.Clear();
  // The default width of 150 gives 90,000 vertices, more than 16-bit indices can reach.
  mesh.SetIndexFormat(engine::IndexFormat::UInt32);
  mesh.SetVertices(std::move(vertices));
  mesh.SetIndices(std::move(indices), engine::MeshTopology::Lines, 0);
}

}  // namespace Lumora::GameFramework
