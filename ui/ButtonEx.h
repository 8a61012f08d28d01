// ButtonEx: the extended button of every screen. For now the engine button's
// click (listeners called on a left click while active and interactable);
// the rest of the control comes with the UI work.
#pragma once

#include "engine/ui/Button.h"

namespace Lumora::GameFramework {

class ButtonEx : public engine::Button {
 public:
  ButtonEx() = default;
  std::string TypeName() const override { return "ButtonEx"; }
};

}  // namespace Lumora::GameFramework
