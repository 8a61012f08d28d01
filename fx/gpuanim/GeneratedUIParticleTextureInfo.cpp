#include "fx/gpuanim/GeneratedUIParticleTextureInfo.h"

namespace Lumora::GameFramework {

void GeneratedUIParticleTextureInfo::Transfer(engine::Serializer& s) {
  s.Field("isLooping", isLooping);
  s.Field("warmupDataTex", warmupDataTex);
  s.Field("dataTex", dataTex);
  s.Field("cpuMaterial", cpuMaterial);
  s.Field("gpuMaterial", gpuMaterial);
  s.Field("uvWarmupFrameDelta", uvWarmupFrameDelta);
  s.Field("warmupDuration", warmupDuration);
  s.Field("vertexCount", vertexCount);
  s.Field("uvVertexDelta", uvVertexDelta);
  s.Field("uvDataDelta", uvDataDelta);
  s.Field("uvFrameDelta", uvFrameDelta);
  s.Field("totalDuration", totalDuration);
}

}  // namespace Lumora::GameFramework
