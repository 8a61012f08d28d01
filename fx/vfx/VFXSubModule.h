// VFXSubModule: the particle budget of the effect module. Budgeted effects
// wait in its queues (by importance A or B, then priority) until the budget
// of the current effect quality level admits them; while the shown effects
// hold more particles than the budget, it lowers their quality (B, then A,
// then both a second step), then hides B and then A effects; S effects are
// never filed. When particles free up it shows hidden effects again,
// instantiates waiting ones and raises quality back. Work per frame is
// limited by a budget of wall-clock ticks (engine/WallClockTicks.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "fx/vfx/VFXDefine.h"

namespace Lumora::VFX {

class VFXAssetInfo;
class VFXModule;
class VFXTaskInfo;

class VFXSubModule {
 public:
  explicit VFXSubModule(VFXModule* owner);

  // The budget of the setting level's effect level, without any decrement.
  int MaxParticles() const;
  int InstantiateCount() const;
  int WaitInstantiateCount() const;
  bool HasHideVFX() const { return hideMask > 0; }
  int CurParticles() const { return m_curParticles; }
  int HideMask() const { return hideMask; }
  int Budget(VFXQualityLevel level) const;

  // Files a task whose template is loaded; false when its importance has no queue.
  bool OnLoadFinished(VFXAssetInfo& asset, int taskId);
  // Forgets the task wherever it was filed (the importance is the
  // template's; the task remembers the queue it entered, which wins).
  void UnloadVFX(VFXImportanceLevel importance, VFXTaskInfo& task);
  void Process(int64_t leftTime);
  void OnQualityLevelChanged();
  void ChangeBudgetConfig(int low, int middle, int high);
  void UnInit();
  void CalcParticles(VFXTaskInfo& task, int number);
  std::string ToString() const;
  // The raising walk over the shown effects of one importance, the pass's last step: true
  // when a raise would exceed maxParticles and was taken back; false for S.
  bool IncreaseVFXQuality(VFXImportanceLevel level, int maxParticles);

  // The queues, for tests and diagnostics; null for S.
  const VFXPriorityTaskQueue* WaitQueue(VFXImportanceLevel level) const;
  const VFXPriorityTaskQueue* InstantiatedQueue(VFXImportanceLevel level) const;
  const std::vector<int>& AlwaysShowWaiting() const { return lstWaitAlwaysInstantiateTaskIds; }

 private:
  using QueueMap = std::map<VFXImportanceLevel, VFXPriorityTaskQueue>;

  bool RestoreVFXResources(int maxParticles, int64_t& leftTime);
  bool ProcessInstantiateAlwaysVFX(int maxParticles, int64_t& leftTime);
  void ProcessSingleInstantiateAlwaysVFX(int taskId);
  bool RestoreVFXResources(VFXImportanceLevel level, int maxParticles, int64_t& leftTime);
  bool RestoreHideVFX(VFXImportanceLevel level, VFXPriorityTaskQueue& queue, int maxParticles);
  bool InstantiateWaitQueue(VFXPriorityTaskQueue& queue, int maxParticles, int64_t leftTime);
  bool ReduceVFXResources(int maxParticles);
  bool ReduceVFXQuality(int maxParticles);
  bool DecreaseVFXQuality(VFXPriorityTaskQueue& queue, int maxParticles);
  bool TryHideVFX(VFXImportanceLevel level, VFXPriorityTaskQueue& queue, int maxParticles);
  bool IncreaseVFXQuality(VFXPriorityTaskQueue& queue, int maxParticles);
  void InitTaskQueues();
  // Instantiates a waiting task and files it among the shown ones.
  void Instantiate(VFXAssetInfo& asset, VFXTaskInfo& task);
  VFXTaskInfo* FindTask(int taskId) const;
  VFXAssetInfo* FindAsset(const std::string& path) const;

  std::map<VFXQualityLevel, int> dicQualityLv2ParticleBudget;
  QueueMap waitInstantiateTaskIdMap;
  std::vector<int> lstWaitAlwaysInstantiateTaskIds;
  QueueMap instantiateTaskIdMap;
  int m_curParticles = 0;
  VFXModule* owner;
  int hideMask = 0;
  // False while no task has lost quality since the last quality change, so
  // that the raising walks, which would find nothing to raise, are skipped.
  bool m_anyDecrement = false;
};

}  // namespace Lumora::VFX
