/*
 * Runs a pool of copies as a timed cycle. Start pools the template and draws a limit; each Update
 * advances the clock, hides the next copy if its time is up, then adds one if fewer than the limit
 * are shown. A shown copy is in objs when slots may be shared, otherwise in objDics under its slot
 * number; a hidden one waits in unUseObjs. Those three hold plain pointers, while m_all owns the
 * records. Adding or stopping a copy must refresh m_usedCount first and the next copy to stop
 * after it.
 */
#include "fx/vfx/ObjectRandomShowManager.h"

#include <algorithm>

#include "engine/ObjectTree.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void ObjectRandomShowManager::ObjectInfo::Start(float stop, const TransformInfo& slot,
                                                const ObjectRandomShowManager& owner) {
  stopTime = stop;
  engine::GameObject* go = targetObj.Get();
  if (!go) return;
  engine::Transform* t = go->transform();
  if (owner.isWorldTransform) {
    t->SetPosition(slot.pos);
    if (owner.isCtrlAngle) t->SetEulerAngles(slot.angle);
  } else {
    t->SetLocalPosition(slot.pos);
    if (owner.isCtrlAngle) t->SetLocalEulerAngles(slot.angle);
  }
  if (owner.isCtrlScale) t->SetLocalScale(slot.scale);
  // Activated last, so a pooled copy is already at its new slot when it appears. Angle and scale
  // keep their former values when their flags are off.
  go->SetActive(true);
}

void ObjectRandomShowManager::ObjectInfo::Stop() {
  if (engine::GameObject* go = targetObj.Get()) go->SetActive(false);
}

void ObjectRandomShowManager::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("targetObj", targetObj);
  s.Field("numMin", numMin);
  s.Field("numMax", numMax);
  s.Field("durationMin", durationMin);
  s.Field("durationMax", durationMax);
  s.Field("isCanSamePos", isCanSamePos);
  s.Field("isCtrlAngle", isCtrlAngle);
  s.Field("isCtrlScale", isCtrlScale);
  s.Field("isWorldTransform", isWorldTransform);
  // Slots as [[px,py,pz],[ax,ay,az],[sx,sy,sz]] each.
  std::vector<std::vector<engine::Vector3>> slots;
  if (s.IsWriting()) {
    for (const TransformInfo& info : transformInfoPool) slots.push_back({info.pos, info.angle, info.scale});
  }
  s.Field("transformInfoPool", slots);
  // Without the key the pool stays as it was; with it the pool is replaced. A slot may be short:
  // one holding only a position keeps the default angle and a scale of one.
  if (s.IsReading() && s.Node().contains("transformInfoPool")) {
    transformInfoPool.clear();
    for (const auto& slot : slots) {
      TransformInfo info;
      if (slot.size() > 0) info.pos = slot[0];
      if (slot.size() > 1) info.angle = slot[1];
      if (slot.size() > 2) info.scale = slot[2];
      transformInfoPool.push_back(info);
    }
  }
}

std::vector<engine::GameObject*> ObjectRandomShowManager::Copies() const {
  std::vector<engine::GameObject*> out;
  for (const auto& info : m_all) {
    if (engine::GameObject* go = info->targetObj.Get()) out.push_back(go);
  }
  return out;
}

std::vector<engine::GameObject*> ObjectRandomShowManager::ShownCopies() const {
  std::vector<engine::GameObject*> out;
  auto add = [&out](const ObjectInfo* info) {
    if (engine::GameObject* go = info->targetObj.Get()) out.push_back(go);
  };
  if (_isCanSamePosCreate) {
    for (const ObjectInfo* info : objs) add(info);
  } else {
    for (const auto& [slot, info] : objDics) add(info);
  }
  return out;
}

std::vector<std::pair<engine::GameObject*, float>> ObjectRandomShowManager::ShownStopTimes() const {
  std::vector<std::pair<engine::GameObject*, float>> out;
  auto add = [&out](const ObjectInfo* info) {
    if (engine::GameObject* go = info->targetObj.Get()) out.emplace_back(go, info->stopTime);
  };
  if (_isCanSamePosCreate) {
    for (const ObjectInfo* info : objs) add(info);
  } else {
    for (const auto& [slot, info] : objDics) add(info);
  }
  return out;
}

void ObjectRandomShowManager::Start() {
  // Fixed here because it decides which container holds the shown copies; the later steps read
  // this and not isCanSamePos. UpdateLimitNum needs it set.
  _isCanSamePosCreate = isCanSamePos;
  m_time = 0.0f;
  auto first = std::make_unique<ObjectInfo>();
  first->targetObj = targetObj;
  unUseObjs.push_back(first.get());
  m_all.push_back(std::move(first));
  UpdateLimitNum();
  UpdateUsedNum();
  CheckAdd();
}

void ObjectRandomShowManager::Update() {
  m_time += engine::Time::DeltaTime();
  // Stopping first frees a slot and a pooled copy, so CheckAdd can fill the gap in the same frame.
  if (m_usedCount > 0 && nextStopObject && m_time > nextStopObject->stopTime) StopNextObject();
  CheckAdd();
}

