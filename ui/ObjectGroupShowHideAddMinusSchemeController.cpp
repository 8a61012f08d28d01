/*
 * Turns a scheme index into one step on the groups: ApplyScheme reads the operation stored for
 * that index and passes the groups it picks to SetState. The choice rests on each group's
 * ShowState, not on whether its objects are active, and Transfer leaves ShowState out. A group
 * still at None therefore counts both as not shown and as not hidden.
 */
#include "ui/ObjectGroupShowHideAddMinusSchemeController.h"

namespace Lumora::GameFramework {

void ObjectGroupShowHideAddMinusSchemeData::Transfer(engine::Serializer& s) {
  SchemeControllerDataBase::Transfer(s);
  s.Field("operation", operation);
}

void ObjectGroupShowHideAddMinusSchemeController::ObjectGroup::Transfer(engine::Serializer& s) {
  s.Field("name", name);
  s.Field("objects", objects);
  s.Field("showState", showState);
}

void ObjectGroupShowHideAddMinusSchemeController::Transfer(engine::Serializer& s) {
  SchemeController::Transfer(s);
  TransferRecords(s, "objectGroups", objectGroups);
}

// The state is recorded even when the group has no objects or its references are empty, so such a
// group still uses up one step.
void ObjectGroupShowHideAddMinusSchemeController::SetState(ObjectGroup& group, ShowStateEnum state) {
  group.ShowState = state;
  for (const auto& ref : group.objects) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(state == ShowStateEnum::Show);
  }
}

void ObjectGroupShowHideAddMinusSchemeController::ApplyScheme(int index) {
  if (!IsValidIndex(index)) return;
  switch (datas[static_cast<size_t>(index)].operation) {
    case ObjectGroupOperation::AddOne:
      for (ObjectGroup& g : objectGroups) {
        if (g.ShowState != ShowStateEnum::Show) {
          SetState(g, ShowStateEnum::Show);
          break;
        }
      }
      break;
    case ObjectGroupOperation::MinusOne:
      // Searches from the front, as AddOne does: with groups Hide, Show, Show the second one is
      // hidden.
      for (ObjectGroup& g : objectGroups) {
        if (g.ShowState != ShowStateEnum::Hide) {
          SetState(g, ShowStateEnum::Hide);
          break;
        }
      }
      break;
    case ObjectGroupOperation::ShowAll:
      for (ObjectGroup& g : objectGroups) {
        if (g.ShowState != ShowStateEnum::Show) SetState(g, ShowStateEnum::Show);
      }
      break;
    case ObjectGroupOperation::HideAll:
      for (ObjectGroup& g : objectGroups) {
        if (g.ShowState != ShowStateEnum::Hide) SetState(g, ShowStateEnum::Hide);
      }
      break;
  }
}

}  // namespace Lumora::GameFramework
