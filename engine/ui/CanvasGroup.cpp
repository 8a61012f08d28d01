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

namespace {

// The enabled groups on the object and up its parents, nearest first, until a
// group that ignores its parents ends the walk (after the rest of its own
// object's groups); `visit` returns false to stop at once.
template <typename Visit>
void ForEachGroup(const GameObject* object, Visit visit) {
  std::vector<CanvasGroup*> groups;
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->Parent()) {
    bool stop = false;
    groups.clear();
    t->gameObject()->GetComponents<CanvasGroup>(groups);
    for (CanvasGroup* group : groups) {
      if (!group->isActiveAndEnabled()) continue;
      if (!visit(*group)) return;
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& group) { return allowed = group.interactable; });
  return allowed;
}

float CanvasGroup::InheritedAlpha(const GameObject* object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& group) {
    alpha *= group.alpha;
    return true;
  });
  return alpha;
}

}  // namespace engine
