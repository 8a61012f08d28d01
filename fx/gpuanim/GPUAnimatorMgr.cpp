#include "fx/gpuanim/GPUAnimatorMgr.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "fx/gpuanim/GPUAnimPlayer.h"
#include "fx/gpuanim/GPUAnimator.h"
#include "fx/gpuanim/GPUAnimatorController.h"
#include "fx/gpuanim/MultiMatInstanceRegister.h"

namespace Lumora::GameFramework {

engine::Ref<GPUAnimatorMgr> GPUAnimatorMgr::mInst;
std::unique_ptr<MultiMatInstanceMgr> GPUAnimatorMgr::mMultiMatInst;

GPUAnimatorMgr* GPUAnimatorMgr::Instance() {
  if (GPUAnimatorMgr* held = mInst.Get()) return held;
  engine::GameObject* go = engine::GameObject::Find(ROOT_NAME);
  GPUAnimatorMgr* mgr = go ? go->GetComponent<GPUAnimatorMgr>() : nullptr;
  if (!mgr) {
    if (!go) go = engine::GameObject::Create(ROOT_NAME);
    mgr = go->AddComponent<GPUAnimatorMgr>();
  }
  mInst = mgr;
  return mgr;
}

MultiMatInstanceMgr& GPUAnimatorMgr::multiMatInst() {
  if (!mMultiMatInst) mMultiMatInst = std::make_unique<MultiMatInstanceMgr>();
  return *mMultiMatInst;
}

void GPUAnimatorMgr::AddGpuAnimator(int64_t configHash, const std::shared_ptr<const GPUBakedAnimConfig>& config,
                                    GPUAnimator* animator) {
  if (animator && !m_index.contains(animator)) {
    if (m_walking) {
      if (std::find(m_joining.begin(), m_joining.end(), animator) == m_joining.end()) m_joining.push_back(animator);
    } else {
      m_index.emplace(animator, mAllGpuAnimators.size());
      mAllGpuAnimators.push_back(animator);
    }
  }
  if (config) mAnimConfigs.AddGPUBakedAnimConfig(configHash, config);
}

void GPUAnimatorMgr::DelGpuAnimator(GPUAnimator* animator) {
  std::erase(m_joining, animator);
  auto it = m_index.find(animator);
  if (it == m_index.end()) return;
  const size_t slot = it->second;
  m_index.erase(it);
  if (m_walking) {
    // The walk skips the hole; the list closes up after it.
    mAllGpuAnimators[slot] = nullptr;
    m_holesLeft = true;
    return;
  }
  if (slot + 1 != mAllGpuAnimators.size()) {
    mAllGpuAnimators[slot] = mAllGpuAnimators.back();
    m_index[mAllGpuAnimators[slot]] = slot;
  }
  mAllGpuAnimators.pop_back();
}

bool GPUAnimatorMgr::GetPrefabAnimConfig(int64_t configHash, GPURuntimeAnimConfig_Prefab*& prefab) const {
  return mAnimConfigs.GetPrefabAnimConfig(configHash, prefab);
}

void GPUAnimatorMgr::Update() { Tick(engine::Time::DeltaTime()); }

void GPUAnimatorMgr::Tick(float dt) {
  m_walking = true;
  const size_t n = mAllGpuAnimators.size();
  for (size_t i = 0; i < n; ++i) {
    GPUAnimator* animator = mAllGpuAnimators[i];
    if (!animator) continue;
    try {
      animator->UpdateAnimator(dt);
    } catch (const std::exception& e) {
      // The slot holds it still unless a callback destroyed it.
      const bool alive = mAllGpuAnimators[i] == animator;
      engine::Debug::LogError(std::string("GPUAnimator ") + (alive ? animator->gameObject()->Name() : "(destroyed)") +
                              ": " + e.what());
    }
  }
  m_walking = false;
  if (m_holesLeft) {
    m_holesLeft = false;
    std::erase(mAllGpuAnimators, nullptr);
    for (size_t i = 0; i < mAllGpuAnimators.size(); ++i) m_index[mAllGpuAnimators[i]] = i;
  }
  for (GPUAnimator* animator : m_joining) {
    m_index.emplace(animator, mAllGpuAnimators.size());
    mAllGpuAnimators.push_back(animator);
  }
  m_joining.clear();
  multiMatInst().Update();
}

void GPUAnimatorMgr::OnDestroy() {
  if (mInst.Get() == this || !mInst) {
    mInst = nullptr;
    mMultiMatInst.reset();
  }
}

void GPUAnimatorMgr::ResetStatics() {
  mInst = nullptr;
  mMultiMatInst.reset();
  MultiMatInstanceMgr::Reset();
}

void RegisterGPUAnimComponents() {
  engine::ComponentRegistry::Register<GPUAnimator>("GPUAnimator");
  engine::ComponentRegistry::Register<GPUAnimatorController>("GPUAnimatorController");
  engine::ComponentRegistry::Register<GPUAnimPlayer>("GPUAnimPlayer");
  engine::ComponentRegistry::Register<MultiMatInstanceRegister>("MultiMatInstanceRegister");
  engine::ComponentRegistry::Register<GPUAnimatorMgr>("GPUAnimatorMgr");
}

void ResetGPUAnimStatics() {
  GPUAnimatorMgr::ResetStatics();
  GPUBakedAnimConfig::ResetCache();
  GPUAnimatorController::isGlobalPause = false;
  GPUAnimatorController::globalSpeed = 1.0f;
}

}  // namespace Lumora::GameFramework
