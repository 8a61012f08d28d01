// GPUAnimatorMgr: the scene object "GPUAnimatorMgr" that holds the baked
// configuration index, advances every registered vertex-texture animator
// once per frame (update) and then draws the instance batches. Made on the
// first use of Instance; not kept across scene loads. Animators that join
// or leave during the walk (from their callbacks) do so once it is over.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "fx/gpuanim/GPURuntimeAnimConfigs.h"
#include "fx/gpuanim/MultiMatInstanceMgr.h"

namespace Lumora::GameFramework {

class GPUAnimator;

class GPUAnimatorMgr : public engine::Behaviour {
 public:
  static constexpr const char* ROOT_NAME = "GPUAnimatorMgr";

  std::string TypeName() const override { return "GPUAnimatorMgr"; }

  // The held manager, else the component of a scene object of that name,
  // else a new object with one.
  static GPUAnimatorMgr* Instance();
  // The held manager, never made; null without one.
  static GPUAnimatorMgr* instance() { return mInst.Get(); }
  // Made on first access.
  static MultiMatInstanceMgr& multiMatInst();
  static bool manualInstance() { return mMultiMatInst != nullptr; }

  // Adds the animator to the set and its configuration to the index (none
  // for a null configuration).
  void AddGpuAnimator(int64_t configHash, const std::shared_ptr<const GPUBakedAnimConfig>& config,
                      GPUAnimator* animator);
  void DelGpuAnimator(GPUAnimator* animator);
  bool GetPrefabAnimConfig(int64_t configHash, GPURuntimeAnimConfig_Prefab*& prefab) const;
  // The animators of the set (nulls stand for those left during a walk).
  size_t animatorCount() const { return m_index.size(); }

  GPURuntimeAnimConfigs& animConfigs() { return mAnimConfigs; }
  // One frame: every animator advances by dt, then the batches draw.
  void Tick(float dt);

  // Forgets the statics (the process reset).
  static void ResetStatics();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  static engine::Ref<GPUAnimatorMgr> mInst;
  static std::unique_ptr<MultiMatInstanceMgr> mMultiMatInst;

  std::vector<GPUAnimator*> mAllGpuAnimators;
  std::unordered_map<GPUAnimator*, size_t> m_index;
  std::vector<GPUAnimator*> m_joining;
  bool m_walking = false;
  bool m_holesLeft = false;
  GPURuntimeAnimConfigs mAnimConfigs;
};

// Registers the vertex-animation components by type name.
void RegisterGPUAnimComponents();
// The process reset: the managers' statics, the batch list, the configuration
// cache and the controllers' global pause and speed.
void ResetGPUAnimStatics();

}  // namespace Lumora::GameFramework
