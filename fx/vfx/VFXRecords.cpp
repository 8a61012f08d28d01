/*
 * Recycles the records of effect requests and loaded templates, and moves effect instances between
 * the scene and their template's pool. A request gathers calls until its instance exists, then
 * runs them once with its task id. The budget lowers or raises a request's quality through the
 * VFXQualitySetting it refers to and gets back the change in particles. A template record counts
 * instances in use and loads waiting; when both are zero and it has been idle long enough, UnUsed
 * reports it. Clear runs on release, so a record from Get starts from defaults.
 */
#include "fx/vfx/VFXRecords.h"

#include <algorithm>

#include "core/Debuger.h"
#include "core/ListPool.h"
#include "core/NativeClosureUtils.h"
#include "engine/ObjectTree.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "fx/vfx/VFXModule.h"
#include "fx/vfx/VFXQualitySetting.h"

namespace Lumora::VFX {

using GameFramework::Debuger;
using GameFramework::NativeClosures::NativeClosure;
using GameFramework::NativeClosures::NativeClosureUtils;

// --- VFXTaskInfo -------------------------------------------------------------

ObjectPool<VFXTaskInfo>& VFXTaskInfo::taskInfoPool() {
  // Never destroyed: records may come back while statics are torn down.
  static auto* s_pool = new ObjectPool<VFXTaskInfo>(nullptr, [](VFXTaskInfo& task) { task.Clear(); });
  return *s_pool;
}

// Sets just these four fields; the others still hold the defaults that Clear restored at the last
// release.
VFXTaskInfo* VFXTaskInfo::Get(int taskId, const std::string& path, engine::Transform* binder) {
  VFXTaskInfo* task = taskInfoPool().Get();
  task->m_taskId = taskId;
  task->m_assetPath = path;
  task->bindNode = binder;
  task->state = VFXLoadState::Loading;
  return task;
}

void VFXTaskInfo::Release(VFXTaskInfo* task) { taskInfoPool().Release(task); }

// The closure holds the name and time but not the task id, which InvokeClosures passes in. The
// list is rented from ListPool at the first deferred call, so a request without any costs no list.
void VFXTaskInfo::AddPlayAnimationClosure(const std::string& name, float time) {
  if (!m_Closures) m_Closures = ListPool<NativeClosure<int>>::Get();
  m_Closures->push_back(NativeClosureUtils::CreateClosure(&VFXModule::PlayAnimation, name, time));
}

void VFXTaskInfo::AddOverWriteVFXImportanceLevelClosure(VFXImportanceLevel level) {
  if (!m_Closures) m_Closures = ListPool<NativeClosure<int>>::Get();
  m_Closures->push_back(NativeClosureUtils::CreateClosure(&VFXModule::OverWriteVFXImportanceLevel, level));
}

// Runs the calls in the order they were added. A call added meanwhile goes to a fresh list and
// waits for the next InvokeClosures.
void VFXTaskInfo::InvokeClosures() {
  if (!m_Closures) return;
  // A call may add another; take the list first so that it runs once.
  auto* closures = std::exchange(m_Closures, nullptr);
  for (auto& closure : *closures) {
    // One call that throws a std::exception is logged, and the rest still run.
    try {
      closure.Invoke(m_taskId);
    } catch (const std::exception& e) {
      Debuger::LogError(std::string("[VFXModule] deferred call failed: ") + e.what());
    }
    closure.Dispose();
  }
  ListPool<NativeClosure<int>>::Release(closures);
}

void VFXTaskInfo::DestroyClosures() {
  if (!m_Closures) return;
  for (auto& closure : *m_Closures) closure.Dispose();
  ListPool<NativeClosure<int>>::Release(std::exchange(m_Closures, nullptr));
}

int VFXTaskInfo::ParticleCount() const {
  VFXQualitySetting* setting = qualitySetting.Get();
  return setting ? setting->GetQualityLevelParticleCount() : 0;
}

// Returns zero or a negative number. With counts 20, 60, 100 and the setting at High, the first
// step goes to Middle and returns 60 - 100 = -40. Two steps lead from High to Low, hence the limit
// of 2.
int VFXTaskInfo::DecreaseVFXQuality() {
  if (!gameObjectActive || vfxQualityDecrement >= 2) return 0;
  ++vfxQualityDecrement;
  VFXQualitySetting* setting = qualitySetting.Get();
  if (!setting) return 0;
  const int before = setting->GetQualityLevelParticleCount();
  setting->SetVFXQualityDecrement(vfxQualityDecrement);
  const int change = setting->GetQualityLevelParticleCount() - before;
  // A lower level with more particles means the template's counts are not ascending; the rise is
  // logged and reported as 0.
  if (change > 0) {
    Debuger::LogError("Invalid QualitySetting Data: " + m_assetPath);
    return 0;
  }
  return change;
}

// The reverse step: from Middle back to High with counts 20, 60, 100 it returns +40.
int VFXTaskInfo::IncreaseVFXQuality() {
  if (!gameObjectActive || vfxQualityDecrement <= 0) return 0;
  --vfxQualityDecrement;
  VFXQualitySetting* setting = qualitySetting.Get();
  if (!setting) return 0;
  const int before = setting->GetQualityLevelParticleCount();
  setting->SetVFXQualityDecrement(vfxQualityDecrement);
  const int change = setting->GetQualityLevelParticleCount() - before;
  if (change < 0) {
    Debuger::LogError("Invalid QualitySetting Data: " + m_assetPath);
    return 0;
  }
  return change;
}

// The wish is stored even without an instance, and SetActive is skipped when the instance is
// already in that state.
void VFXTaskInfo::SetGameObjectActive(bool active) {
  gameObjectActive = active;
  engine::GameObject* instance = gameObject.Get();
  if (instance && instance->activeSelf() != active) instance->SetActive(active);
}

// Drops the budget's steps and hiding, then applies the level that the new quality setting gives.
void VFXTaskInfo::OnQualityLevelChanged() {
  vfxQualityDecrement = 0;
  SetGameObjectActive(true);
  if (VFXQualitySetting* setting = qualitySetting.Get()) setting->SetVFXQualityDecrement(0);
}

void VFXTaskInfo::Clear() {
  m_taskId = 0;
  m_assetPath.clear();
  state = VFXLoadState::Loading;
  gameObject.Reset();
  bindNode.Reset();
  vfxQualityDecrement = 0;
  gameObjectActive = true;
  budgetFiled = false;
  budgetLevel = VFXImportanceLevel::Level_B;
  countedParticles = 0;
  priority = VFXPriority::High;
  // Must come before the reference is dropped: a reused instance would otherwise keep this
  // request's importance override and decrement.
  if (VFXQualitySetting* setting = qualitySetting.Get()) setting->Reset();
  qualitySetting.Reset();
  DestroyClosures();
}

// --- VFXAssetInfo ------------------------------------------------------------

ObjectPool<VFXAssetInfo>& VFXAssetInfo::vfxAssetPool() {
  static auto* s_pool = new ObjectPool<VFXAssetInfo>(nullptr, [](VFXAssetInfo& info) { info.Clear(); });
  return *s_pool;
}

VFXAssetInfo* VFXAssetInfo::Get(const std::string& path, engine::GameObject* prototype, VFXQualitySetting* setting) {
  VFXAssetInfo* info = vfxAssetPool().Get();
  info->m_assetPath = path;
  info->m_gameObject = prototype;
  info->m_qualitySetting = setting;
  return info;
}

void VFXAssetInfo::Release(VFXAssetInfo* info) { vfxAssetPool().Release(info); }

// Pooled references whose object is gone are popped and skipped. Returns null, with refCount
// untouched, when the pool gives nothing and the prototype is gone.
engine::GameObject* VFXAssetInfo::GetGameObject() {
  engine::GameObject* instance = nullptr;
  while (!instance && !lstUnUsed.empty()) {
    instance = lstUnUsed.back().Get();
    lstUnUsed.pop_back();
  }
  if (!instance) {
    engine::GameObject* prototype = m_gameObject.Get();
    if (!prototype) return nullptr;
    instance = engine::Instantiate(prototype, nullptr);
    ++instantiateCount;
  }
  instance->SetActive(true);
  ++refCount;
  return instance;
}

void VFXAssetInfo::ReturnGameObject(engine::GameObject* instance) {
  --refCount;
  // More returns than hand-outs: the count goes back to 0 and the instance is destroyed instead of
  // pooled.
  if (refCount < 0) {
    refCount = 0;
    Debuger::LogError("[VFXAssetInfo.ReturnGameObject] refCount error:" + m_assetPath);
    if (instance) engine::Object::Destroy(instance);
    return;
  }
  if (!instance) return;
  // Pooling an instance twice would let GetGameObject hand it to two requests.
  for (const auto& pooled : lstUnUsed) {
    if (pooled.Get() == instance) {
      Debuger::LogError("[VFXAssetInfo.ReturnGameObject] duplicate gameObject:" + instance->Name());
      return;
    }
  }
  // Detached so that it no longer hangs under the node it played on.
  instance->transform()->SetParent(nullptr, true);
  instance->SetActive(false);
  engine::SceneManager::DontDestroyOnLoad(instance);
  // Starts the idle time that UnUsed measures.
  timeStamp = engine::Time::RealtimeSinceStartup();
  lstUnUsed.emplace_back(instance);
}

void VFXAssetInfo::DecreaseWaitCount() {
  if (--waitCount < 0) {
    waitCount = 0;
    Debuger::LogError("[VFXAssetInfo.DecreaseWaitCount] waitCount error:" + m_assetPath);
  }
}

void VFXAssetInfo::DecreaseRefCountByMissing() {
  if (--refCount < 0) {
    refCount = 0;
    Debuger::LogError("[VFXAssetInfo.DecreaseRefCountByMissing] refCount error:" + m_assetPath);
  }
}

// Takes now from the clock of timeStamp, RealtimeSinceStartup. Returned at 100.0, an idle template
// is still kept at 115.0 and reported at 115.1.
bool VFXAssetInfo::UnUsed(float now) const { return refCount == 0 && waitCount == 0 && now - timeStamp > 15.0f; }

void VFXAssetInfo::Clear() {
  // Needs the path, so it precedes the clearing of m_assetPath; a record without a path unloads
  // nothing.
  if (!m_assetPath.empty()) VFXModule::UnloadTemplate(m_assetPath);
  if (engine::GameObject* prototype = m_gameObject.Get()) engine::Object::Destroy(prototype);
  m_gameObject.Reset();
  m_qualitySetting.Reset();
  m_assetPath.clear();
  refCount = 0;
  waitCount = 0;
  timeStamp = 0.0f;
  instantiateCount = 0;
  for (const auto& pooled : lstUnUsed) {
    if (engine::GameObject* instance = pooled.Get()) engine::Object::Destroy(instance);
  }
  lstUnUsed.clear();
}

// This and the getters below read the prototype's setting, not that of an instance. Without a
// setting they fall back to 0, Level_B, false and Environ.
int VFXAssetInfo::MaxParticles() const {
  VFXQualitySetting* setting = m_qualitySetting.Get();
  return setting ? setting->GetQualityLevelParticleCount() : 0;
}

VFXImportanceLevel VFXAssetInfo::ImportanceLevel() const {
  VFXQualitySetting* setting = m_qualitySetting.Get();
  return setting ? setting->ImportanceLevel() : VFXImportanceLevel::Level_B;
}

bool VFXAssetInfo::UseBudget() const {
  VFXQualitySetting* setting = m_qualitySetting.Get();
  return setting && setting->UseBudget();
}

bool VFXAssetInfo::IsAlwaysShow() const {
  VFXQualitySetting* setting = m_qualitySetting.Get();
  return setting && setting->IsAlwaysShow();
}

VFXType VFXAssetInfo::VfxType() const {
  VFXQualitySetting* setting = m_qualitySetting.Get();
  return setting ? setting->VfxType() : VFXType::Environ;
}

}  // namespace Lumora::VFX
