// AnimatorEventCtrl: adds clip events to an animator controller's clips,
// once per controller (the clips are shared by every object using it), from
// records (DoEventFunc at the record's time, text "clip&event") and for
// chosen clips' starts (DoPlayStart at 0), and forwards them to script
// callbacks. Controllers are registered by their object id in two
// process-wide maps; the static switch stashes and restores the events of
// the first map's clips (authored events included), the clears strip them
// for good.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"

namespace Lumora::GameFramework {

struct AnimatorEventData {
  std::string EventName;
  std::string AnimationName;
  float TriggerTime = 0.0f;
  float AnimationLength = 0.0f;  // the clip's length, filled in at registration or first report
};

class AnimatorEventCtrl : public engine::Behaviour {
 public:
  using PlayEvent = std::function<void(const std::string& animName, float progress)>;
  static constexpr char SplitSign = '&';

  std::string TypeName() const override { return "AnimatorEventCtrl"; }

  engine::Ref<engine::Animator> animator;
  bool IgnoreEnable = false;
  std::vector<AnimatorEventData> eventData;
  PlayEvent OnPlayStart, OnPlayEnd, OnPlayUpdate, OnTriggerEvent;

  void Init(const std::vector<std::string>& registerAnim);
  void RegisterEvent();
  void RegisterAnim(const std::vector<std::string>& registerAnim);
  void SetPlayStart(PlayEvent f) { OnPlayStart = std::move(f); }
  void SetPlayEnd(PlayEvent f) { OnPlayEnd = std::move(f); }
  void SetPlayUpdate(PlayEvent f) { OnPlayUpdate = std::move(f); }
  void SetTriggerEvent(PlayEvent f) { OnTriggerEvent = std::move(f); }
  void DoEventFunc(const std::string& key);
  void DoPlayStart(const std::string& animName);
  void DoPlayEnd(const std::string& animName);

  static void EnableAnimatorEvent(bool enable);
  static void ClearAnimatorEvent();
  static void ClearAllAnimatorEvent();
  static bool IsRegistered(const engine::RuntimeAnimatorController* controller);
  static bool IsIgnored(const engine::RuntimeAnimatorController* controller);
  static size_t StashCount();
  static void ResetRegistries();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  using ControllerMap = std::map<int64_t, engine::Ref<engine::RuntimeAnimatorController>>;
  static void EnableAnimatorEvent(bool enable, const ControllerMap& controllers);
  static std::map<engine::AnimationClip*, std::vector<engine::AnimationEvent>>& animEvents();
  static ControllerMap& animCtrls();
  static ControllerMap& animCtrlsIgnore();
};

}  // namespace Lumora::GameFramework
