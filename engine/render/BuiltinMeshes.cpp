/*
 * Builds the quad on first request and hands out that same mesh until it is freed.
 */
#include "engine/render/BuiltinMeshes.h"

namespace engine {
namespace {

Mesh* MakeQuad() {
  auto* mesh = new Mesh("Quad");
  mesh->SetVertices({Vector3(-0.5f, -0.5f, 0.0f), Vector3(0.5f, -0.5f, 0.0f), Vector3(-0.5f, 0.5f, 0.0f),
                     Vector3(0.5f, 0.5f, 0.0f)});
  mesh->SetUVs({Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f)});
  mesh->SetNormals({Vector3(0, 0, -1), Vector3(0, 0, -1), Vector3(0, 0, -1), Vector3(0, 0, -1)});
  // Both triangles share the diagonal between corners 0 and 3 and wind the same way, so they face
  // the same side.
  mesh->SetTriangles({0, 3, 1, 3, 0, 2});
  return mesh;
}

}  // namespace

Mesh* BuiltinMeshes::Get(std::string_view name) {
  if (name != "Quad.fbx") return nullptr;
  static Ref<Mesh> quad;
  if (!quad.Get()) quad = MakeQuad();
  return quad.Get();
}

}  // namespace engine
