/*
 * Shows one reusable pop-up whose texts, button handlers and closing rules are swapped by presets.
 * Awake wires the buttons once to the inner click methods, and these look up the current handler
 * and switches at the moment of the press. A preset shows the panel, fills in the texts, turns the
 * mask off and then sets the red, yellow and close buttons, so nothing of an earlier preset's
 * handlers is left behind. A press first hides the panel, where its switch allows that, and then
 * runs the handler.
 */
#include "boot/launch/LaunchTipPopupPanel.h"

#include "assets/config/LaunchLanguage.h"
#include "core/LanguageDef.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/StringFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/sdk/SDKHelper.h"

namespace Lumora::GameFramework {

namespace {

// Returns what the table gives, without LaunchText's fallback to the key.
std::string L(const char* key) { return LaunchLanguage::GetLanguageStr(key); }

void SetActive(engine::Component* c, bool active) {
  if (c && c->gameObject()) c->gameObject()->SetActive(active);
}

// Handlers are copied before they run: a handler may replace them.
void Run(const LaunchTipPopupPanel::Action& action) {
  if (!action) return;
  auto copy = action;
  copy();
}

}  // namespace

void LaunchTipPopupPanel::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("TxtTitle", TxtTitle);
  s.Field("TxtContent", TxtContent);
  s.Field("BtnClose", BtnClose);
  s.Field("BtnMask", BtnMask);
  s.Field("BtnRed", BtnRed);
  s.Field("BtnYellow", BtnYellow);
  s.Field("TxtRed", TxtRed);
  s.Field("TxtYellow", TxtYellow);
  s.Field("BtnMaskEnable", BtnMaskEnable);
  s.Field("BtnCloseEnable", BtnCloseEnable);
  s.Field("BtnRedCloseEnable", BtnRedCloseEnable);
}

// The listeners capture the panel and not a handler, so a preset can replace the handlers without
// adding a second listener to a button. A button missing from the template is skipped. Close comes
// last and keeps the panel hidden until a preset shows it.
void LaunchTipPopupPanel::Awake() {
  if (auto* b = BtnClose.Get()) b->onClick().AddListener([this] { OnBtnCloseClickInner(); });
  if (auto* b = BtnMask.Get()) b->onClick().AddListener([this] { OnBtnMaskClickInner(); });
  if (auto* b = BtnRed.Get()) b->onClick().AddListener([this] { OnBtnRedClickInner(); });
  if (auto* b = BtnYellow.Get()) b->onClick().AddListener([this] { OnBtnYellowClickInner(); });
  Close();
}

void LaunchTipPopupPanel::OnDestroy() {
  OnBtnRedClick = nullptr;
  OnBtnYellowClick = nullptr;
  BtnMaskEnable = false;
  BtnCloseEnable = true;
  BtnRedCloseEnable = true;
}

bool LaunchTipPopupPanel::IsShown() const { return gameObject() && gameObject()->activeSelf(); }

void LaunchTipPopupPanel::Show() { gameObject()->SetActive(true); }

void LaunchTipPopupPanel::Close() { gameObject()->SetActive(false); }

void LaunchTipPopupPanel::ContactGM() { SDKHelper::ShowConversation(); }

void LaunchTipPopupPanel::QuitGame() { engine::Application::Quit(); }

void LaunchTipPopupPanel::SetTitle(const std::string& title) {
  if (auto* t = TxtTitle.Get()) t->SetText(title);
}

void LaunchTipPopupPanel::SetContent(const std::string& content) {
  if (auto* t = TxtContent.Get()) t->SetText(content);
}

// Alignment and rich text stay as set here until this overload is called again, since the shorter
// one replaces only the string.
void LaunchTipPopupPanel::SetContent(const std::string& content, engine::TextAnchor anchor, bool isRichText) {
  if (auto* t = TxtContent.Get()) {
    t->SetSupportRichText(isRichText);
    t->SetAlignment(anchor);
    t->SetText(content);
  }
}

void LaunchTipPopupPanel::SetButtonRed(bool show, const std::string& text, Action onClick, bool isClose) {
  SetActive(BtnRed.Get(), show);
  if (auto* t = TxtRed.Get()) t->SetText(text);
  OnBtnRedClick = std::move(onClick);
  BtnRedCloseEnable = isClose;
}

void LaunchTipPopupPanel::SetButtonYellow(bool show, const std::string& text, Action onClick) {
  SetActive(BtnYellow.Get(), show);
  if (auto* t = TxtYellow.Get()) t->SetText(text);
  OnBtnYellowClick = std::move(onClick);
}

void LaunchTipPopupPanel::SetButtonClose(Action onClick, bool isClose) {
  OnBtnCloseClick = std::move(onClick);
  BtnCloseEnable = isClose;
}

// Closing comes before the handler in all the click methods, because a handler such as a retry may
// show this same panel again at once. Closing afterwards would hide that new pop-up.
void LaunchTipPopupPanel::OnBtnCloseClickInner() {
  if (BtnCloseEnable) Close();
  Run(OnBtnCloseClick);
}

