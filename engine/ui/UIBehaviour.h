// UIBehaviour: the base of the UI components (graphics, selectables, layout,
// scroll views, the event system and its raycasters). Active means enabled
// with its object active in the hierarchy.
#pragma once

#include "engine/Component.h"

namespace engine {

class UIBehaviour : public Behaviour {
 public:
  bool IsActive() const { return isActiveAndEnabled(); }

 protected:
  UIBehaviour() = default;
};

}  // namespace engine
