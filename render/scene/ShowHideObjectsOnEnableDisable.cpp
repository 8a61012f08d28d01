/*
 * Both enable and disable go through Apply, each with its own pair of lists and its own hide-first
 * flag. Apply works through the show list and then the hide list, so an object in both is hidden
 * last.
 */
#include "render/scene/ShowHideObjectsOnEnableDisable.h"

#include "engine/Serializer.h"

void ShowHideObjectsOnEnableDisable::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("hideOnceBeforeShowShow", hideOnceBeforeShowShow);
  s.Field("showObjectsOnEnable", showObjectsOnEnable);
  s.Field("hideObjectsOnEnable", hideObjectsOnEnable);
  s.Field("hideOnceBeforeShowHide", hideOnceBeforeShowHide);
  s.Field("showObjectsOnDisable", showObjectsOnDisable);
  s.Field("hideObjectsOnDisable", hideObjectsOnDisable);
}

void ShowHideObjectsOnEnableDisable::Apply(bool hideFirst, const std::vector<engine::Ref<engine::GameObject>>& show,
                                           const std::vector<engine::Ref<engine::GameObject>>& hide) {
  // Copies: showing an object runs its code, which may edit these lists.
  for (const auto& ref : std::vector<engine::Ref<engine::GameObject>>(show)) {
    engine::GameObject* go = ref.Get();
    if (!go) continue;
    // Activating an object that is already active changes nothing, so hiding it first is what
    // makes its enable steps run again.
    if (hideFirst) go->SetActive(false);
    go->SetActive(true);
  }
  // This copy is taken after the show loop, so edits that shown objects made to the hide list
  // still count.
  for (const auto& ref : std::vector<engine::Ref<engine::GameObject>>(hide)) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(false);
  }
}

void ShowHideObjectsOnEnableDisable::OnEnable() {
  Apply(hideOnceBeforeShowShow, showObjectsOnEnable, hideObjectsOnEnable);
}

void ShowHideObjectsOnEnableDisable::OnDisable() {
  Apply(hideOnceBeforeShowHide, showObjectsOnDisable, hideObjectsOnDisable);
}
