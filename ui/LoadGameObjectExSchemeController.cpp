/*
 * Loads the templates of a chosen data set and keeps one handle per request in that set's list.
 * ApplyScheme either shows what the set has loaded before, requests all its entries at once, or
 * starts an ordered chain, and then hides or disposes the other sets' handles. In a chain,
 * OnOrderedLoaded advances curLoadDataIndex and requests the next entry, with Update stepping in
 * when a request is no longer pending. That index is also the lock: while it is not negative,
 * ApplyScheme returns at once.
 */
#include "ui/LoadGameObjectExSchemeController.h"

#include <algorithm>

#include "assets/ResourceModule.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/GameObject.h"

namespace Lumora::GameFramework {

using Data = LoadGameObjectExSchemeData;

void Data::LoadData::Transfer(engine::Serializer& s) {
  s.Field("path", path);
  s.Field("isAsync", isAsync);
  s.Field("isUse3DParent", isUse3DParent);
  s.Field("parent", parent);
  s.Field("isReset", isReset);
}

void Data::LoadDatas::Transfer(engine::Serializer& s) {
  TransferRecords(s, "datas", datas);
  s.Field("isCanMulLoad", isCanMulLoad);
  s.Field("isDeleteOthers", isDeleteOthers);
  s.Field("isHideOthers", isHideOthers);
  s.Field("isInOrder", isInOrder);
  s.Field("isDestroyOnEnd", isDestroyOnEnd);
  s.Field("isShowHideOnEnaDisable", isShowHideOnEnaDisable);
}

void Data::Transfer(engine::Serializer& s) {
  SchemeControllerDataBase::Transfer(s);
  TransferRecord(s, "loadDatas", loadDatas);
}

void LoadGameObjectExSchemeController::Initialize() {
  loadGameObjects.assign(datas.size(), {});
  isPossibleHide = false;
  // One hiding set is enough: any other set may then be hidden and must be shown again when it is
  // reapplied.
  for (const Data& d : datas) isPossibleHide = isPossibleHide || d.loadDatas.isHideOthers;
}

// The pointer leads into loadGameObjects and is void once that vector grows, so take it anew
// instead of storing it.
std::vector<LoadGameObjectExSchemeController::Handle>* LoadGameObjectExSchemeController::ListOf(int index) {
  if (index < 0) return nullptr;
  // Applied before Initialize: the lists are made on first use.
  if (loadGameObjects.size() < datas.size()) loadGameObjects.resize(datas.size());
  return static_cast<size_t>(index) < loadGameObjects.size() ? &loadGameObjects[static_cast<size_t>(index)]
                                                             : nullptr;
}

engine::Transform* LoadGameObjectExSchemeController::ParentOf(const Data::LoadData& entry) const {
  if (entry.isUse3DParent) {
    GameData* data = GameConfig::gameData.Get();
    return data ? data->ModelRoot.Get() : nullptr;
  }
  return entry.parent.Get();
}

// Does nothing for a handle without an instance, which is what Update passes on for a request that
// brought none.
void LoadGameObjectExSchemeController::ResetTransform(ResourceObject* item) {
  engine::GameObject* go = item ? item->Item() : nullptr;
  if (!go) return;
  engine::Transform* t = go->transform();
  t->SetLocalPosition(engine::Vector3::Zero());
  t->SetLocalRotation(engine::Quaternion::Identity());
  t->SetLocalScale(engine::Vector3::One());
}

void LoadGameObjectExSchemeController::LoadEntry(int scheme, int entry, bool ordered) {
  // A copy, so the path and flags stay valid through Load even if a callback changes datas.
  const Data::LoadData load = datas[static_cast<size_t>(scheme)].loadDatas.datas[static_cast<size_t>(entry)];
  auto handle = std::make_shared<ResourceObject>();
  // Listed before the instance arrives (a synchronous load answers inside Load).
  ListOf(scheme)->push_back(handle);
  engine::Ref<LoadGameObjectExSchemeController> self(this);
  ResourceObject::LoadedHandle onLoaded;
  if (ordered) {
    // Must be set before Load: a synchronous answer runs OnOrderedLoaded inside it, which clears
    // this and may already store the next entry's handle. Being weak, it leaves ownership to the
    // list.
    m_orderedHandle = handle;
    onLoaded = [self](ResourceObject* item) {
      if (LoadGameObjectExSchemeController* c = self.Get()) c->OnOrderedLoaded(item);
    };
  } else {
    const bool reset = load.isReset;
    onLoaded = [self, reset](ResourceObject* item) {
      if (self.Get() && reset) ResetTransform(item);
    };
  }
  handle->Load(load.path, ParentOf(load), std::move(onLoaded), load.isAsync, LoadPriority::NORMAL);
}

void LoadGameObjectExSchemeController::OnOrderedLoaded(ResourceObject* item) {
  if (curLoadDataIndex < 0 || curSchemeIndex < 0 || curSchemeIndex >= DataCount()) return;
  const auto& entries = datas[static_cast<size_t>(curSchemeIndex)].loadDatas.datas;
  if (static_cast<size_t>(curLoadDataIndex) < entries.size() && entries[static_cast<size_t>(curLoadDataIndex)].isReset) {
    ResetTransform(item);
  }
  m_orderedHandle.reset();
  // With three entries the index goes 0, 1, 2 and, on reaching 3, back to -1, which lets
  // ApplyScheme work again.
  ++curLoadDataIndex;
  if (static_cast<size_t>(curLoadDataIndex) >= entries.size()) {
    curLoadDataIndex = -1;
    return;
  }
  // Synchronous entries nest here, each load starting the next before its own Load has returned.
  LoadEntry(curSchemeIndex, curLoadDataIndex, true);
}

void LoadGameObjectExSchemeController::Update() {
  if (curLoadDataIndex < 0) return;
  // The lock also keeps the handle alive through the two calls below.
  Handle waiting = m_orderedHandle.lock();
  if (!waiting) return;
  ResourceModule* module = ResourceModule::Instance();
  // A cancelled or dropped request never calls back: count it as answered
  // without an instance.
  if (module && module->IsPending(waiting->Key())) return;
  waiting->Unload();  // drops its callback; nothing has arrived in it
  OnOrderedLoaded(waiting.get());
}

void LoadGameObjectExSchemeController::ApplyScheme(int index) {
  if (!IsValidIndex(index) || curLoadDataIndex >= 0) return;
  // Set before any load, as OnOrderedLoaded finds its entries through it. An empty set becomes
  // current too, but returns before the other sets are hidden or disposed.
  curSchemeIndex = index;
  const Data::LoadDatas& set = datas[static_cast<size_t>(index)].loadDatas;
  if (set.datas.empty()) return;
  // Copied: the flags below are read after loads that may answer at once.
  const bool deleteOthers = set.isDeleteOthers;
  const bool hideOthers = set.isHideOthers;
  std::vector<Handle>* mine = ListOf(index);
  // A list with handles counts as loaded, even if a request is still running or brought no
  // instance. Say set 1 hides others: applying 0, 1 and 0 again loads set 0 once and shows it
  // again at the third call.
  if (!set.isCanMulLoad && !mine->empty()) {
    if (isPossibleHide) {
      for (const Handle& h : *mine) h->SetActive(true);
    }
  } else if (set.isInOrder) {
    // Set before LoadEntry, since synchronous entries may run the whole chain, and set this back
    // to -1, before it returns.
    curLoadDataIndex = 0;
    LoadEntry(index, 0, true);
  } else {
    const int count = static_cast<int>(set.datas.size());
    for (int i = 0; i < count; ++i) LoadEntry(index, i, false);
  }
  for (int other = 0; other < static_cast<int>(loadGameObjects.size()); ++other) {
    if (other == index) continue;
    std::vector<Handle>& list = loadGameObjects[static_cast<size_t>(other)];
    // Disposing wins when both flags are set. The emptied list makes that set load anew at its
    // next apply.
    if (deleteOthers) {
      // Moved out first, so that the stored list is already empty while the handles are disposed.
      std::vector<Handle> gone = std::move(list);
      list.clear();
      for (const Handle& h : gone) h->Dispose();
    } else if (hideOthers) {
      for (const Handle& h : list) h->SetActive(false);
    }
  }
}

void LoadGameObjectExSchemeController::OnDisable() {
  // Only the set applied last follows the controller's active state; before the first apply the
  // index is -1 and nothing happens.
  std::vector<Handle>* mine = curSchemeIndex >= 0 && curSchemeIndex < DataCount() ? ListOf(curSchemeIndex) : nullptr;
  if (!mine || mine->empty() || !datas[static_cast<size_t>(curSchemeIndex)].loadDatas.isShowHideOnEnaDisable) return;
  isHasDisableHide = true;
  for (const Handle& h : *mine) h->SetActive(false);
}

void LoadGameObjectExSchemeController::OnEnable() {
  if (isHasDisableHide) isHasDisableHide = false;
  std::vector<Handle>* mine = curSchemeIndex >= 0 && curSchemeIndex < DataCount() ? ListOf(curSchemeIndex) : nullptr;
  if (!mine || mine->empty() || !datas[static_cast<size_t>(curSchemeIndex)].loadDatas.isShowHideOnEnaDisable) return;
  for (const Handle& h : *mine) h->SetActive(true);
}

void LoadGameObjectExSchemeController::OnDestroy() {
  // The lists may be fewer than the data sets if none was made yet, so both sizes bound the loop.
  const size_t n = std::min(datas.size(), loadGameObjects.size());
  for (size_t i = 0; i < n; ++i) {
    if (!datas[i].loadDatas.isDestroyOnEnd) continue;
    std::vector<Handle> gone = std::move(loadGameObjects[i]);
    loadGameObjects[i].clear();
    for (const Handle& h : gone) h->Dispose();
  }
  SchemeController::OnDestroy();
}

}  // namespace Lumora::GameFramework
