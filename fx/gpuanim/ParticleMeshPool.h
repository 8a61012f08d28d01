// ParticleMeshPool: one dummy mesh per baked data texture, shared by every
// component that plays that effect. Get raises the texture's count (building
// the mesh for the first caller, who also decides whether the CPU may read
// it); Return lowers it and destroys the mesh when the last user returns it.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "engine/Mesh.h"
#include "fx/gpuanim/GeneratedUIParticleTextureInfo.h"

namespace Lumora::GameFramework {

class ParticleMeshPool {
 public:
  // Null for a missing record, a missing data texture or a vertex count that
  // is not a positive multiple of 4. Every mesh got is returned once.
  static engine::Mesh* GetGPUDummyMesh(const GeneratedUIParticleTextureInfo* info, bool isMeshReadable);
  static void ReturnGPUDummyMesh(const GeneratedUIParticleTextureInfo* info);
  // 0 for no record, no data texture or no entry.
  static int GetDummyMeshRefCount(const GeneratedUIParticleTextureInfo* info);
  // Destroys every pooled mesh (process reset).
  static void Clear();

  // Keyed by the data texture's instance id.
  static inline std::map<int64_t, std::pair<engine::Ref<engine::Mesh>, int>> meshPool;
};

}  // namespace Lumora::GameFramework
