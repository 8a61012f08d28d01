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
  // The alpha its graphics are drawn with: the product of the enabled groups'
  // alphas at and above it, up to one that ignores its parents. Raycasts do
  // not look at it: a group at alpha 0 still takes hits unless it stops
  // blocking them.
  static float InheritedAlpha(const GameObject* object);
};

}  // namespace engine
