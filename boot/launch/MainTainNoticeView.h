// MainTainNoticeView: the maintenance notice (view MAINTAINNOTICE): the
// service's maintenance text with a countdown measured in real time. When the
// countdown ends, every five minutes, and when the application regains focus
// it closes and runs the restart action (which re-runs the version check).
// Test builds get a skip button. Loaded synchronously and placed under the
// main UI canvas. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/ViewBase.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Lumora::GameFramework {

class MainTainNoticeView : public ViewBase {
 public:
  static constexpr int daySeconds = 86400;
  static constexpr float kRefreshSeconds = 300.0f;
  static constexpr const char* kSkipText = "跳过（仅测试包）";

  using Action = std::function<void()>;
  using SkipAction = std::function<void(bool isNeedReload)>;

  std::string TypeName() const override { return "MainTainNoticeView"; }

  bool UseAysncLoad() const override { return false; }
  void DoLoaded() override;
  void DoOpen() override;
  void DoClose() override;
  void AddViewInner() override;

  void SetIsForceUpdateApp(bool isUpdate);
  // The maintenance notice's trace point.
  void TraceData_MainTainNotice();
  void SetReStartAction(Action action) { OnRestartAction = std::move(action); }
  void SetSkipAction(SkipAction action, bool needReload) {
    OnSkipAction = std::move(action);
    isNeedReload = needReload;
  }

  // "hh:mm:ss", or "Nd:hh:mm:ss" from one day on.
  static std::string FormatClock(int64_t clock);

  int64_t RestTime() const { return restTime; }
  engine::Button* SkipButton() const { return BtnSkip.Get(); }

  engine::Ref<engine::Image> BgMask;
  engine::Ref<engine::Button> BtnForceUpdate, BtnRoleManage, BtnClose, BtnServiceHelp, BtnGotoSetting;
  engine::Ref<engine::Button> BtnTwitte, BtnFacebook, BtnIns, BtnDisc, BtnNaver, BtnVK;
  engine::Ref<engine::Text> TxtTime, TxtContent, TxtTitle, TxtForceUpdate, TxtSettingTips;
  engine::Ref<engine::RectTransform> UpdateGroup, GotoSettingGroup;
  engine::Ref<engine::Button> BtnSkip;

 protected:
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine Countdown();
  engine::Routine Refresh();
  void BuildSkipButton();
  void OnSkipClick();
  void RunRestartAction();

  int64_t restTime = 0;
  float lastTickTime = 0.0f;
  SkipAction OnSkipAction;
  bool isNeedReload = false;
  Action OnRestartAction;
  engine::WaitForSeconds waitSecond{1.0f};
  engine::WaitForSeconds waitRefresh{kRefreshSeconds};
};

}  // namespace Lumora::GameFramework
