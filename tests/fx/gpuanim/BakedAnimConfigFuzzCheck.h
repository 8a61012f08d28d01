// Arbitrary JSON through the baked vertex-animation configuration reader and
// its index: every region, clip and joint looked up, joint matrices at
// times in and out of range. Nothing may crash or hang; the only error
// allowed out of filing is the repeated joint name.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/Log.h"
#include "fx/gpuanim/GPURuntimeAnimConfigs.h"

namespace gpuanim_fuzz {

inline void Quiet() { engine::Logger::SetStderrEnabled(false); }

inline int CheckBakedAnimConfig(const uint8_t* data, size_t size) {
  using namespace Lumora::GameFramework;
  const engine::Json j = engine::Json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  auto config = GPUBakedAnimConfig::FromJson(j);
  GPURuntimeAnimConfigs index;
  try {
    index.AddGPUBakedAnimConfig(1, config);
  } catch (const std::invalid_argument&) {
    // a joint name repeated within one clip's element
  }
  GPURuntimeAnimConfig_Prefab* prefab = nullptr;
  if (!index.GetPrefabAnimConfig(1, prefab)) return 0;
  const float times[] = {0.0f, 0.5f, 1.0f, -1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
  for (const auto& elem : config->texConfigs) {
    try {
      const GPUBakedAnimConfigElem* found = nullptr;
      (void)prefab->GetAnimTexConfig(elem.meshName, elem.animName).GetConfig(elem.configType, found);
    } catch (const std::runtime_error&) {
      // a mesh or clip the index lacks
    }
  }
  for (const auto& joints : config->vfxJointConfigs) {
    for (const auto& joint : joints.jointMatrix) {
      for (float t : times) (void)prefab->GetVfxJointMatrix(joints.clipName, joint.vfxJointName, t);
    }
  }
  return 0;
}

}  // namespace gpuanim_fuzz
