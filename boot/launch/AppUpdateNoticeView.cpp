/*
 * Shows the notice that the app must be updated, with one button that quits and one that opens the
 * store. DoLoaded finds the widgets and binds the clicks, DoOpen fills in the texts from the
 * hot-fix state, and AddViewInner places the view under the main UI canvas. Each widget is tested
 * before use, so one that is not found is passed over.
 */
#include "boot/launch/AppUpdateNoticeView.h"

#include "assets/config/HotFixConfig.h"
#include "assets/config/LaunchLanguage.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/UIModule.h"

namespace Lumora::GameFramework {

engine::GameObject* MainUIObject() {
  GameData* data = GameConfig::gameData.Get();
  engine::Canvas* canvas = data ? data->MainUI.Get() : nullptr;
  return canvas ? canvas->gameObject() : nullptr;
}

void AppUpdateNoticeView::DoLoaded() {
  ViewBase::DoLoaded();
  BtnClose = GetWidget<engine::Button>("BtnClose");
  BtnGoto = GetWidget<engine::Button>("BtnGoto");
  TxtGoto = GetWidget<engine::Text>("TxtGoto");
  TxtContent = GetWidget<engine::Text>("TxtContent");
  TxtTitle = GetWidget<engine::Text>("TxtTitle");
  if (auto* b = BtnClose.Get()) b->onClick().AddListener([] { engine::Application::Quit(); });
  if (auto* b = BtnGoto.Get()) {
    // The address is read at the click, not when the button is bound, so a later change to the
    // configuration takes effect.
    b->onClick().AddListener([] { engine::Application::OpenURL(HotFixConfig::GetAppStoreUrl()); });
  }
}

void AppUpdateNoticeView::DoOpen() {
  ViewBase::DoOpen();
  const HotFixState& state = HotFixConfig::State();
  if (!state.isForceUpdateApp) return;
  if (auto* t = TxtTitle.Get()) t->SetText(LaunchLanguage::GetLanguageStr("lang_update_title"));
  if (auto* t = TxtGoto.Get()) t->SetText(LaunchLanguage::GetLanguageStr("lang_update"));
  if (auto* t = TxtContent.Get()) {
    // A notice text in the state wins; an empty one falls back to the localised default.
    t->SetText(state.updateNoticeContent.empty() ? LaunchLanguage::GetLanguageStr("lang_updatenotice")
                                                 : state.updateNoticeContent);
  }
}

void AppUpdateNoticeView::AddViewInner() {
  if (UIModule* ui = UIModule::Instance()) ui->AddViewInner(this, MainUIObject());
}

}  // namespace Lumora::GameFramework
