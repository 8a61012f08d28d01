// AppUpdateNoticeView: the forced-update notice (view UPDATENOTICE), which
// stops the launch until the player leaves for the store or quits. Loaded
// synchronously and placed under the main UI canvas. Main thread.
#pragma once

#include "engine/Object.h"
#include "ui/ViewBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Lumora::GameFramework {

class AppUpdateNoticeView : public ViewBase {
 public:
  std::string TypeName() const override { return "AppUpdateNoticeView"; }

  bool UseAysncLoad() const override { return false; }
  // Widgets; the close button quits, the go button opens the store.
  void DoLoaded() override;
  // With a forced update: the update texts (the template's otherwise).
  void DoOpen() override;
  void AddViewInner() override;

  engine::Ref<engine::Button> BtnClose;
  engine::Ref<engine::Button> BtnGoto;
  engine::Ref<engine::Text> TxtGoto;
  engine::Ref<engine::Text> TxtContent;
  engine::Ref<engine::Text> TxtTitle;
};

// The main UI canvas's object; null before the configuration is set.
engine::GameObject* MainUIObject();

}  // namespace Lumora::GameFramework
