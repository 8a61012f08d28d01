/*
 * Shows and hides the panel through its scene object's active flag and ties the account listeners
 * to that state. Open subscribes to the two login events, Close and OnDestroy unsubscribe, and the
 * stored ids say what to remove. Start wires both close buttons to Close, hides the sign-in
 * buttons and sets the title. A login error hides only NetWaitPanel, while OnBindOrLoginSuccess
 * closes the whole panel.
 */
#include "boot/launch/LaunchSwitchPanel.h"

#include "assets/config/LaunchLanguage.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdk/TandrelAccountDelegate.h"

namespace Lumora::GameFramework {

void LaunchSwitchPanel::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("TxtTitle", TxtTitle);
  s.Field("TxtTip", TxtTip);
  s.Field("BtnGoogle", BtnGoogle);
  s.Field("BtnFB", BtnFB);
  s.Field("BtnApple", BtnApple);
  s.Field("BtnGameCenter", BtnGameCenter);
  s.Field("BtnPGS", BtnPGS);
  s.Field("BtnClose", BtnClose);
  s.Field("BtnEmptyClose", BtnEmptyClose);
  s.Field("NetWaitPanel", NetWaitPanel);
}

void LaunchSwitchPanel::Start() {
  HideNetWait();
  if (auto* t = TxtTitle.Get()) t->SetText(LaunchLanguage::GetLanguageStr("game_setting_btn_11"));
  for (engine::Button* b : {BtnGoogle.Get(), BtnFB.Get(), BtnApple.Get(), BtnGameCenter.Get(), BtnPGS.Get()}) {
    if (!b) continue;
    b->onClick().AddListener([] {});
    // The parent object is switched off, so whatever else sits under it disappears with the
    // button.
    if (engine::Transform* parent = b->transform()->Parent()) parent->gameObject()->SetActive(false);
  }
  for (engine::Button* b : {BtnClose.Get(), BtnEmptyClose.Get()}) {
    if (b) b->onClick().AddListener([this] { Close(); });
  }
  if (auto* t = TxtTip.Get()) t->SetText("");
}

void LaunchSwitchPanel::HideNetWait() {
  if (auto* rect = NetWaitPanel.Get()) rect->gameObject()->SetActive(false);
}

void LaunchSwitchPanel::Open() {
  HideNetWait();
  // Opened again while open: still one listener each.
  RemoveLoginListeners();
  m_loginSuccessId = TandrelAccountDelegate::OnLoginSuccessEvent.AddListener(
      [this](std::shared_ptr<qbgame::QbSession> session) { OnLoginSuccess(std::move(session)); });
  m_loginErrorId = TandrelAccountDelegate::OnLoginErrorEvent.AddListener(
      [this](std::shared_ptr<qbgame::QbError> error) { OnLoginError(std::move(error)); });
  gameObject()->SetActive(true);
}

void LaunchSwitchPanel::Close() {
  HideNetWait();
  RemoveLoginListeners();
  gameObject()->SetActive(false);
}

// Needed when an open panel is destroyed without Close, as LaunchPanelsUI does. The listeners
// capture this, and one left in the static event would call into a destroyed panel at the next
// login result.
void LaunchSwitchPanel::OnDestroy() { RemoveLoginListeners(); }

void LaunchSwitchPanel::RemoveLoginListeners() {
  // An id of 0 stands for no listener, which lets this run before the first Open and twice in a
  // row.
  if (m_loginSuccessId) TandrelAccountDelegate::OnLoginSuccessEvent.RemoveListener(m_loginSuccessId);
  if (m_loginErrorId) TandrelAccountDelegate::OnLoginErrorEvent.RemoveListener(m_loginErrorId);
  m_loginSuccessId = 0;
  m_loginErrorId = 0;
}

// A panel without a scene object counts as closed.
bool LaunchSwitchPanel::IsOpen() const { return gameObject() && gameObject()->activeSelf(); }

void LaunchSwitchPanel::OnLoginSuccess(std::shared_ptr<qbgame::QbSession>) {}

void LaunchSwitchPanel::OnLoginError(std::shared_ptr<qbgame::QbError>) { HideNetWait(); }

void LaunchSwitchPanel::OnBindOrLoginSuccess(bool, const std::string&) {
  HideNetWait();
  Close();
}

void LaunchSwitchPanel::OnBindOrLoginError(const std::string&) { HideNetWait(); }

}  // namespace Lumora::GameFramework
