/*
 * Looks up named widget entries once at start, then switches the matching objects on and to the
 * hot-map layer.
 */
#include "render/scene/GardenMarker.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "ui/UIHierarchy.h"

void GardenMarker::Start() {
  std::vector<Lumora::GameFramework::UIHierarchy*> lists;
  gameObject()->GetComponentsInChildren<Lumora::GameFramework::UIHierarchy>(lists, false);
  const int layer = engine::LayerMask::NameToLayer(kHotmapLayer);
  for (Lumora::GameFramework::UIHierarchy* list : lists) {
    for (const auto& widget : list->widgets) {
      if (widget.name != kGroundWidget) continue;
      auto* ground = dynamic_cast<engine::GameObject*>(widget.item.Get());
      // An entry may hold another kind of object or nothing; the cast gives null for both.
      if (!ground) continue;
      ground->SetActive(true);
      // The object's own layer only; its children keep theirs.
      ground->SetLayer(layer);
    }
  }
}
