#include "fx/vfx/VFXSubModule.h"

#include <algorithm>
#include <climits>

#include "core/Debuger.h"
#include "engine/Log.h"
#include "engine/StringFormat.h"
#include "engine/WallClockTicks.h"
#include "fx/vfx/VFXModule.h"
#include "fx/vfx/VFXQualitySetting.h"
#include "fx/vfx/VFXRecords.h"
#include "render/quality/QualityHelper.h"

namespace Lumora::VFX {

using engine::WallClockTicks;
using GameFramework::Debuger;

namespace {
constexpr VFXImportanceLevel kBudgetLevels[] = {VFXImportanceLevel::Level_A, VFXImportanceLevel::Level_B};
int LevelBit(VFXImportanceLevel level) { return static_cast<int>(level) << 1; }
}  // namespace

VFXSubModule::VFXSubModule(VFXModule* ownerModule) : owner(ownerModule) {
  dicQualityLv2ParticleBudget = {
      {VFXQualityLevel::High, 1200}, {VFXQualityLevel::Middle, 1000}, {VFXQualityLevel::Low, 800}};
  lstWaitAlwaysInstantiateTaskIds.reserve(32);
  InitTaskQueues();
}

void VFXSubModule::InitTaskQueues() {
  waitInstantiateTaskIdMap = QueueMap();
  instantiateTaskIdMap = QueueMap();
  for (VFXImportanceLevel level : kBudgetLevels) {
    waitInstantiateTaskIdMap.emplace(level, VFXPriorityTaskQueue());
    instantiateTaskIdMap.emplace(level, VFXPriorityTaskQueue());
  }
}

int VFXSubModule::Budget(VFXQualityLevel level) const {
  auto it = dicQualityLv2ParticleBudget.find(level);
  return it != dicQualityLv2ParticleBudget.end() ? it->second : 0;
}

int VFXSubModule::MaxParticles() const {
  return Budget(VFXQualitySetting::GetQualityLevelByQualitySettingLevel(
      GameFramework::QualityHelper::CurrentSettingLevel()));
}

int VFXSubModule::InstantiateCount() const {
  int n = 0;
  for (const auto& [level, queue] : instantiateTaskIdMap) n += queue.Count();
  return n;
}

int VFXSubModule::WaitInstantiateCount() const {
  int n = static_cast<int>(lstWaitAlwaysInstantiateTaskIds.size());
  for (const auto& [level, queue] : waitInstantiateTaskIdMap) n += queue.Count();
  return n;
}

const VFXPriorityTaskQueue* VFXSubModule::WaitQueue(VFXImportanceLevel level) const {
  auto it = waitInstantiateTaskIdMap.find(level);
  return it != waitInstantiateTaskIdMap.end() ? &it->second : nullptr;
}

const VFXPriorityTaskQueue* VFXSubModule::InstantiatedQueue(VFXImportanceLevel level) const {
  auto it = instantiateTaskIdMap.find(level);
  return it != instantiateTaskIdMap.end() ? &it->second : nullptr;
}

VFXTaskInfo* VFXSubModule::FindTask(int taskId) const {
  return owner->GetTaskInfosMap().Find(taskId);
}

VFXAssetInfo* VFXSubModule::FindAsset(const std::string& path) const {
  const auto& assets = owner->GetAssetInfosMap();
  auto it = assets.find(path);
  return it != assets.end() ? it->second : nullptr;
}

void VFXSubModule::CalcParticles(VFXTaskInfo& task, int number) {
  m_curParticles += number;
  task.countedParticles += number;
}

bool VFXSubModule::OnLoadFinished(VFXAssetInfo& asset, int taskId) {
  VFXTaskInfo* task = FindTask(taskId);
  const VFXImportanceLevel level = asset.ImportanceLevel();
  if (asset.IsAlwaysShow()) {
    lstWaitAlwaysInstantiateTaskIds.push_back(taskId);
    if (task) {
      task->budgetFiled = false;
      task->budgetLevel = level;
    }
    return true;
  }
  auto it = waitInstantiateTaskIdMap.find(level);
  if (it == waitInstantiateTaskIdMap.end()) {
    Debuger::LogErrorFormat("[VFXSubModule] {0} ImportanceLevel{1} not exist!", asset.assetPath(),
                            std::string(VFX::ToString(level)));
    return false;
  }
  const VFXPriority priority = VFXTypeConfig::GetPriority(asset.VfxType());
  it->second.Add(priority, taskId);
  if (task) {
    task->budgetFiled = true;
    task->budgetLevel = level;
  }
  return true;
}

void VFXSubModule::UnloadVFX(VFXImportanceLevel importance, VFXTaskInfo& task) {
  const int id = task.taskId();
  if (task.state == VFXLoadState::Loaded) {
    if (task.budgetFiled) {
      auto it = instantiateTaskIdMap.find(task.budgetLevel);
      if (it != instantiateTaskIdMap.end()) it->second.Remove(task.priority, id);
    }
    if (task.gameObjectActive) CalcParticles(task, -task.countedParticles);
  } else if (task.state == VFXLoadState::Waiting) {
    std::erase(lstWaitAlwaysInstantiateTaskIds, id);
    auto it = waitInstantiateTaskIdMap.find(task.budgetFiled ? task.budgetLevel : importance);
    if (it != waitInstantiateTaskIdMap.end()) it->second.Remove(task.priority, id);
  }
  task.budgetFiled = false;
}

void VFXSubModule::Instantiate(VFXAssetInfo& asset, VFXTaskInfo& task) {
  asset.DecreaseWaitCount();
  owner->RealLoadFinished(&asset, &task);
  task.budgetFiled = false;
  VFXQualitySetting* setting = task.qualitySetting.Get();
  const VFXImportanceLevel level = setting ? setting->ImportanceLevel() : asset.ImportanceLevel();
  auto it = instantiateTaskIdMap.find(level);
  // An instance that is S once its override ran stays outside the budget.
  if (it == instantiateTaskIdMap.end()) return;
  it->second.Add(task.priority, task.taskId());
  task.budgetFiled = true;
  task.budgetLevel = level;
  CalcParticles(task, task.ParticleCount());
}

void VFXSubModule::Process(int64_t leftTime) {
  if (leftTime <= 0 || InstantiateCount() + WaitInstantiateCount() == 0) return;
  RestoreVFXResources(MaxParticles(), leftTime);
}

bool VFXSubModule::RestoreVFXResources(int maxParticles, int64_t& leftTime) {
  if (ProcessInstantiateAlwaysVFX(maxParticles, leftTime)) return true;
  if (maxParticles < 1) return true;
  for (VFXImportanceLevel level : kBudgetLevels) {
    if (RestoreVFXResources(level, maxParticles, leftTime)) return true;
  }
  if (!IncreaseVFXQuality(instantiateTaskIdMap[VFXImportanceLevel::Level_A], maxParticles)) {
    IncreaseVFXQuality(instantiateTaskIdMap[VFXImportanceLevel::Level_B], maxParticles);
  }
  return false;
}

bool VFXSubModule::ProcessInstantiateAlwaysVFX(int maxParticles, int64_t& leftTime) {
  const int64_t start = WallClockTicks::Now();
  if (!lstWaitAlwaysInstantiateTaskIds.empty()) {
    // An instantiation runs only the task's own deferred calls, which leave this list alone.
    for (size_t i = 0; i < lstWaitAlwaysInstantiateTaskIds.size(); ++i) {
      ProcessSingleInstantiateAlwaysVFX(lstWaitAlwaysInstantiateTaskIds[i]);
    }
    lstWaitAlwaysInstantiateTaskIds.clear();
    if (m_curParticles > maxParticles) ReduceVFXResources(std::max(0, maxParticles));
  }
  leftTime -= WallClockTicks::Now() - start;
  return leftTime <= 0;
}

void VFXSubModule::ProcessSingleInstantiateAlwaysVFX(int taskId) {
  VFXTaskInfo* task = FindTask(taskId);
  if (!task) return;
  VFXAssetInfo* asset = FindAsset(task->assetPath());
  if (!asset) return;
  Instantiate(*asset, *task);
}

bool VFXSubModule::RestoreVFXResources(VFXImportanceLevel level, int maxParticles, int64_t& leftTime) {
  if (leftTime <= 0) return true;
  const int64_t start = WallClockTicks::Now();
  if (RestoreHideVFX(level, instantiateTaskIdMap[level], maxParticles)) return true;
  if (InstantiateWaitQueue(waitInstantiateTaskIdMap[level], maxParticles, leftTime)) return true;
  leftTime -= WallClockTicks::Now() - start;
  return leftTime <= 0;
}

bool VFXSubModule::RestoreHideVFX(VFXImportanceLevel level, VFXPriorityTaskQueue& queue, int maxParticles) {
  if (hideMask == 0) return false;
  for (int id : queue) {
    VFXTaskInfo* task = FindTask(id);
    if (!task || task->gameObjectActive) continue;
    const int n = task->ParticleCount();
    if (m_curParticles + n > maxParticles && !ReduceVFXQuality(std::max(0, maxParticles - n))) return true;
    task->SetGameObjectActive(true);
    CalcParticles(*task, n);
  }
  hideMask &= ~LevelBit(level);
  return false;
}

bool VFXSubModule::InstantiateWaitQueue(VFXPriorityTaskQueue& queue, int maxParticles, int64_t leftTime) {
  if (m_curParticles > maxParticles) return true;
  const int64_t start = WallClockTicks::Now();
  for (VFXPriority priority : {VFXPriority::High, VFXPriority::Medium, VFXPriority::Low}) {
    std::vector<int>& list = queue[priority];
    while (!list.empty()) {
      const int id = list.front();
      VFXTaskInfo* task = FindTask(id);
      VFXAssetInfo* asset = task ? FindAsset(task->assetPath()) : nullptr;
      if (!asset) {
        list.erase(list.begin());
        continue;
      }
      const int need = asset->MaxParticles();
      if (m_curParticles + need > maxParticles && !ReduceVFXResources(std::max(0, maxParticles - need))) return true;
      list.erase(list.begin());
      Instantiate(*asset, *task);
      if (WallClockTicks::Now() - start >= leftTime) return true;
    }
  }
  return false;
}

bool VFXSubModule::ReduceVFXResources(int maxParticles) {
  if (m_curParticles == 0) return false;
  if (ReduceVFXQuality(maxParticles)) return true;
  if (TryHideVFX(VFXImportanceLevel::Level_B, instantiateTaskIdMap[VFXImportanceLevel::Level_B], maxParticles)) {
    return true;
  }
  if (TryHideVFX(VFXImportanceLevel::Level_A, instantiateTaskIdMap[VFXImportanceLevel::Level_A], maxParticles)) {
    return true;
  }
  engine::Debug::LogWarning("[VFXSubModule] ReduceVFXResources failed: 没有更多的特效可以降低品质或隐藏！");
  return false;
}

bool VFXSubModule::ReduceVFXQuality(int maxParticles) {
  auto& a = instantiateTaskIdMap[VFXImportanceLevel::Level_A];
  auto& b = instantiateTaskIdMap[VFXImportanceLevel::Level_B];
  return DecreaseVFXQuality(b, maxParticles) || DecreaseVFXQuality(a, maxParticles) ||
         DecreaseVFXQuality(b, maxParticles) || DecreaseVFXQuality(a, maxParticles);
}

bool VFXSubModule::DecreaseVFXQuality(VFXPriorityTaskQueue& queue, int maxParticles) {
  for (int id : queue.Reverse()) {
    VFXTaskInfo* task = FindTask(id);
    if (!task || !task->gameObjectActive) continue;
    CalcParticles(*task, task->DecreaseVFXQuality());
    if (task->vfxQualityDecrement > 0) m_anyDecrement = true;
    if (m_curParticles <= maxParticles) return true;
  }
  return false;
}

bool VFXSubModule::TryHideVFX(VFXImportanceLevel level, VFXPriorityTaskQueue& queue, int maxParticles) {
  for (int id : queue.Reverse()) {
    VFXTaskInfo* task = FindTask(id);
    if (!task || !task->gameObjectActive) continue;
    VFXQualitySetting* setting = task->qualitySetting.Get();
    if (setting && setting->IsAlwaysShow()) continue;
    CalcParticles(*task, -task->countedParticles);
    task->SetGameObjectActive(false);
    hideMask |= LevelBit(level);
    if (m_curParticles <= maxParticles) return true;
  }
  return false;
}

bool VFXSubModule::IncreaseVFXQuality(VFXImportanceLevel level, int maxParticles) {
  auto it = instantiateTaskIdMap.find(level);
  return it != instantiateTaskIdMap.end() && IncreaseVFXQuality(it->second, maxParticles);
}

bool VFXSubModule::IncreaseVFXQuality(VFXPriorityTaskQueue& queue, int maxParticles) {
  if (!m_anyDecrement) return false;
  for (int id : queue) {
    VFXTaskInfo* task = FindTask(id);
    if (!task) continue;
    const short before = task->vfxQualityDecrement;
    const int n = task->IncreaseVFXQuality();
    if (task->vfxQualityDecrement == before) continue;  // nothing was raised
    // Over the budget already, a raise that adds no particle is taken back too.
    if (m_curParticles + n > maxParticles) {
      task->DecreaseVFXQuality();
      return true;
    }
    CalcParticles(*task, n);
  }
  return false;
}

void VFXSubModule::OnQualityLevelChanged() {
  const int maxParticles = MaxParticles();
  m_curParticles = 0;
  hideMask = 0;
  m_anyDecrement = false;
  // The module has just reset every enabled setting to this level; a setting
  // already there is left alone (resetting it again would change nothing),
  // so only those of hidden instances, switched back on here, are reset.
  const VFXQualityLevel fullLevel = VFXQualitySetting::GetQualityLevelByQualitySettingLevel(
      GameFramework::QualityHelper::CurrentSettingLevel());
  for (VFXImportanceLevel level : kBudgetLevels) {
    for (int id : instantiateTaskIdMap[level]) {
      VFXTaskInfo* task = FindTask(id);
      if (!task) continue;
      // The task's own reset and count in one look at its setting.
      task->vfxQualityDecrement = 0;
      task->SetGameObjectActive(true);
      int count = 0;
      if (VFXQualitySetting* setting = task->qualitySetting.Get()) {
        if (setting->VfxQualityDecrement() != 0 || setting->AppliedLevel() != fullLevel) {
          setting->SetVFXQualityDecrement(0);
        }
        count = setting->ParticleCountAt(setting->AppliedLevel());
      }
      task->countedParticles = 0;
      CalcParticles(*task, count);
    }
  }
  if (m_curParticles < maxParticles) {
    int64_t leftTime = INT_MAX;
    RestoreVFXResources(maxParticles, leftTime);
  } else {
    ReduceVFXResources(maxParticles);
  }
}

void VFXSubModule::ChangeBudgetConfig(int low, int middle, int high) {
  dicQualityLv2ParticleBudget[VFXQualityLevel::High] = high;
  dicQualityLv2ParticleBudget[VFXQualityLevel::Middle] = middle;
  dicQualityLv2ParticleBudget[VFXQualityLevel::Low] = low;
}

void VFXSubModule::UnInit() {
  m_curParticles = 0;
  m_anyDecrement = false;
  InitTaskQueues();
  lstWaitAlwaysInstantiateTaskIds.clear();
}

std::string VFXSubModule::ToString() const {
  return engine::StringFormat("Particles:{0}/{1}", {m_curParticles, MaxParticles()}) +
         engine::StringFormat("WaitInstantiateCount:{0}", {WaitInstantiateCount()}) +
         engine::StringFormat("InstantiateCount:{0}", {InstantiateCount()});
}

}  // namespace Lumora::VFX
