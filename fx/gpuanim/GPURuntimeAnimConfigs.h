// The run-time index of the baked vertex-animation configurations, keyed by
// the configuration asset's instance id, so every animator of one asset
// shares one model entry. Filing is first-wins at every level: a second
// element for the same mesh, clip and type, a second clip of a name and a
// second joint table of a clip change nothing. The index points into the
// configurations it was given and keeps them alive; it copies no record.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Matrix4x4.h"
#include "fx/gpuanim/GPUBakedAnimConfig.h"

namespace Lumora::GameFramework {

class GPURuntimeAnimConfig_Anim {
 public:
  std::unordered_map<int, const GPUBakedAnimConfigElem*> enum2Config;

  void AddConfigElem(const GPUBakedAnimConfigElem& elem);
  bool GetConfig(ConfigType type, const GPUBakedAnimConfigElem*& elem) const;
};

class GPURuntimeAnimConfig_MeshOrRig {
 public:
  std::unordered_map<std::string, GPURuntimeAnimConfig_Anim> name2Anim;

  void AddConfigElem(const GPUBakedAnimConfigElem& elem);
  bool GetAnimConfig(const std::string& animName, const GPURuntimeAnimConfig_Anim*& anim) const;
};

class GPURuntimeAnimConfig_Prefab {
 public:
  using JointTable = std::unordered_map<std::string, const std::vector<FrameMatrix>*>;

  std::unordered_map<std::string, GPURuntimeAnimConfig_MeshOrRig> name2Mesh;
  std::unordered_map<std::string, const ClipConfigElem*> name2Clip;
  std::unordered_map<std::string, JointTable> name2VfxFrameMatrix;

  void AddConfigElem(const GPUBakedAnimConfigElem& elem);
  bool GetMeshAnimConfig(const std::string& meshName, const GPURuntimeAnimConfig_MeshOrRig*& mesh) const;
  void AddClipConfigElem(const ClipConfigElem& clip);
  bool GetClipConfig(const std::string& animName, const ClipConfigElem*& clip) const;
  // Throws std::invalid_argument when a joint name repeats within the
  // element (nothing of that element is filed then).
  void AddVfxJointConfigElem(const VfxJointConfigElem& elem);
  // The clip entry of the mesh; throws std::runtime_error "mesh anim config
  // for mesh {0} is missing" or "anim config for anim {0} is missing".
  const GPURuntimeAnimConfig_Anim& GetAnimTexConfig(const std::string& meshName, const std::string& animName) const;
  // The joint's pose relative to the root at normalised time t (clamped to
  // [0, 1]): frame c = (n - 1) t blended between its neighbours; the
  // identity for a clip or joint the index lacks. n is the clip record's
  // frame count, the frame array's length without a record; frame indices
  // are clamped to the array.
  engine::Matrix4x4 GetVfxJointMatrix(const std::string& clipName, const std::string& jointName,
                                      float normalizedTime) const;
  // Column-wise linear blend of the raw entries, weight clamped to [0, 1].
  static engine::Matrix4x4 MatrixLerp(const engine::Matrix4x4& a, const engine::Matrix4x4& b, float weight);

  // The configurations whose records are filed here.
  std::vector<std::shared_ptr<const GPUBakedAnimConfig>> sources;
};

class GPURuntimeAnimConfigs {
 public:
  std::unordered_map<int64_t, std::unique_ptr<GPURuntimeAnimConfig_Prefab>> hash2PrefabConfig;

  // Creates the model entry when missing, then files every element of the
  // configuration (texture regions, clips, joint tables in that order).
  void AddGPUBakedAnimConfig(int64_t configHash, const std::shared_ptr<const GPUBakedAnimConfig>& assetConfig);
  bool GetPrefabAnimConfig(int64_t configHash, GPURuntimeAnimConfig_Prefab*& prefab) const;
};

}  // namespace Lumora::GameFramework
