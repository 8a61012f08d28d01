// VFXModule: effects by asset path. Each request is a task with an id (from
// 1, never reused while the module lives); the caller keeps the id and ends
// the task with UnloadVFX. Every template is loaded once through the asset
// loader and kept with a pool of inactive instances (VFXAssetInfo);
// instances are made within a per-frame time budget, effects of budgeted
// types through the particle budget (VFXSubModule). Instances destroyed
// behind the module's back are found by a rotating leak check, and
// templates unused for more than 15 s are unloaded again.
//
// Counts: each template load the module starts is balanced by one
// UnloadAsset: when its record is released, or at once when its load
// completes with nobody waiting any more.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/CallbackDefine.h"
#include "core/LiteLinkList.h"
#include "core/ModuleBase.h"
#include "core/ObjectPool.h"
#include "fx/vfx/VFXDefine.h"
#include "fx/vfx/VFXSubModule.h"
#include "fx/vfx/VFXTaskTable.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Lumora::VFX {

class VFXAssetInfo;
class VFXQualitySetting;
class VFXTaskInfo;

class VFXModule : public GameFramework::ModuleBase<VFXModule> {
  COBALT_MODULE_NAME("Lumora.VFX.VFXModule")
 public:
  // How templates are loaded and given back: LoadModule by default; tests
  // install their own.
  struct AssetLoader {
    std::function<void(const std::string& path, GameFramework::CallbackDefine::LoadHandler onLoaded, std::any param,
                       bool isInData)>
        load;
    std::function<void(const std::string& path)> unload;
  };
  static void SetAssetLoader(AssetLoader loader);
  static void ResetAssetLoader();
  // One UnloadAsset through the installed loader.
  static void UnloadTemplate(const std::string& path);

  VFXModule();
  ~VFXModule() override;

  // The registered module, looked up without a miss message (null when none).
  static VFXModule* Registered();

  // --- static entries (forward to Instance)
  static int LoadVFX(const std::string& assetPath, engine::Transform* binder, bool isInData = true);
  static void UnloadVFX(int taskId);
  // time: seconds into the clip.
  static void PlayAnimation(int taskId, const std::string& animationName, float time);
  static void OverWriteVFXImportanceLevel(int taskId, VFXImportanceLevel importLevel);
  static void ChangeBudgetConfig(int low, int middle, int high);
  static GameFramework::CallbackDefine::LoadHandler OnLoadFinished();
  static void LoadFinished(const std::any& result, const std::any& param);

  int LoadVFXImpl(const std::string& assetPath, engine::Transform* binder, bool isInData);
  void UnloadVFXImpl(int taskId);
  void PlayAnimationImpl(int taskId, const std::string& animationName, float time);
  void OverWriteVFXImportanceLevelImpl(int taskId, VFXImportanceLevel importLevel);
  void ChangeBudgetConfigImpl(int low, int middle, int high);

  void UnInit() override;
  void Update(float dt) override;

  const VFXTaskTable& GetTaskInfosMap() const { return vfxTaskInfoMap; }
  const std::unordered_map<std::string, VFXAssetInfo*>& GetAssetInfosMap() const { return vfxAssetMap; }
  // Instantiates one task (also called by the budget).
  void RealLoadFinished(VFXAssetInfo* asset, VFXTaskInfo* task);
  void RegisterVFXQualitySetting(VFXQualitySetting* setting);
  void UnRegisterVFXQualitySetting(VFXQualitySetting* setting);
  void OnQualityLevelChanged();

  VFXSubModule& budgetSubModule() { return m_budgetSubModule; }
  VFXTaskInfo* FindTask(int taskId) const;
  VFXAssetInfo* FindAsset(const std::string& path) const;
  // Paths whose load is in flight, and the tasks waiting for each.
  const std::unordered_map<std::string, std::vector<int>*>& WaitingLoads() const { return waitAssetLoadTaskIdMap; }
  const std::vector<int>& WaitInstantiateTaskIds() const { return waitInstantiateTaskIds; }
  int RegisteredSettingCount() const { return static_cast<int>(vfxQualitySettingsMap.size()); }

 private:
  void onLoadFinished(engine::Object* loaded, const std::string& path);
  bool onLoadFinished(VFXAssetInfo& asset, VFXTaskInfo& task);
  void EndWaitingTasks(const std::string& path);
  void ReleaseWaitSet(const std::string& path);
  void ProcessVFX();
  void ProcessMissingCheck();
  void ProcessAssetMap();
  void AddCheck(VFXTaskInfo* task);
  void RemoveCheck(VFXTaskInfo* task) { lodUpdateSet.erase(task); }
  void UnloadMissingVFX(VFXTaskInfo* task);

  int taskIDGen = 0;
  VFXTaskTable vfxTaskInfoMap;
  std::unordered_map<std::string, std::vector<int>*> waitAssetLoadTaskIdMap;
  std::unordered_map<std::string, VFXAssetInfo*> vfxAssetMap;
  std::vector<VFXAssetInfo*> lstTemp;
  float lastUpdateTime = 0.0f;
  VFXSubModule m_budgetSubModule;
  std::vector<int> waitInstantiateTaskIds;
  Framework::LiteLinkList<int> lodQueue{128};
  std::unordered_set<VFXTaskInfo*> lodUpdateSet;
  // Each enabled setting with its place in m_settingList, the dense copy a
  // quality change walks.
  struct RegisteredSetting {
    VFXQualitySetting* setting = nullptr;
    size_t index = 0;
  };
  std::unordered_map<int64_t, RegisteredSetting> vfxQualitySettingsMap;
  std::vector<VFXQualitySetting*> m_settingList;
  std::vector<VFXQualitySetting*> m_settingsScratch;
  int m_settingChanges = 0;
  std::vector<VFXTaskInfo*> m_leakScratch;
  int m_qualityListener = 0;
};

}  // namespace Lumora::VFX
