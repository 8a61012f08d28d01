// LaunchTipPopupPanel: the launch pop-up of the template
// "ui/panel/launch/LaunchTipPopupPanel.prefab", through which the launch
// tasks report failures and ask questions: a title, a text, a red and a
// yellow button, a close button and a full-screen mask. Inactive except
// while a preset shows it. A retry handler may be pressed any number of
// times. Main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Text;
enum class TextAnchor;
}  // namespace engine

namespace Lumora::GameFramework {

class LaunchTipPopupPanel : public engine::Behaviour {
 public:
  static constexpr const char* kTemplateFormat = "{0}/panel/launch/LaunchTipPopupPanel.prefab";

  using Action = std::function<void()>;
  // The split-asset buttons hand on which button ended the pop-up.
  using ButtonAction = std::function<void(const std::string& btnName)>;

  std::string TypeName() const override { return "LaunchTipPopupPanel"; }
  void Transfer(engine::Serializer& s) override;

  void SetTitle(const std::string& title);
  void SetContent(const std::string& content);
  void SetContent(const std::string& content, engine::TextAnchor anchor, bool isRichText);
  // isClose: the red button hides the panel.
  void SetButtonRed(bool show, const std::string& text, Action onClick, bool isClose);
  // The yellow button always hides the panel.
  void SetButtonYellow(bool show, const std::string& text, Action onClick);
  // The close button's and the mask's handler; isClose: the close button hides the panel.
  void SetButtonClose(Action onClick, bool isClose);

  void Close();
  void ContactGM();
  void QuitGame();
  void GoToUpdate() {}

  // --- presets
  void ShowNetWorkError(Action onRetry);
  void ShowHotFixError(Action onRetry);
  void ShowObbError(Action onRetry);
  void ShowUnPackError(Action onSkip, Action onRetry);
  // size in MB, formatted with the invariant culture; the pop-up cannot be
  // dismissed without updating (its close button opens the help desk).
  void ShowHotFixTip(float size, Action onOk);
  void ShowDownloadSplitAsset(float size, ButtonAction onEnterGame, ButtonAction onDownload);
  void ShowDownloadSplitAssetError(const std::string& contentKey, ButtonAction onEnterGame, ButtonAction onDownload);

  bool IsShown() const;

  engine::Ref<engine::Text> TxtTitle;
  engine::Ref<engine::Text> TxtContent;
  engine::Ref<engine::Button> BtnClose;
  engine::Ref<engine::Button> BtnMask;
  engine::Ref<engine::Button> BtnRed;
  engine::Ref<engine::Button> BtnYellow;
  engine::Ref<engine::Text> TxtRed;
  engine::Ref<engine::Text> TxtYellow;
  bool BtnMaskEnable = false;
  bool BtnCloseEnable = true;
  bool BtnRedCloseEnable = true;

 protected:
  // Hides the panel and wires the four buttons.
  void Awake() override;
  // Drops the handlers and restores the switches.
  void OnDestroy() override;

 private:
  void Show();
  // The shared start of every preset: shown, the usual title, the text, no mask.
  void BeginPreset(const std::string& content);
  void OnBtnCloseClickInner();
  void OnBtnMaskClickInner();
  void OnBtnRedClickInner();
  void OnBtnYellowClickInner();

  Action OnBtnRedClick;
  Action OnBtnYellowClick;
  Action OnBtnCloseClick;
};

}  // namespace Lumora::GameFramework
