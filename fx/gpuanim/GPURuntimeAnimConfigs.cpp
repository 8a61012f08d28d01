#include "fx/gpuanim/GPURuntimeAnimConfigs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Lumora::GameFramework {

void GPURuntimeAnimConfig_Anim::AddConfigElem(const GPUBakedAnimConfigElem& elem) {
  enum2Config.try_emplace(static_cast<int>(elem.configType), &elem);
}

bool GPURuntimeAnimConfig_Anim::GetConfig(ConfigType type, const GPUBakedAnimConfigElem*& elem) const {
  auto it = enum2Config.find(static_cast<int>(type));
  elem = it == enum2Config.end() ? nullptr : it->second;
  return elem != nullptr;
}

void GPURuntimeAnimConfig_MeshOrRig::AddConfigElem(const GPUBakedAnimConfigElem& elem) {
  name2Anim[elem.animName].AddConfigElem(elem);
}

bool GPURuntimeAnimConfig_MeshOrRig::GetAnimConfig(const std::string& animName,
                                                   const GPURuntimeAnimConfig_Anim*& anim) const {
  auto it = name2Anim.find(animName);
  anim = it == name2Anim.end() ? nullptr : &it->second;
  return anim != nullptr;
}

void GPURuntimeAnimConfig_Prefab::AddConfigElem(const GPUBakedAnimConfigElem& elem) {
  name2Mesh[elem.meshName].AddConfigElem(elem);
}

bool GPURuntimeAnimConfig_Prefab::GetMeshAnimConfig(const std::string& meshName,
                                                    const GPURuntimeAnimConfig_MeshOrRig*& mesh) const {
  auto it = name2Mesh.find(meshName);
  mesh = it == name2Mesh.end() ? nullptr : &it->second;
  return mesh != nullptr;
}

void GPURuntimeAnimConfig_Prefab::AddClipConfigElem(const ClipConfigElem& clip) {
  name2Clip.try_emplace(clip.animName, &clip);
}

bool GPURuntimeAnimConfig_Prefab::GetClipConfig(const std::string& animName, const ClipConfigElem*& clip) const {
  auto it = name2Clip.find(animName);
  clip = it == name2Clip.end() ? nullptr : it->second;
  return clip != nullptr;
}

void GPURuntimeAnimConfig_Prefab::AddVfxJointConfigElem(const VfxJointConfigElem& elem) {
  if (name2VfxFrameMatrix.contains(elem.clipName)) return;
  JointTable table;
  for (const VfxJointFrameInfo& joint : elem.jointMatrix) {
    if (!table.try_emplace(joint.vfxJointName, &joint.frameMatrix).second) {
      throw std::invalid_argument(fmt::format("an item with the same key has already been added: joint {} of clip {}",
                                              joint.vfxJointName, elem.clipName));
    }
  }
  name2VfxFrameMatrix.emplace(elem.clipName, std::move(table));
}

const GPURuntimeAnimConfig_Anim& GPURuntimeAnimConfig_Prefab::GetAnimTexConfig(const std::string& meshName,
                                                                               const std::string& animName) const {
  const GPURuntimeAnimConfig_MeshOrRig* mesh = nullptr;
  if (!GetMeshAnimConfig(meshName, mesh)) {
    throw std::runtime_error(fmt::format("mesh anim config for mesh {} is missing", meshName));
  }
  const GPURuntimeAnimConfig_Anim* anim = nullptr;
  if (!mesh->GetAnimConfig(animName, anim)) {
    throw std::runtime_error(fmt::format("anim config for anim {} is missing", animName));
  }
  return *anim;
}

engine::Matrix4x4 GPURuntimeAnimConfig_Prefab::GetVfxJointMatrix(const std::string& clipName,
                                                                 const std::string& jointName,
                                                                 float normalizedTime) const {
  auto table = name2VfxFrameMatrix.find(clipName);
  if (table == name2VfxFrameMatrix.end()) return engine::Matrix4x4::Identity();
  auto joint = table->second.find(jointName);
  if (joint == table->second.end() || !joint->second || joint->second->empty()) return engine::Matrix4x4::Identity();
  const std::vector<FrameMatrix>& frames = *joint->second;
  const int last = static_cast<int>(frames.size()) - 1;
  int n = static_cast<int>(frames.size());
  if (const ClipConfigElem* clip = nullptr; GetClipConfig(clipName, clip)) n = clip->frameCount;
  // NaN reads as 0.
  const float t = normalizedTime > 0.0f ? std::min(normalizedTime, 1.0f) : 0.0f;
  const float c = std::max(static_cast<float>(n - 1), 0.0f) * t;
  const float floorC = std::floor(c);
  // Clamped as floats: a huge frame count must not overflow the cast.
  const int i0 = static_cast<int>(std::min(floorC, static_cast<float>(last)));
  const int i1 = static_cast<int>(std::min(std::ceil(c), static_cast<float>(last)));
  return MatrixLerp(frames[static_cast<size_t>(i0)].localToWorldMatrix,
                    frames[static_cast<size_t>(i1)].localToWorldMatrix, c - floorC);
}

engine::Matrix4x4 GPURuntimeAnimConfig_Prefab::MatrixLerp(const engine::Matrix4x4& a, const engine::Matrix4x4& b,
                                                          float weight) {
  const float w = weight > 0.0f ? std::min(weight, 1.0f) : 0.0f;
  engine::Matrix4x4 m;
  for (int column = 0; column < 4; ++column) {
    const engine::Vector4 ca = a.GetColumn(column);
    const engine::Vector4 cb = b.GetColumn(column);
    m.SetColumn(column, engine::Vector4(ca.x + (cb.x - ca.x) * w, ca.y + (cb.y - ca.y) * w,
                                        ca.z + (cb.z - ca.z) * w, ca.w + (cb.w - ca.w) * w));
  }
  return m;
}

void GPURuntimeAnimConfigs::AddGPUBakedAnimConfig(int64_t configHash,
                                                  const std::shared_ptr<const GPUBakedAnimConfig>& assetConfig) {
  std::unique_ptr<GPURuntimeAnimConfig_Prefab>& prefab = hash2PrefabConfig[configHash];
  if (!prefab) prefab = std::make_unique<GPURuntimeAnimConfig_Prefab>();
  if (!assetConfig) return;
  // Held before filing, so the records stay valid for as long as the entry.
  if (std::find(prefab->sources.begin(), prefab->sources.end(), assetConfig) == prefab->sources.end()) {
    prefab->sources.push_back(assetConfig);
  }
  for (const auto& elem : assetConfig->texConfigs) prefab->AddConfigElem(elem);
  for (const auto& clip : assetConfig->clipConfigs) prefab->AddClipConfigElem(clip);
  for (const auto& joint : assetConfig->vfxJointConfigs) prefab->AddVfxJointConfigElem(joint);
}

bool GPURuntimeAnimConfigs::GetPrefabAnimConfig(int64_t configHash, GPURuntimeAnimConfig_Prefab*& prefab) const {
  auto it = hash2PrefabConfig.find(configHash);
  prefab = it == hash2PrefabConfig.end() ? nullptr : it->second.get();
  return prefab != nullptr;
}

}  // namespace Lumora::GameFramework
