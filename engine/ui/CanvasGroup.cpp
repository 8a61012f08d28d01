#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace engine {

void CanvasGroup::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("alpha", alpha);
  s.Field("interactable", interactable);
  s.Field("blocksRaycasts", blocksRaycasts);
  s.Field("ignoreParentGroups", ignoreParentGroups);
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  std::vector<CanvasGroup*> groups;
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->Parent()) {
    bool stop = false;
    groups.clear();
    t->gameObject()->GetComponents<CanvasGroup>(groups);
    for (CanvasGroup* group : groups) {
      if (!group->isActiveAndEnabled()) continue;
      if (!group->interactable) return false;
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

float CanvasGroup::InheritedAlpha(const GameObject* object) {
  float alpha = 1.0f;
  std::vector<CanvasGroup*> groups;
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->Parent()) {
    bool stop = false;
    groups.clear();
    t->gameObject()->GetComponents<CanvasGroup>(groups);
    for (CanvasGroup* group : groups) {
      if (!group->isActiveAndEnabled()) continue;
      alpha *= group->alpha;
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return alpha;
}

}  // namespace engine
