// ToggleActiveTool: two groups of objects, one shown while the other is
// hidden, toggled by controls; optionally set to the start state when it
// wakes or whenever it is enabled.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

class ToggleActiveTool : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ToggleActiveTool"; }
  void Transfer(engine::Serializer& s) override;

  // group1 active as the flag says, group2 the opposite.
  void SetToggleActiveState(bool isActiveGroup1);
  void ToggleActive() { SetToggleActiveState(!isActiveGroup1); }
  // Both groups to the same state.
  void SetAllSameActiveState(bool isActive);

  bool isStartActiveGroup1 = true;
  bool isNeedDoOnAwake = true;
  bool isNeedDoOnEnable = false;
  std::vector<engine::Ref<engine::GameObject>> group1;
  std::vector<engine::Ref<engine::GameObject>> group2;
  bool isActiveGroup1 = true;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  static void SetGroup(const std::vector<engine::Ref<engine::GameObject>>& group, bool active);
};