// A press on the mask counts as the close button, with the same handler, but it has its own switch
// and hides the panel whatever BtnCloseEnable says.
void LaunchTipPopupPanel::OnBtnMaskClickInner() {
  if (!BtnMaskEnable) return;
  Close();
  Run(OnBtnCloseClick);
}

void LaunchTipPopupPanel::OnBtnRedClickInner() {
  if (BtnRedCloseEnable) Close();
  Run(OnBtnRedClick);
}

void LaunchTipPopupPanel::OnBtnYellowClickInner() {
  Close();
  Run(OnBtnYellowClick);
}

void LaunchTipPopupPanel::BeginPreset(const std::string& content) {
  Show();
  SetTitle(L("lang_tip"));
  SetContent(content);
  BtnMaskEnable = false;
}

void LaunchTipPopupPanel::ShowNetWorkError(Action onRetry) {
  BeginPreset(L("lang_nonetwork"));
  // Passing false keeps the pop-up open after the help desk was called, so the player can still
  // come back and retry.
  SetButtonRed(true, L("lang_contactGM"), [this] { ContactGM(); }, false);
  SetButtonYellow(true, L("lang_retry"), onRetry);
  // Closing the pop-up also retries, so the launch is not left waiting without a pop-up to press.
  // The handler is copied for the yellow button and again here.
  SetButtonClose(onRetry, true);
}

void LaunchTipPopupPanel::ShowHotFixError(Action onRetry) {
  BeginPreset(L("lang_getmd5fail"));
  SetButtonRed(true, L("lang_contactGM"), [this] { ContactGM(); }, false);
  SetButtonYellow(true, L("lang_retry"), onRetry);
  SetButtonClose(onRetry, true);
}

void LaunchTipPopupPanel::ShowObbError(Action onRetry) {
  BeginPreset(L("lang_expandfail"));
  SetButtonRed(true, L("lang_contactGM"), [this] { ContactGM(); }, false);
  SetButtonYellow(true, L("lang_retry"), onRetry);
  SetButtonClose(onRetry, true);
}

void LaunchTipPopupPanel::ShowUnPackError(Action onSkip, Action onRetry) {
  BeginPreset(L("lang_unpackfail"));
  SetButtonRed(true, L("lang_skip"), onSkip, true);
  SetButtonYellow(true, L("lang_retry"), onRetry);
  // The close button stands for skipping here, not for retrying as in the presets above.
  SetButtonClose(onSkip, true);
}

// Red and close both pass false, so yellow is the one button that hides the panel. The shared
// start is not used because the text needs its own alignment and rich text.
void LaunchTipPopupPanel::ShowHotFixTip(float size, Action onOk) {
  Show();
  SetTitle(L("lang_tip"));
  SetContent(engine::StringFormat(L("download_des_02"), size), engine::TextAnchor::MiddleCenter, true);
  BtnMaskEnable = false;
  SetButtonRed(true, L("lang_contactGM"), [this] { ContactGM(); }, false);
  SetButtonYellow(true, L("lang_update"), std::move(onOk));
  SetButtonClose([this] { ContactGM(); }, false);
}

void LaunchTipPopupPanel::ShowDownloadSplitAsset(float size, ButtonAction onEnterGame, ButtonAction onDownload) {
  Show();
  SetTitle(engine::StringFormat(L("download_title_04"), LanguageDef::GetCurLanguageCulture().FormatNumber(size)));
  SetContent(L("download_tips_03"));
  BtnMaskEnable = false;
  // The name passed on lets one handler tell the red button from the close button, which both
  // enter the game. An empty handler is tolerated: the press then just hides the panel.
  SetButtonRed(true, L("download_btn_01"), [onEnterGame] { if (onEnterGame) onEnterGame("EnterGame_PopupView"); },
               true);
  SetButtonYellow(true, L("download_btn_02"), [onDownload] { if (onDownload) onDownload("Download_PopupView"); });
  SetButtonClose([onEnterGame] { if (onEnterGame) onEnterGame("EnterGame_ClosePopupView"); }, true);
}

void LaunchTipPopupPanel::ShowDownloadSplitAssetError(const std::string& contentKey, ButtonAction onEnterGame,
                                                      ButtonAction onDownload) {
  // L takes a C string, so a key held in a std::string goes to the table directly.
  BeginPreset(LaunchLanguage::GetLanguageStr(contentKey));
  SetButtonRed(true, L("download_btn_01"), [onEnterGame] { if (onEnterGame) onEnterGame("EnterGame_Error"); }, true);
  SetButtonYellow(true, L("lang_retry"), [onDownload] { if (onDownload) onDownload("Download_Error"); });
  SetButtonClose([onEnterGame] { if (onEnterGame) onEnterGame("EnterGame_CloseError"); }, true);
}

}  // namespace Lumora::GameFramework
