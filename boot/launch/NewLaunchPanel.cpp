#include "boot/launch/NewLaunchPanel.h"

#include "assets/config/HotFixConfig.h"
#include "assets/config/LaunchLanguage.h"
#include "boot/launch/NewLaunchBg.h"
#include "core/ConfigData.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/StringFormat.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdk/SDKHelper.h"
#include "ui/UITopNotch.h"

namespace Lumora::GameFramework {

namespace {

constexpr float kWideAspect = 0.57f;
constexpr float kNarrowAspect = 0.42666668f;  // 640 / 1500

void SetActive(engine::Component* c, bool active) {
  if (c && c->gameObject()) c->gameObject()->SetActive(active);
}

void SetText(engine::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

}  // namespace

bool IsTWRegion(const std::string& language, const std::string& country) {
  return language == "zh_tw" || country == "TW";
}

NewLaunchPanel::ScreenFit NewLaunchPanel::ComputeScreenFit(float aspect, const engine::Vector2& reference, float notch,
                                                           bool isIOS) {
  ScreenFit fit;
  if (aspect > kWideAspect) {
    fit.matchHeight = true;
    fit.referenceResolution = {reference.x, reference.y + notch};
  } else if (aspect < kNarrowAspect && !isIOS) {
    fit.offsetRoot = true;
    fit.rootHeightOffset = 1500.0f - 640.0f / aspect;
  }
  return fit;
}

void NewLaunchPanel::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("referenceResolution", referenceResolution);
  s.Field("maxNotchHeight", maxNotchHeight);
  s.Field("ObjLaunchBgParent", ObjLaunchBgParent);
  s.Field("ImgSlider", ImgSlider);
  s.Field("TxtTaskTitle", TxtTaskTitle);
  s.Field("TxtVersion", TxtVersion);
  s.Field("BtnHelp", BtnHelp);
  s.Field("BtnSwitch", BtnSwitch);
  s.Field("BtnEnterGame", BtnEnterGame);
  s.Field("BtnStore", BtnStore);
  s.Field("TxtBtnEnter", TxtBtnEnter);
  s.Field("TxtBtnHelp", TxtBtnHelp);
  s.Field("TxtBtnSwitch", TxtBtnSwitch);
  s.Field("TxtBtnStore", TxtBtnStore);
  s.Field("TxtTipStore", TxtTipStore);
  s.Field("NetWaitPanel", NetWaitPanel);
  s.Field("ObjBtnEnterGame", ObjBtnEnterGame);
  s.Field("ObjBtnStore", ObjBtnStore);
  s.Field("ObjTWLimit", ObjTWLimit);
}

void NewLaunchPanel::Awake() {
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  if (width <= 0 || height <= 0) return;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  GameData* data = GameConfig::gameData.Get();
  const float notch = aspect > kWideAspect ? GetUITopNotchEx(nullptr, maxNotchHeight) : 0.0f;
  const bool isIOS = engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer;
  const ScreenFit fit = ComputeScreenFit(aspect, referenceResolution, notch, isIOS);
  if (!data) return;
  if (fit.matchHeight) {
    if (engine::CanvasScaler* scaler = data->MainUIScaler.Get()) {
      scaler->SetMatchWidthOrHeight(1.0f);
      scaler->SetReferenceResolution(fit.referenceResolution);
    }
  } else if (fit.offsetRoot) {
    if (engine::RectTransform* root = data->MainUIRoot.Get()) {
      engine::Vector2 size = root->sizeDelta();
      size.y = fit.rootHeightOffset;
      root->SetSizeDelta(size);
    }
  }
}

void NewLaunchPanel::Start() {
  if (auto* b = BtnEnterGame.Get()) b->onClick().AddListener([this] { OnBtnEnterGameClick(); });
  if (auto* b = BtnStore.Get()) b->onClick().AddListener([this] { OnBtnStoreClick(); });
  if (auto* b = BtnHelp.Get()) b->onClick().AddListener([this] { OnBtnHelpClick(); });
  if (auto* b = BtnSwitch.Get()) b->onClick().AddListener([this] { OnBtnSwitchClick(); });
  SetActive(ObjBtnEnterGame.Get(), false);
  SetActive(ObjBtnStore.Get(), false);
  SetActive(BtnSwitch.Get(), _isShowSwitchBtn);

  SetText(TxtVersion.Get(), engine::StringFormat("{0}.{1}", ConfigData::Instance().Version, HotFixConfig::resVersion()));
  SetText(TxtBtnEnter.Get(), LaunchLanguage::GetLanguageStr("download_btn_03"));
  SetText(TxtBtnHelp.Get(), LaunchLanguage::GetLanguageStr("lang_help"));
  SetText(TxtBtnSwitch.Get(), LaunchLanguage::GetLanguageStr("game_setting_btn_11"));
  SetText(TxtBtnStore.Get(), LaunchLanguage::GetLanguageStr("lang_go_to_update"));
  SetText(TxtTipStore.Get(), LaunchLanguage::GetLanguageStr("lang_update_notify"));

  LaunchBackground::Instantiate(ObjLaunchBgParent.Get(), GameConfig::CountryCode);

  if (engine::RectTransform* limit = ObjTWLimit.Get()) {
    const std::string country = GameConfig::CountryCode.empty() ? SDKHelper::GetCountry() : GameConfig::CountryCode;
    SetActive(limit, IsTWRegion(GameConfig::Language, country));
  }

  if (engine::RectTransform* slider = ImgSlider.Get()) _SliderWidth = slider->sizeDelta().x;
  SetNetWait(false);
}

void NewLaunchPanel::SetNetWait(bool show) {
  _isShowNetWaitPanel = show;
  SetActive(NetWaitPanel.Get(), show);
}

void NewLaunchPanel::OnChangeTaskName(const std::string& name) {
  SetText(TxtTaskTitle.Get(), LaunchLanguage::GetLanguageStr(name));
  _LastTime = engine::Time::GameTime();
  _LastProgress = 0.0f;
  SetNetWait(false);
  OnProgress(0.0f);
}

void NewLaunchPanel::SetTaskTitleText(const std::string& text) { SetText(TxtTaskTitle.Get(), text); }

void NewLaunchPanel::OnProgress(float progress) {
  if (engine::RectTransform* slider = ImgSlider.Get()) {
    engine::Vector2 position = slider->anchoredPosition();
    position.x = _SliderWidth * progress * (GameConfig::IsRTL() ? -1.0f : 1.0f);
    slider->SetAnchoredPosition(position);
  }
  const float now = engine::Time::GameTime();
  if (progress != _LastProgress) {
    _LastProgress = progress;
    _LastTime = now;
    if (_isShowNetWaitPanel) SetNetWait(false);
  } else if (now - _LastTime > kNetWaitSeconds && !_isShowNetWaitPanel) {
    SetNetWait(true);
  }
}

void NewLaunchPanel::ShowEnterGame(EnterGameAction onClick) {
  SetActive(ObjBtnEnterGame.Get(), true);
  OnBtnEnterGameClickAction = std::move(onClick);
}

void NewLaunchPanel::CheckShowStore() { SetActive(ObjBtnStore.Get(), HotFixConfig::State().isOldApp); }

void NewLaunchPanel::ShowSwitchClickAction(Action onClick) {
  _isShowSwitchBtn = true;
  SetActive(BtnSwitch.Get(), true);
  OnBtnSwitchClickAction = std::move(onClick);
}

void NewLaunchPanel::OnBtnEnterGameClick() {
  SetActive(ObjBtnEnterGame.Get(), false);
  if (OnBtnEnterGameClickAction) {
    auto action = OnBtnEnterGameClickAction;
    action("EnterGame_Downloading");
  }
}

void NewLaunchPanel::OnBtnStoreClick() { engine::Application::OpenURL(HotFixConfig::GetAppStoreUrl()); }

void NewLaunchPanel::OnBtnHelpClick() { SDKHelper::ShowConversation(); }

void NewLaunchPanel::OnBtnSwitchClick() {
  if (OnBtnSwitchClickAction) {
    auto action = OnBtnSwitchClickAction;
    action();
  }
}

}  // namespace Lumora::GameFramework
