// UIModule: the views shown before the Lua UI exists, by view id. For now it
// takes part in the module life cycle and records the launch transition view.
#pragma once

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class UIModule : public ModuleBase<UIModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.UIModule")
 public:
  // Opens (bShow) or closes and destroys the launch transition view.
  void ShowLaunchTransitionView(bool bShow);
  bool IsLaunchTransitionViewShown() const { return m_transitionShown; }

 private:
  bool m_transitionShown = false;
};

}  // namespace Lumora::GameFramework
