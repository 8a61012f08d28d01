/*
 * Builds and counts the dummy meshes in meshPool, a static map without locking. A mesh carries no
 * shape of its own: its vertices differ only in the texture column they read, which is why one
 * mesh can serve all players of a texture.
 */
#include "fx/gpuanim/ParticleMeshPool.h"

#include <vector>

namespace Lumora::GameFramework {

engine::Mesh* ParticleMeshPool::GetGPUDummyMesh(const GeneratedUIParticleTextureInfo* info, bool isMeshReadable) {
  if (!info || !info->IsValidVertexCount()) return nullptr;
  const engine::Texture2D* tex = info->dataTex.Get();
  if (!tex) return nullptr;
  const int64_t key = tex->InstanceId();
  if (auto it = meshPool.find(key); it != meshPool.end()) {
    if (engine::Mesh* mesh = it->second.first.Get()) {
      // A hit ignores isMeshReadable and keeps what the first caller chose.
      ++it->second.second;
      return mesh;
    }
    meshPool.erase(it);  // destroyed behind the pool's back: build again
  }
  const int n = info->vertexCount;
  auto* mesh = new engine::Mesh("GPUParticleDummyMesh");
  std::vector<engine::Vector3> vertices(static_cast<size_t>(n), engine::Vector3::Zero());
  std::vector<engine::Vector2> uv(static_cast<size_t>(n));
  // Each vertex gets the middle of its column: with uvDataDelta 1/8 and uvVertexDelta 1/4, vertex
  // 2 reads at 1/16 + 2/4 = 0.5625. The row is left at 0 because it arrives through the frame
  // vector.
  for (int j = 0; j < n; ++j)
    uv[static_cast<size_t>(j)] = engine::Vector2(info->uvDataDelta * 0.5f + info->uvVertexDelta * static_cast<float>(j), 0.0f);
  std::vector<int> triangles;
  triangles.reserve(static_cast<size_t>(n / 4 * 6));
  // Four vertices form a quad of two triangles; quad 1 gives 4, 5, 6 and 4, 6, 7.
  for (int q = 0; q < n / 4; ++q) {
    const int b = 4 * q;
    triangles.insert(triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  if (n > 65535) mesh->SetIndexFormat(engine::IndexFormat::UInt32);
  mesh->SetVertices(std::move(vertices));
  mesh->SetUVs(std::move(uv));
  mesh->SetTriangles(std::move(triangles));
  // The vertices all lie at the origin, so bounds computed from them would be a single point.
  mesh->SetBounds(info->bakedMeshBounds);
  mesh->UploadMeshData(!isMeshReadable);
  meshPool[key] = {engine::Ref<engine::Mesh>(mesh), 1};
  return mesh;
}

void ParticleMeshPool::ReturnGPUDummyMesh(const GeneratedUIParticleTextureInfo* info) {
  if (!info) return;
  const engine::Texture2D* tex = info->dataTex.Get();
  if (!tex) return;
  auto it = meshPool.find(tex->InstanceId());
  if (it == meshPool.end()) return;
  // The entry goes with its last user, even if the mesh itself has already been destroyed.
  if (it->second.second <= 1) {
    if (engine::Mesh* mesh = it->second.first.Get()) engine::Object::DestroyImmediate(mesh);
    meshPool.erase(it);
    return;
  }
  --it->second.second;
}

int ParticleMeshPool::GetDummyMeshRefCount(const GeneratedUIParticleTextureInfo* info) {
  if (!info) return 0;
  const engine::Texture2D* tex = info->dataTex.Get();
  if (!tex) return 0;
  auto it = meshPool.find(tex->InstanceId());
  return it == meshPool.end() ? 0 : it->second.second;
}

void ParticleMeshPool::Clear() {
  for (auto& [key, entry] : meshPool)
    if (engine::Mesh* mesh = entry.first.Get()) engine::Object::DestroyImmediate(mesh);
  meshPool.clear();
}

}  // namespace Lumora::GameFramework
