// GeneratedUIParticleTextureInfo: the record of a baked particle effect: its
// data textures (one row per frame, one block of texels per vertex), the
// materials of both paths, the row geometry and the capture's inverse
// scale-and-rotation. dataTex is also the key of the effect's dummy mesh.
#pragma once

#include "engine/Bounds.h"
#include "engine/Material.h"
#include "engine/Matrix4x4.h"
#include "engine/Object.h"
#include "engine/Serializer.h"
#include "engine/Texture2D.h"

namespace Lumora::GameFramework {

struct GeneratedUIParticleTextureInfo {
  bool isLooping = false;
  engine::Ref<engine::Texture2D> warmupDataTex;
  engine::Ref<engine::Texture2D> dataTex;
  engine::Ref<engine::Material> cpuMaterial;
  engine::Ref<engine::Material> gpuMaterial;
  // 1 / warm-up rows.
  float uvWarmupFrameDelta = 0.0f;
  float warmupDuration = 0.0f;
  // A positive multiple of 4 (four vertices per particle quad).
  int vertexCount = 0;
  float uvVertexDelta = 0.0f;
  float uvDataDelta = 0.0f;
  // 1 / main rows.
  float uvFrameDelta = 0.0f;
  float totalDuration = 0.0f;
  engine::Bounds bakedMeshBounds;
  engine::Matrix4x4 invScaleRotMatrix = engine::Matrix4x4::Identity();

  bool IsValidVertexCount() const { return vertexCount > 0 && vertexCount % 4 == 0; }
  void Transfer(engine::Serializer& s);
};

}  // namespace Lumora::GameFramework