void ObjectRandomShowManager::OnDestroy() {
  objs.clear();
  objDics.clear();
  unUseObjs.clear();
  nextStopObject = nullptr;
}

void ObjectRandomShowManager::UpdateLimitNum() {
  // Integer Range leaves out its upper bound, as the slot draw from 0 to n relies on, so numMin 1
  // and numMax 5 give 1 to 4. With one copy per slot, three slots cap a drawn 4 at 3.
  m_limitNum = engine::Random::Range(numMin, numMax);
  if (!_isCanSamePosCreate) m_limitNum = std::min(m_limitNum, static_cast<int>(transformInfoPool.size()));
}

void ObjectRandomShowManager::UpdateUsedNum() {
  m_usedCount = static_cast<int>(_isCanSamePosCreate ? objs.size() : objDics.size());
}

void ObjectRandomShowManager::CheckAdd() {
  // A new limit below the shown count hides nothing: with 4 shown and a limit of 2, nothing is
  // added and copies leave only as their own times run out.
  if (m_usedCount < m_limitNum) AddObject();
}

void ObjectRandomShowManager::AddObject() {
  // Without slots there is nowhere to show a copy (with sharing on, the limit
  // is not capped by the slots, so this is reached).
  if (transformInfoPool.empty()) return;
  ObjectInfo* info = nullptr;
  // The pool is used from the back, so the copy stopped last returns first. Only an empty pool
  // makes a new instance, as a child of this object.
  if (!unUseObjs.empty()) {
    info = unUseObjs.back();
    unUseObjs.pop_back();
  } else {
    engine::GameObject* source = targetObj.Get();
    if (!source) return;
    auto made = std::make_unique<ObjectInfo>();
    made->targetObj = engine::Instantiate(source, transform());
    info = made.get();
    m_all.push_back(std::move(made));
  }
  const int index = GetTransformInfoIndex();
  const float stop = m_time + engine::Random::Range(durationMin, durationMax);
  info->Start(stop, transformInfoPool[static_cast<size_t>(index)], *this);
  if (_isCanSamePosCreate) {
    objs.push_back(info);
  } else {
    objDics[index] = info;
  }
  UpdateUsedNum();
  UpdateNextStopObject();
}

int ObjectRandomShowManager::GetTransformInfoIndex() {
  const int n = static_cast<int>(transformInfoPool.size());
  const int drawn = engine::Random::Range(0, n);
  // With one copy per slot, a taken draw moves to the nearest free slot on a side picked at
  // random, or on the other side if that one is full. With slots 0 to 4, 1 and 2 taken and 2
  // drawn, the result is 3 going up or 0 going down.
  if (_isCanSamePosCreate || !objDics.contains(drawn)) return drawn;
  auto above = [&]() -> int {
    for (int i = drawn + 1; i < n; ++i) {
      if (!objDics.contains(i)) return i;
    }
    return -1;
  };
  auto below = [&]() -> int {
    for (int i = drawn - 1; i >= 0; --i) {
      if (!objDics.contains(i)) return i;
    }
    return -1;
  };
  int found;
  if (engine::Random::Range(0, 2) == 0) {
    found = above();
    if (found < 0) found = below();
  } else {
    found = below();
    if (found < 0) found = above();
  }
  // The limit never exceeds the slots in this mode, so a free one exists.
  return found < 0 ? drawn : found;
}

void ObjectRandomShowManager::StopNextObject() {
  ObjectInfo* info = nextStopObject;
  if (!info) return;
  info->Stop();
  unUseObjs.push_back(info);
  // nextStopObjectIndex is a list position in objs but a slot number in objDics. Erasing from objs
  // shifts the later positions, so the index is found anew at the end.
  if (_isCanSamePosCreate) {
    if (nextStopObjectIndex >= 0 && nextStopObjectIndex < static_cast<int>(objs.size())) {
      objs.erase(objs.begin() + nextStopObjectIndex);
    }
  } else {
    objDics.erase(nextStopObjectIndex);
  }
  UpdateUsedNum();
  UpdateLimitNum();
  nextStopObject = nullptr;
  nextStopObjectIndex = -1;
  UpdateNextStopObject();
}

void ObjectRandomShowManager::UpdateNextStopObject() {
  if (m_usedCount <= 0) return;
  nextStopObject = nullptr;
  nextStopObjectIndex = -1;
  if (_isCanSamePosCreate) {
    for (int i = 0; i < static_cast<int>(objs.size()); ++i) {
      if (!nextStopObject || objs[static_cast<size_t>(i)]->stopTime < nextStopObject->stopTime) {
        nextStopObject = objs[static_cast<size_t>(i)];
        nextStopObjectIndex = i;
      }
    }
  } else {
    for (const auto& [slot, info] : objDics) {
      if (!nextStopObject || info->stopTime < nextStopObject->stopTime) {
        nextStopObject = info;
        nextStopObjectIndex = slot;
      }
    }
  }
}

}  // namespace Lumora::GameFramework
