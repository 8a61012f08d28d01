// The effect module's pooled records: VFXTaskInfo, one request (its id,
// path, bind node, state, instance and the calls deferred until the
// instance exists), and VFXAssetInfo, one loaded template with its pool of
// inactive instances and its counts.
//
// Ownership: a record handed out by Get belongs to the module until Release
// gives it back to its static pool (which clears it). A VFXAssetInfo owns
// its template copy (the prototype) and its pooled instances and destroys
// them on release, giving its template back with one UnloadAsset; an
// instance handed out belongs to the scene until it is returned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/NativeClosure.h"
#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "fx/vfx/VFXDefine.h"

namespace Lumora::VFX {

class VFXQualitySetting;

// One cache line holds what a quality change reads of each shown task.
class alignas(64) VFXTaskInfo {
 public:
  static VFXTaskInfo* Get(int taskId, const std::string& path, engine::Transform* binder);
  static void Release(VFXTaskInfo* task);

  int taskId() const { return m_taskId; }
  const std::string& assetPath() const { return m_assetPath; }

  // Deferred calls, run with the task id once the instance exists.
  void AddPlayAnimationClosure(const std::string& name, float time);
  void AddOverWriteVFXImportanceLevelClosure(VFXImportanceLevel level);
  void InvokeClosures();
  void DestroyClosures();
  int ClosureCount() const { return m_Closures ? static_cast<int>(m_Closures->size()) : 0; }

  // The budget's steps on this instance; each returns the change of its particle count.
  int DecreaseVFXQuality();
  int IncreaseVFXQuality();
  void SetGameObjectActive(bool active);
  void OnQualityLevelChanged();
  // The instance's particle count at its current level (0 without one).
  int ParticleCount() const;
  void Clear();

  // The fields the budget reads come first, within the first cache line.
  engine::Ref<engine::GameObject> gameObject;
  engine::Ref<VFXQualitySetting> qualitySetting;
  VFXPriority priority = VFXPriority::High;
  VFXLoadState state = VFXLoadState::Loading;
  bool gameObjectActive = true;
  short vfxQualityDecrement = 0;
  // The budget queue the task is filed in (none: not in the budget), so that
  // it leaves the queue it entered.
  bool budgetFiled = false;
  VFXImportanceLevel budgetLevel = VFXImportanceLevel::Level_B;
  // What this task adds to the budget's particle count now.
  int countedParticles = 0;
  engine::Ref<engine::Transform> bindNode;

 private:
  static ObjectPool<VFXTaskInfo>& taskInfoPool();

  int m_taskId = 0;
  std::string m_assetPath;
  std::vector<GameFramework::NativeClosures::NativeClosure<int>>* m_Closures = nullptr;
};

class VFXAssetInfo {
 public:
  // prototype: an inactive copy of the loaded template, owned from now on.
  static VFXAssetInfo* Get(const std::string& path, engine::GameObject* prototype, VFXQualitySetting* setting);
  static void Release(VFXAssetInfo* info);

  const std::string& assetPath() const { return m_assetPath; }
  engine::GameObject* gameObject() const { return m_gameObject.Get(); }
  VFXQualitySetting* qualitySetting() const { return m_qualitySetting.Get(); }

  // The last pooled instance, else a new copy; active, counted in refCount.
  engine::GameObject* GetGameObject();
  void ReturnGameObject(engine::GameObject* instance);
  void IncreaseWaitCount() { ++waitCount; }
  void DecreaseWaitCount();
  void DecreaseRefCountByMissing();
  bool UnUsed(float now) const;
  void Clear();

  // The template's count at the current effect level, and its effective importance.
  int MaxParticles() const;
  VFXImportanceLevel ImportanceLevel() const;
  bool UseBudget() const;
  bool IsAlwaysShow() const;
  VFXType VfxType() const;

  int refCount = 0;
  int waitCount = 0;
  float timeStamp = 0.0f;
  std::vector<engine::Ref<engine::GameObject>> lstUnUsed;
  // New copies made (not taken from the pool), for the tests and benchmarks.
  int instantiateCount = 0;

 private:
  static ObjectPool<VFXAssetInfo>& vfxAssetPool();

  std::string m_assetPath;
  engine::Ref<engine::GameObject> m_gameObject;
  engine::Ref<VFXQualitySetting> m_qualitySetting;
};

}  // namespace Lumora::VFX
