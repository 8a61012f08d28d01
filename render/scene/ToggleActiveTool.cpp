#include "render/scene/ToggleActiveTool.h"

#include "engine/Serializer.h"

void ToggleActiveTool::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("isStartActiveGroup1", isStartActiveGroup1);
  s.Field("isNeedDoOnAwake", isNeedDoOnAwake);
  s.Field("isNeedDoOnEnable", isNeedDoOnEnable);
  s.Field("group1", group1);
  s.Field("group2", group2);
  s.Field("isActiveGroup1", isActiveGroup1);
}

void ToggleActiveTool::SetGroup(const std::vector<engine::Ref<engine::GameObject>>& group, bool active) {
  // A copy: an object's enable code may edit the groups.
  for (const auto& ref : std::vector<engine::Ref<engine::GameObject>>(group)) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(active);
  }
}

void ToggleActiveTool::SetToggleActiveState(bool isActive) {
  isActiveGroup1 = isActive;
  SetGroup(group1, isActive);
  SetGroup(group2, !isActive);
}

void ToggleActiveTool::SetAllSameActiveState(bool isActive) {
  isActiveGroup1 = isActive;
  SetGroup(group1, isActive);
  SetGroup(group2, isActive);
}

void ToggleActiveTool::Awake() {
  if (!isNeedDoOnAwake) return;
  isActiveGroup1 = isStartActiveGroup1;
  SetToggleActiveState(isActiveGroup1);
}

void ToggleActiveTool::OnEnable() {
  if (!isNeedDoOnEnable) return;
  isActiveGroup1 = isStartActiveGroup1;
  SetToggleActiveState(isActiveGroup1);
}
