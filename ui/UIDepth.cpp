#include "ui/UIDepth.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

void UIDepth::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("order", order);
  s.Field("layerName", layerName);
  s.Field("isUI", isUI);
}

void UIDepth::Awake() {
  engine::Behaviour::Awake();
  if (isUI) {
    canvas = gameObject()->GetOrAddComponent<engine::Canvas>();
    return;
  }
  std::vector<engine::Renderer*> found;
  gameObject()->GetComponentsInChildren(found, true);
  renders.clear();
  for (engine::Renderer* r : found) renders.emplace_back(r);
}

void UIDepth::Start() {
  if (isUI) {
    if (engine::Canvas* c = canvas.Get()) {
      c->SetOverrideSorting(true);
      c->SetSortingOrder(order);
    }
    return;
  }
  for (const auto& ref : renders) {
    if (engine::Renderer* r = ref.Get()) {
      r->SetSortingLayerName(layerName);
      r->SetSortingOrder(order);
    }
  }
}

}  // namespace Lumora::GameFramework
