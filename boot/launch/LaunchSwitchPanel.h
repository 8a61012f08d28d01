// LaunchSwitchPanel: the server-switch panel of the template
// "ui/panel/launch/LaunchSwitchPanel.prefab", opened from the launch panel's
// switch button. The launch queue treats it as open exactly while its scene
// object is active. The sign-in buttons stay hidden; while open it listens
// to the account SDK's login results. Main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace qbgame {
class QbError;
class QbSession;
}  // namespace qbgame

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
  void OnLoginSuccess(std::shared_ptr<qbgame::QbSession> session);
  void OnLoginError(std::shared_ptr<qbgame::QbError> error);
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
  void OnDestroy() override;

 private:
  void HideNetWait();
  void RemoveLoginListeners();
  int m_loginSuccessId = 0;
  int m_loginErrorId = 0;
};

}  // namespace Lumora::GameFramework
