#include "fx/sprite/AnimatorEventCtrl.h"

#include <algorithm>

#include "engine/AnimationEvent.h"
#include "engine/GameObject.h"

namespace Lumora::GameFramework {

std::map<engine::AnimationClip*, std::vector<engine::AnimationEvent>>& AnimatorEventCtrl::animEvents() {
  static std::map<engine::AnimationClip*, std::vector<engine::AnimationEvent>> stash;
  return stash;
}

AnimatorEventCtrl::ControllerMap& AnimatorEventCtrl::animCtrls() {
  static ControllerMap map;
  return map;
}

AnimatorEventCtrl::ControllerMap& AnimatorEventCtrl::animCtrlsIgnore() {
  static ControllerMap map;
  return map;
}

void AnimatorEventCtrl::ResetRegistries() {
  animEvents().clear();
  animCtrls().clear();
  animCtrlsIgnore().clear();
}

bool AnimatorEventCtrl::IsRegistered(const engine::RuntimeAnimatorController* controller) {
  return controller && (animCtrls().count(controller->InstanceId()) || animCtrlsIgnore().count(controller->InstanceId()));
}

bool AnimatorEventCtrl::IsIgnored(const engine::RuntimeAnimatorController* controller) {
  return controller && animCtrlsIgnore().count(controller->InstanceId());
}

size_t AnimatorEventCtrl::StashCount() { return animEvents().size(); }

void AnimatorEventCtrl::Awake() {
  using engine::AnimationEvent;
  engine::AnimationEventReceivers::Register(this, "DoEventFunc",
                                            [this](const AnimationEvent& e) { DoEventFunc(e.stringParameter); });
  engine::AnimationEventReceivers::Register(this, "DoPlayStart",
                                            [this](const AnimationEvent& e) { DoPlayStart(e.stringParameter); });
  engine::AnimationEventReceivers::Register(this, "DoPlayEnd",
                                            [this](const AnimationEvent& e) { DoPlayEnd(e.stringParameter); });
}

void AnimatorEventCtrl::OnDestroy() { engine::AnimationEventReceivers::Unregister(this); }

void AnimatorEventCtrl::Init(const std::vector<std::string>& registerAnim) {
  if (!animator) animator = GetComponent<engine::Animator>();
  engine::Animator* a = animator.Get();
  engine::RuntimeAnimatorController* controller = a ? a->runtimeAnimatorController() : nullptr;
  if (!controller || IsRegistered(controller)) return;
  (IgnoreEnable ? animCtrlsIgnore() : animCtrls())[controller->InstanceId()] = controller;
  RegisterEvent();
  RegisterAnim(registerAnim);
}

void AnimatorEventCtrl::RegisterEvent() {
  engine::Animator* a = animator.Get();
  engine::RuntimeAnimatorController* controller = a ? a->runtimeAnimatorController() : nullptr;
  if (!controller) return;
  for (AnimatorEventData& record : eventData) {
    engine::AnimationClip* clip = controller->FindClip(record.AnimationName);
    if (!clip) continue;
    clip->AddEvent({record.TriggerTime, "DoEventFunc", record.AnimationName + SplitSign + record.EventName});
    record.AnimationLength = clip->length();
  }
}

void AnimatorEventCtrl::RegisterAnim(const std::vector<std::string>& registerAnim) {
  engine::Animator* a = animator.Get();
  engine::RuntimeAnimatorController* controller = a ? a->runtimeAnimatorController() : nullptr;
  if (registerAnim.empty() || !controller) return;
  for (engine::AnimationClip* clip : controller->animationClips()) {
    if (std::find(registerAnim.begin(), registerAnim.end(), clip->name()) == registerAnim.end()) continue;
    clip->AddEvent({0.0f, "DoPlayStart", clip->name()});
  }
}

// The callbacks are the scripts': each is called through a copy (it may set
// another or clear itself) and may destroy this controller, whose records
// the walk below then stops reading.
void AnimatorEventCtrl::DoEventFunc(const std::string& key) {
  const auto split = key.find(SplitSign);
  const std::string animName = key.substr(0, split);
  const std::string eventName = split == std::string::npos ? std::string() : key.substr(split + 1);
  const engine::Ref<AnimatorEventCtrl> self(this);
  // By index: a callback may change the records.
  for (size_t i = 0; i < eventData.size(); ++i) {
    AnimatorEventData& record = eventData[i];
    if (record.AnimationName != animName || record.EventName != eventName) continue;
    // An object sharing a controller registered by another has no length yet.
    if (record.AnimationLength <= 0.0f) {
      engine::Animator* a = animator ? animator.Get() : GetComponent<engine::Animator>();
      engine::RuntimeAnimatorController* controller = a ? a->runtimeAnimatorController() : nullptr;
      if (engine::AnimationClip* clip = controller ? controller->FindClip(animName) : nullptr) {
        record.AnimationLength = clip->length();
      }
    }
    const float progress = record.AnimationLength > 0.0f ? record.TriggerTime / record.AnimationLength : 0.0f;
    if (const auto call = OnTriggerEvent) {
      call(eventName, progress);
      if (!self) return;
    }
  }
}

void AnimatorEventCtrl::DoPlayStart(const std::string& animName) {
  if (const auto call = OnPlayStart) call(animName, 0.0f);
}

void AnimatorEventCtrl::DoPlayEnd(const std::string& animName) {
  if (const auto call = OnPlayEnd) call(animName, 1.0f);
}

void AnimatorEventCtrl::EnableAnimatorEvent(bool enable) { EnableAnimatorEvent(enable, animCtrls()); }

void AnimatorEventCtrl::EnableAnimatorEvent(bool enable, const ControllerMap& controllers) {
  auto& stash = animEvents();
  for (const auto& [key, ref] : controllers) {
    engine::RuntimeAnimatorController* controller = ref.Get();
    if (!controller) continue;
    for (engine::AnimationClip* clip : controller->animationClips()) {
      if (!enable) {
        // A clip shared by two controllers is stashed once: the second time it is empty.
        if (!clip->events().empty()) stash[clip] = clip->events();
        clip->SetEvents({});
      } else if (auto it = stash.find(clip); it != stash.end()) {
        clip->SetEvents(it->second);
      }
    }
  }
  if (enable) stash.clear();
}

void AnimatorEventCtrl::ClearAnimatorEvent() {
  EnableAnimatorEvent(false, animCtrls());
  animEvents().clear();
  animCtrls().clear();
}

void AnimatorEventCtrl::ClearAllAnimatorEvent() {
  EnableAnimatorEvent(false, animCtrls());
  EnableAnimatorEvent(false, animCtrlsIgnore());
  animEvents().clear();
  animCtrls().clear();
  animCtrlsIgnore().clear();
}

}  // namespace Lumora::GameFramework
