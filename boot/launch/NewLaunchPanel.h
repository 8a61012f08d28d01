// NewLaunchPanel: the launch panel of the template
// "ui/panel/launch/NewLaunchPanel.prefab": the background picture, the
// running task's title, the progress bar with its waiting indicator, the
// version text, and the help, server-switch, enter-game and store buttons.
// At creation it fits the main UI to the screen's aspect. The launch queue
// creates it, drives it and destroys it. Main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {
class Button;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace Lumora::GameFramework {

class NewLaunchPanel : public engine::Behaviour {
 public:
  static constexpr const char* kTemplateFormat = "{0}/panel/launch/NewLaunchPanel.prefab";
  // The indicator shows after the progress stood still this long (game time).
  static constexpr float kNetWaitSeconds = 2.0f;

  using EnterGameAction = std::function<void(const std::string& btnName)>;
  using Action = std::function<void()>;

  // What the screen fitting changes. Aspect is width / height.
  struct ScreenFit {
    bool matchHeight = false;  // the main scaler matches height with referenceResolution
    engine::Vector2 referenceResolution;
    bool offsetRoot = false;   // the main UI root's height offset becomes rootHeightOffset
    float rootHeightOffset = 0.0f;
  };
  static ScreenFit ComputeScreenFit(float aspect, const engine::Vector2& referenceResolution, float notch,
                                    bool isIOS);

  std::string TypeName() const override { return "NewLaunchPanel"; }
  void Transfer(engine::Serializer& s) override;

  // The title is the launch string of the key; the progress starts again.
  void OnChangeTaskName(const std::string& name);
  // Moves the bar; shows the indicator while the same progress stays more
  // than 2 s, hides it on the next change.
  void OnProgress(float progress);
  // Replaces the title text (download progress texts).
  void SetTaskTitleText(const std::string& text);
  void ShowEnterGame(EnterGameAction onClick);
  void CheckShowStore();
  void ShowSwitchClickAction(Action onClick);

  bool IsNetWaitShown() const { return _isShowNetWaitPanel; }

  engine::Vector2 referenceResolution{640.0f, 1136.0f};
  float maxNotchHeight = 150.0f;
  engine::Ref<engine::Transform> ObjLaunchBgParent;
  engine::Ref<engine::RectTransform> ImgSlider;
  engine::Ref<engine::Text> TxtTaskTitle;
  engine::Ref<engine::Text> TxtVersion;
  engine::Ref<engine::Button> BtnHelp;
  engine::Ref<engine::Button> BtnSwitch;
  engine::Ref<engine::Button> BtnEnterGame;
  engine::Ref<engine::Button> BtnStore;
  engine::Ref<engine::Text> TxtBtnEnter;
  engine::Ref<engine::Text> TxtBtnHelp;
  engine::Ref<engine::Text> TxtBtnSwitch;
  engine::Ref<engine::Text> TxtBtnStore;
  engine::Ref<engine::Text> TxtTipStore;
  engine::Ref<engine::RectTransform> NetWaitPanel;
  engine::Ref<engine::RectTransform> ObjBtnEnterGame;
  engine::Ref<engine::RectTransform> ObjBtnStore;
  engine::Ref<engine::RectTransform> ObjTWLimit;

 protected:
  // Screen fitting.
  void Awake() override;
  // Buttons, texts, background, regional notice, bar length.
  void Start() override;

 private:
  void SetNetWait(bool show);
  void OnBtnEnterGameClick();
  void OnBtnStoreClick();
  void OnBtnHelpClick();
  void OnBtnSwitchClick();

  float _SliderWidth = 0.0f;
  float _LastProgress = 0.0f;
  float _LastTime = 0.0f;
  bool _isShowNetWaitPanel = false;
  bool _isShowSwitchBtn = false;
  EnterGameAction OnBtnEnterGameClickAction;
  Action OnBtnSwitchClickAction;
};

// Shown exactly in Taiwan's language or country.
bool IsTWRegion(const std::string& language, const std::string& country);

}  // namespace Lumora::GameFramework
