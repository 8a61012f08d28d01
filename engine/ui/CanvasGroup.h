// CanvasGroup: settings for every control at or below its object: an alpha,
// whether the controls take input (interactable) and whether they are hit by
// raycasts. Groups combine up the hierarchy until one that ignores its
// parent groups.
#pragma once

#include "engine/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
 public:
  std::string TypeName() const override { return "CanvasGroup"; }
  void Transfer(Serializer& s) override;

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Whether the enabled groups at and above the object let its controls take input.
  static bool AllowsInteraction(const GameObject* object);
};

}  // namespace engine
