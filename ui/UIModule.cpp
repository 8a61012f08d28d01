#include "ui/UIModule.h"

#include "engine/Log.h"

namespace Lumora::GameFramework {

void UIModule::ShowLaunchTransitionView(bool bShow) {
  m_transitionShown = bShow;
  engine::Debug::LogFormat("UIModule: launch transition view {}", bShow ? "shown" : "closed");
}

}  // namespace Lumora::GameFramework
