// NewLaunchTransitionPanel: the launch transition view (view
// NEW_TRANSITION), which covers the screen while a restart reloads the scene
// and while the scripts build their first screen: the launch background and,
// after one second, the waiting indicator. Loaded synchronously and placed
// under the main UI root. Main thread.
#pragma once

#include "engine/Object.h"
#include "ui/ViewBase.h"

namespace engine {
class RectTransform;
}

namespace Lumora::GameFramework {

class NewLaunchTransitionPanel : public ViewBase {
 public:
  static constexpr float kNetWaitDelay = 1.0f;

  std::string TypeName() const override { return "NewLaunchTransitionPanel"; }

  bool UseAysncLoad() const override { return false; }
  void DoLoaded() override;
  void DoOpen() override;
  void DoClose() override;
  void AddViewInner() override;

  engine::RectTransform* NetWaitPanel() const { return m_NetWaitPanel.Get(); }

 private:
  engine::Ref<engine::RectTransform> m_NetWaitPanel;
  engine::Ref<engine::RectTransform> m_LoginLogoParent;
  engine::Ref<engine::RectTransform> m_ObjTWLimit;
};

}  // namespace Lumora::GameFramework
