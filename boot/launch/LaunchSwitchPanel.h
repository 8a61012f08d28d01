// LaunchSwitchPanel: the server-switch panel of the template
// "ui/panel/launch/LaunchSwitchPanel.prefab", opened from the launch panel's
// switch button. The launch queue treats it as open exactly while its scene
// object is active. The sign-in buttons stay hidden (no account SDK on this
// platform yet). Main thread.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace Lumora::GameFramework {

class LaunchSwitchPanel : public engine::Behaviour {
 public:
  static constexpr const char* kTemplateFormat = "{0}/panel/launch/LaunchSwitchPanel.prefab";

  std::string TypeName() const override { return "LaunchSwitchPanel"; }
  void Transfer(engine::Serializer& s) override;

  void Open();
  void Close();
  bool IsOpen() const;

  // The account SDK's answers.
  void OnLoginSuccess(const std::string& session);
  void OnLoginError(const std::string& error);
  void OnBindOrLoginSuccess(bool isBind, const std::string& session);
  void OnBindOrLoginError(const std::string& error);

  engine::Ref<engine::Text> TxtTitle;
  engine::Ref<engine::Text> TxtTip;
  engine::Ref<engine::Button> BtnGoogle;
  engine::Ref<engine::Button> BtnFB;
  engine::Ref<engine::Button> BtnApple;
  engine::Ref<engine::Button> BtnGameCenter;
  engine::Ref<engine::Button> BtnPGS;
  engine::Ref<engine::Button> BtnClose;
  engine::Ref<engine::Button> BtnEmptyClose;
  engine::Ref<engine::RectTransform> NetWaitPanel;

 protected:
  void Start() override;

 private:
  void HideNetWait();
};

}  // namespace Lumora::GameFramework
