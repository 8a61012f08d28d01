// The bone job: one Execute per transform slot of a bone group, decoding the
// slot's three texels from the bone texture's raw half data, read in place.
// Position from the alpha channels, rotation by the vector-math look
// rotation (forward from blue, up from green, forward unnormalised), scale
// from the lengths of the red, green and blue columns. A slot whose offset is
// negative or whose texels would fall outside the texture is left untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/JobSystem.h"

namespace Lumora::GameFramework {

struct AvatarBoneTransformJob {
  // The texture's raw RGBA-half bytes, level 0, row after row from row 0.
  const uint8_t* Rigs = nullptr;
  size_t TexelCount = 0;
  // Per slot, the linear index of the bone's first texel.
  std::shared_ptr<const std::vector<int>> Offsets;

  void Execute(int index, engine::TransformAccess& transform) const;
};

}  // namespace Lumora::GameFramework
