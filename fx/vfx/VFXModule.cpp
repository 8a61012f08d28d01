/*
 * Turns load requests into effect instances and takes them back. LoadVFXImpl creates a task, which
 * either joins an asset already held, joins a load in flight, or starts one. The finished load
 * comes back through the static LoadFinished, becomes a prototype, and moves its waiting tasks
 * from Loading to Waiting. Update then instantiates queued tasks within a time limit, looks for
 * instances that have disappeared, and drops unused assets. The task table owns the task records,
 * while the queues hold ids that are looked up again before use, so an id may outlive its task.
 */
#include "fx/vfx/VFXModule.h"

#include <algorithm>

#include "assets/LoadModule.h"
#include "core/Debuger.h"
#include "core/ListPool.h"
#include "core/ModuleRegistry.h"
#include "core/TransformExtensions.h"
#include "engine/Animation.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WallClockTicks.h"
#include "fx/vfx/VFXQualitySetting.h"
#include "fx/vfx/VFXRecords.h"
#include "render/quality/QualityHelper.h"

namespace Lumora::VFX {

using engine::WallClockTicks;
using GameFramework::CallbackDefine;
using GameFramework::Debuger;
using GameFramework::LoadModule;
using GameFramework::QualityHelper;

namespace {

// Per-frame limits in the unit of WallClockTicks::Now. The two are spent separately: the budget
// module gets its 10000 first, and the 5000 for unbudgeted effects are counted from the moment it
// returns.
constexpr int64_t kUnbudgetedTicks = 5000;
constexpr int64_t kBudgetTicks = 10000;

VFXModule::AssetLoader DefaultLoader() {
  VFXModule::AssetLoader loader;
  loader.load = [](const std::string& path, CallbackDefine::LoadHandler onLoaded, std::any param, bool isInData) {
    if (LoadModule* module = LoadModule::Instance()) {
      module->LoadAsset(path, typeid(engine::GameObject), std::move(onLoaded), std::move(param), true,
                        GameFramework::LoadPriority::NORMAL, isInData);
    }
  };
  loader.unload = [](const std::string& path) {
    if (LoadModule* module = LoadModule::Instance()) module->UnloadAsset(path, false);
  };
  return loader;
}

// Built with the default loader on first use. Being static, an installed loader applies to
// whichever module is alive and outlasts it.
VFXModule::AssetLoader& Loader() {
  static VFXModule::AssetLoader s_loader = DefaultLoader();
  return s_loader;
}

// An inactive copy of a loaded template, kept across scene loads: what the
// instances are copied from. Null for anything but a template or an object.
engine::GameObject* MakePrototype(engine::Object* loaded) {
  engine::GameObject* prototype = nullptr;
  if (auto* tpl = dynamic_cast<engine::Template*>(loaded)) {
    // A copy, so that clearing the active flag leaves the loaded template untouched. The flag is
    // cleared before the tree is built, so the prototype starts out inactive.
    engine::Json data = tpl->data();
    if (!data.is_object()) return nullptr;
    data["active"] = false;
    prototype = engine::InstantiateTree(data, nullptr);
  } else if (auto* object = dynamic_cast<engine::GameObject*>(loaded)) {
    prototype = engine::Instantiate(object, nullptr);
    if (prototype) prototype->SetActive(false);
  }
  if (prototype) engine::SceneManager::DontDestroyOnLoad(prototype);
  return prototype;
}

}  // namespace

void VFXModule::SetAssetLoader(AssetLoader loader) { Loader() = std::move(loader); }
void VFXModule::ResetAssetLoader() { Loader() = DefaultLoader(); }

void VFXModule::UnloadTemplate(const std::string& path) {
  if (Loader().unload) Loader().unload(path);
}

VFXModule::VFXModule() : m_budgetSubModule(this) {
  waitAssetLoadTaskIdMap.reserve(128);
  vfxAssetMap.reserve(32);
  lstTemp.reserve(32);
  vfxQualitySettingsMap.reserve(128);
  m_settingList.reserve(128);
  // The listener captures this, so it has to be removed before the module goes away. UnInit and
  // the destructor both see to that.
  m_qualityListener = QualityHelper::onQualityLevelChanged.AddListener([this] { OnQualityLevelChanged(); });
}

VFXModule::~VFXModule() {
  // After UnInit the handle is 0 and the maps are empty, so nothing here is removed or released a
  // second time.
  if (m_qualityListener) QualityHelper::onQualityLevelChanged.RemoveListener(m_qualityListener);
  // Records go back to their pools; their objects went with the engine or go now.
  vfxTaskInfoMap.ForEach([](int, VFXTaskInfo* task) { VFXTaskInfo::Release(task); });
  for (auto& [path, set] : waitAssetLoadTaskIdMap) ListPool<int>::Release(set);
  for (auto& [path, asset] : vfxAssetMap) VFXAssetInfo::Release(asset);
}

VFXModule* VFXModule::Registered() {
  return dynamic_cast<VFXModule*>(GameFramework::ModuleRegistry::Find(kFullName, false));
}

// --- static entries ------------------------------------------------------------

int VFXModule::LoadVFX(const std::string& assetPath, engine::Transform* binder, bool isInData) {
  VFXModule* module = Instance();
  return module ? module->LoadVFXImpl(assetPath, binder, isInData) : 0;
}

void VFXModule::UnloadVFX(int taskId) {
  if (VFXModule* module = Instance()) module->UnloadVFXImpl(taskId);
}

void VFXModule::PlayAnimation(int taskId, const std::string& animationName, float time) {
  if (VFXModule* module = Instance()) module->PlayAnimationImpl(taskId, animationName, time);
}

void VFXModule::OverWriteVFXImportanceLevel(int taskId, VFXImportanceLevel importLevel) {
  if (VFXModule* module = Instance()) module->OverWriteVFXImportanceLevelImpl(taskId, importLevel);
}

void VFXModule::ChangeBudgetConfig(int low, int middle, int high) {
  if (VFXModule* module = Instance()) module->ChangeBudgetConfigImpl(low, middle, high);
}

CallbackDefine::LoadHandler VFXModule::OnLoadFinished() { return &VFXModule::LoadFinished; }

// The load callback. It is static and looks the module up on arrival, because a load can complete
// after the module that started it is gone. The param must hold the path as a std::string, or the
// call is ignored. A result that does not hold exactly an engine::Object* counts as a failed load.
void VFXModule::LoadFinished(const std::any& result, const std::any& param) {
  const auto* path = std::any_cast<std::string>(&param);
  if (!path) return;
  engine::Object* loaded = nullptr;
  if (const auto* object = std::any_cast<engine::Object*>(&result)) loaded = *object;
  VFXModule* module = Registered();
  if (!module) {
    // Nobody to hand it to: the count goes back at once.
    if (loaded) UnloadTemplate(*path);
    return;
  }
  module->onLoadFinished(loaded, *path);
}

// --- requests ------------------------------------------------------------------

VFXTaskInfo* VFXModule::FindTask(int taskId) const {
  return vfxTaskInfoMap.Find(taskId);
}

VFXAssetInfo* VFXModule::FindAsset(const std::string& path) const {
  auto it = vfxAssetMap.find(path);
  return it != vfxAssetMap.end() ? it->second : nullptr;
}

int VFXModule::LoadVFXImpl(const std::string& assetPath, engine::Transform* binder, bool isInData) {
  // Incremented before use, so the first id is 1 and LoadVFX can return 0 to mean that there is no
  // module.
  const int taskId = ++taskIDGen;
  VFXTaskInfo* task = VFXTaskInfo::Get(taskId, assetPath, binder);
  vfxTaskInfoMap.Set(taskId, task);
  // The asset is already held, so the task skips the Loading stage and is queued at once.
  if (VFXAssetInfo* asset = FindAsset(assetPath)) {
    onLoadFinished(*asset, *task);
    return taskId;
  }
  auto waiting = waitAssetLoadTaskIdMap.find(assetPath);
  if (waiting != waitAssetLoadTaskIdMap.end()) {
    // A load for this path is in flight. Joining its waiters keeps it at one load however many
    // tasks ask.
    waiting->second->push_back(taskId);
    return taskId;
  }
  std::vector<int>* set = ListPool<int>::Get();
  set->push_back(taskId);
  // Stored before the load starts: a loader that completes within the call runs LoadFinished at
  // once, which must find the waiters here.
  waitAssetLoadTaskIdMap[assetPath] = set;
  if (Loader().load) Loader().load(assetPath, OnLoadFinished(), std::any(assetPath), isInData);
  return taskId;
}

void VFXModule::ReleaseWaitSet(const std::string& path) {
  auto it = waitAssetLoadTaskIdMap.find(path);
  if (it == waitAssetLoadTaskIdMap.end()) return;
  ListPool<int>::Release(it->second);
  waitAssetLoadTaskIdMap.erase(it);
}

// Ends the tasks waiting for a load that gave nothing usable. Their ids then resolve to no task,
// so a later UnloadVFX, PlayAnimation or importance change with one of them does nothing.
void VFXModule::EndWaitingTasks(const std::string& path) {
  auto it = waitAssetLoadTaskIdMap.find(path);
  if (it == waitAssetLoadTaskIdMap.end()) return;
  for (int id : *it->second) {
    VFXTaskInfo* task = vfxTaskInfoMap.Find(id);
    if (!task) continue;
    vfxTaskInfoMap.Erase(id);
    VFXTaskInfo::Release(task);
  }
  ReleaseWaitSet(path);
}

// Handles a completed load for a path. It needs a prototype with a VFXQualitySetting on its root;
// otherwise an error is logged and the waiting tasks end. With waiters present, it creates the
// asset record and offers it to each of them through the other overload.
void VFXModule::onLoadFinished(engine::Object* loaded, const std::string& path) {
  engine::GameObject* prototype = loaded ? MakePrototype(loaded) : nullptr;
  if (!prototype) {
    Debuger::LogError("[VFXModule] " + path + " go is null!");
    EndWaitingTasks(path);
    return;
  }
  auto* setting = prototype->GetComponent<VFXQualitySetting>();
  if (!setting) {
    Debuger::LogError("[VFXModule] " + path + " not contain quality setting!");
    engine::Object::Destroy(prototype);
    EndWaitingTasks(path);
    return;
  }
  auto waiting = waitAssetLoadTaskIdMap.find(path);
  if (waiting == waitAssetLoadTaskIdMap.end()) {
    // Every waiter left before the load completed: give the count back.
    engine::Object::Destroy(prototype);
    UnloadTemplate(path);
    return;
  }
  VFXAssetInfo* asset = VFXAssetInfo::Get(path, prototype, setting);
  std::vector<int>* ids = waiting->second;
  // The list leaves the map before the tasks are served, so the path no longer counts as loading.
  // The ids pointer keeps the list usable until it goes back to the pool below.
  waitAssetLoadTaskIdMap.erase(waiting);
  bool queued = false;
  for (int id : *ids) {
    // A null task is skipped, so an id without a record does no harm.
    VFXTaskInfo* task = FindTask(id);
    if (task && onLoadFinished(*asset, *task)) queued = true;
  }
  ListPool<int>::Release(ids);
  // The record is kept if at least one task was queued on it. Otherwise it is released straight
  // away instead of waiting for ProcessAssetMap.
  if (queued) {
    vfxAssetMap[path] = asset;
  } else {
    VFXAssetInfo::Release(asset);
  }
}

// Queues one task for instantiation, either in the module's own list or with the budget. When the
// budget refuses, the result is false, the task stays in Loading and the asset's wait count is
// untouched. The count raised here is lowered again when the task is instantiated from the
// module's list or unloaded while still Waiting.
bool VFXModule::onLoadFinished(VFXAssetInfo& asset, VFXTaskInfo& task) {
  task.priority = VFXTypeConfig::GetPriority(asset.VfxType());
  if (!asset.UseBudget()) {
    waitInstantiateTaskIds.push_back(task.taskId());
  } else if (!m_budgetSubModule.OnLoadFinished(asset, task.taskId())) {
    return false;
  }
  task.state = VFXLoadState::Waiting;
  asset.IncreaseWaitCount();
  return true;
}

// Gives the task its instance, attached to the bind node if that still exists. Object, state and
// setting are all in place before the stored closures run, since those act on the loaded instance.
// If no instance could be made the task still becomes Loaded, and the leak check then finds its
// null object and ends it.
void VFXModule::RealLoadFinished(VFXAssetInfo* asset, VFXTaskInfo* task) {
  engine::GameObject* instance = asset->GetGameObject();
  if (engine::Transform* bind = task->bindNode.Get(); bind && instance) {
    GameFramework::TransformExtensions::AttachTo(instance->transform(), bind, true);
  }
  task->gameObject = instance;
  task->state = VFXLoadState::Loaded;
  task->qualitySetting = instance ? instance->GetComponent<VFXQualitySetting>() : nullptr;
  // Starts the instance at the full level of the current quality setting, whatever decrement an
  // earlier use may have left on it.
  if (VFXQualitySetting* setting = task->qualitySetting.Get()) setting->SetVFXQualityDecrement(0);
  // Runs the animation and importance requests that were made before the instance existed.
  task->InvokeClosures();
  AddCheck(task);
}

// Ends a task from whichever state it is in: a Loading task leaves the waiters, a Waiting one
// leaves the queue and lowers the wait count, and a Loaded one returns its instance to the asset.
// An unknown id is ignored, so unloading twice is harmless.
void VFXModule::UnloadVFXImpl(int taskId) {
  VFXTaskInfo* task = vfxTaskInfoMap.Find(taskId);
  if (!task) return;
  vfxTaskInfoMap.Erase(taskId);
  // May refer to the string inside the task record, so the record is released last, after every
  // use of the path.
  const std::string& path = task->assetPath();
  if (task->state == VFXLoadState::Loading) {
    auto waiting = waitAssetLoadTaskIdMap.find(path);
    if (waiting != waitAssetLoadTaskIdMap.end()) {
      std::erase(*waiting->second, taskId);
      // With the last waiter gone the entry goes too. When the load completes it finds nobody
      // waiting and gives its count back.
      if (waiting->second->empty()) ReleaseWaitSet(path);
    }
  } else if (VFXAssetInfo* asset = FindAsset(path)) {
    if (asset->UseBudget()) m_budgetSubModule.UnloadVFX(asset->ImportanceLevel(), *task);
    if (task->state == VFXLoadState::Waiting) {
      auto it = std::find(waitInstantiateTaskIds.begin(), waitInstantiateTaskIds.end(), taskId);
      if (it != waitInstantiateTaskIds.end()) waitInstantiateTaskIds.erase(it);
      asset->DecreaseWaitCount();
    } else {
      // The check set holds raw task pointers, so the task must leave it before its record is
      // released. Its id may stay in lodQueue, where ProcessMissingCheck drops it once it reaches
      // the head.
      RemoveCheck(task);
      asset->ReturnGameObject(task->gameObject.Get());
    }
  } else {
    Debuger::LogError("[VFXModule] 非预期情况，没有相关数据" + path);
  }
  VFXTaskInfo::Release(task);
}

void VFXModule::PlayAnimationImpl(int taskId, const std::string& animationName, float time) {
  VFXTaskInfo* task = FindTask(taskId);
  if (!task) return;
  if (task->state != VFXLoadState::Loaded) {
    // No instance yet: the request is stored with the task and carried out by RealLoadFinished.
    task->AddPlayAnimationClosure(animationName, time);
    return;
  }
  engine::GameObject* instance = task->gameObject.Get();
  auto* animation = instance ? instance->GetComponent<engine::Animation>() : nullptr;
  if (!animation) return;
  // The time is seconds into the clip; the state takes it normalised.
  engine::AnimationState* state = animation->GetState(animationName);
  const float length = state ? state->length() : 0.0f;
  // One second into a four-second clip gives 0.25. A missing state or a zero length starts at 0,
  // which also avoids dividing by zero.
  animation->PlayAt(animationName, length > 0.0f ? time / length : 0.0f);
}

void VFXModule::OverWriteVFXImportanceLevelImpl(int taskId, VFXImportanceLevel importLevel) {
  VFXTaskInfo* task = FindTask(taskId);
  if (!task) return;
  if (task->state == VFXLoadState::Loaded) {
    if (VFXQualitySetting* setting = task->qualitySetting.Get()) setting->OverWriteVFXImportanceLevel(importLevel);
    return;
  }
  task->AddOverWriteVFXImportanceLevelClosure(importLevel);
}

void VFXModule::ChangeBudgetConfigImpl(int low, int middle, int high) {
  m_budgetSubModule.ChangeBudgetConfig(low, middle, high);
  // Takes the same path as a quality change, so the registered settings return to decrement 0
  // before the budget module reacts.
  OnQualityLevelChanged();
}

// --- quality -----------------------------------------------------------------

void VFXModule::RegisterVFXQualitySetting(VFXQualitySetting* setting) {
  if (!setting) return;
  // Keyed by instance id. A setting that is already registered keeps its place, and the change
  // counter does not move.
  auto [it, added] = vfxQualitySettingsMap.try_emplace(setting->InstanceId());
  if (!added) return;
  it->second = {setting, m_settingList.size()};
  m_settingList.push_back(setting);
  ++m_settingChanges;
}

void VFXModule::UnRegisterVFXQualitySetting(VFXQualitySetting* setting) {
  if (!setting) return;
  auto it = vfxQualitySettingsMap.find(setting->InstanceId());
  if (it == vfxQualitySettingsMap.end()) return;
  const size_t index = it->second.index;
  vfxQualitySettingsMap.erase(it);
  // The last one takes the freed place.
  VFXQualitySetting* last = m_settingList.back();
  m_settingList.pop_back();
  // With five settings, removing index 1 moves the one at index 4 into place 1 and updates its map
  // entry. Removing index 4 needs only the pop; without this test the map lookup below would
  // insert the removed setting again.
  if (index < m_settingList.size()) {
    m_settingList[index] = last;
    vfxQualitySettingsMap[last->InstanceId()].index = index;
  }
  ++m_settingChanges;
}

void VFXModule::OnQualityLevelChanged() {
  // A setting switched on or off here may register or leave: walk a copy.
  m_settingsScratch.assign(m_settingList.begin(), m_settingList.end());
  const int changes = m_settingChanges;
  for (VFXQualitySetting* setting : m_settingsScratch) {
    // Looked up again only once the walk itself changed the registrations.
    if (m_settingChanges != changes && !vfxQualitySettingsMap.contains(setting->InstanceId())) continue;
    setting->SetVFXQualityDecrement(0);
  }
  m_settingsScratch.clear();
  // Comes after the walk, so the budget module reacts to settings that are back at decrement 0.
  m_budgetSubModule.OnQualityLevelChanged();
}

// --- frame ---------------------------------------------------------------------

void VFXModule::Update(float /*dt*/) {
  // Instances are made before the check runs, so one created in this frame is already looked at in
  // this frame.
  ProcessVFX();
  ProcessMissingCheck();
  ProcessAssetMap();
}

void VFXModule::ProcessVFX() {
  m_budgetSubModule.Process(kBudgetTicks);
  const int64_t start = WallClockTicks::Now();
  int64_t left = kUnbudgetedTicks;
  while (left > 0 && !waitInstantiateTaskIds.empty()) {
    // The id is taken off the queue before the instance is made, so whatever the instantiation
    // triggers sees a queue without it.
    const int id = waitInstantiateTaskIds.front();
    waitInstantiateTaskIds.erase(waitInstantiateTaskIds.begin());
    VFXTaskInfo* task = FindTask(id);
    VFXAssetInfo* asset = task ? FindAsset(task->assetPath()) : nullptr;
    if (asset) {
      asset->DecreaseWaitCount();
      RealLoadFinished(asset, task);
    }
    // Measured after each instance, so a slow one can overrun the limit, and a queue that is not
    // empty advances by at least one id per frame.
    left = kUnbudgetedTicks - (WallClockTicks::Now() - start);
  }
}

void VFXModule::AddCheck(VFXTaskInfo* task) {
  // The set insertion guards the queue: a task already in the set gets no second entry. New ids go
  // to the head.
  if (lodUpdateSet.insert(task).second) lodQueue.AppendHead(task->taskId());
}

void VFXModule::ProcessMissingCheck() {
  // At least 10 ids per frame, or a sixtieth of the set when that is more: 1200 entries give 20.
  // The cap at the queue length keeps an id from being visited twice in one pass.
  int visits = std::max(10, static_cast<int>(lodUpdateSet.size()) / 60);
  visits = std::min(visits, lodQueue.count());
  for (int i = 0; i < visits; ++i) {
    const int id = lodQueue.GetSlot(lodQueue.head()).value;
    if (VFXTaskInfo* task = FindTask(id)) {
      lodQueue.MoveHeadToTail();
      lodUpdateSet.insert(task);
    } else {
      // The task has ended, so its id is dropped. Ids are not reused, so an old one cannot match a
      // newer task.
      lodQueue.RemoveHead();
    }
  }
  // Leaks are collected first, because UnloadMissingVFX erases from lodUpdateSet and would disturb
  // a walk over it.
  m_leakScratch.clear();
  for (VFXTaskInfo* task : lodUpdateSet) {
    if (task->state == VFXLoadState::Loaded && !task->gameObject.Get()) m_leakScratch.push_back(task);
  }
  for (VFXTaskInfo* task : m_leakScratch) {
    Debuger::LogError("[VFXModule] 特效GameObject泄露[" + task->assetPath() + "]");
    UnloadMissingVFX(task);
  }
  m_leakScratch.clear();
  // Emptied every frame. Tasks come back in when their id reaches the head of the queue, which
  // spreads the check over several frames.
  lodUpdateSet.clear();
}

// The counterpart of UnloadVFXImpl for an instance that was destroyed elsewhere. There is no
// object to hand back to the pool, so the asset only lowers its reference count.
void VFXModule::UnloadMissingVFX(VFXTaskInfo* task) {
  if (VFXAssetInfo* asset = FindAsset(task->assetPath())) {
    if (asset->UseBudget()) m_budgetSubModule.UnloadVFX(asset->ImportanceLevel(), *task);
    RemoveCheck(task);
    asset->DecreaseRefCountByMissing();
  } else {
    Debuger::LogError("[VFXModule] 非预期情况，没有相关数据" + task->assetPath());
    RemoveCheck(task);
  }
  vfxTaskInfoMap.Erase(task->taskId());
  VFXTaskInfo::Release(task);
}

void VFXModule::ProcessAssetMap() {
  if (vfxAssetMap.empty()) return;
  const float now = engine::Time::RealtimeSinceStartup();
  // Runs at most once a second, on real time, so game time scaling does not affect it.
  if (now - lastUpdateTime < 1.0f) return;
  lastUpdateTime = now;
  for (const auto& [path, asset] : vfxAssetMap) {
    // Collected first and erased below, since erasing inside the range loop would invalidate its
    // iterator.
    if (asset->UnUsed(now)) lstTemp.push_back(asset);
  }
  for (VFXAssetInfo* asset : lstTemp) {
    // The key is read from the record, so the map entry goes before the record is released.
    vfxAssetMap.erase(asset->assetPath());
    VFXAssetInfo::Release(asset);
  }
  lstTemp.clear();
}

void VFXModule::UnInit() {
  ModuleBase::UnInit();
  if (m_qualityListener) QualityHelper::onQualityLevelChanged.RemoveListener(m_qualityListener);
  // Zeroed so that the destructor does not remove the listener again.
  m_qualityListener = 0;
  m_budgetSubModule.UnInit();
  vfxTaskInfoMap.ForEach([](int, VFXTaskInfo* task) { VFXTaskInfo::Release(task); });
  vfxTaskInfoMap.Clear();
  for (auto& [path, set] : waitAssetLoadTaskIdMap) ListPool<int>::Release(set);
  waitAssetLoadTaskIdMap.clear();
  for (auto& [path, asset] : vfxAssetMap) VFXAssetInfo::Release(asset);
  vfxAssetMap.clear();
  waitInstantiateTaskIds.clear();
  lodQueue = Framework::LiteLinkList<int>(128);
  lodUpdateSet.clear();
}

}  // namespace Lumora::VFX
