// AvatarRigEventCtrl: registers a rig's configured named events and the play
// starts of chosen clips, and forwards them to script callbacks. Registered
// controllers are kept in two process-wide registries by instance id: the
// global switch (EnableAnimatorEvent) reaches the first only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "fx/avatar/AvatarRig.h"

namespace Lumora::GameFramework {

class AvatarRigEventCtrl : public engine::Behaviour {
 public:
  using PlayEvent = std::function<void(const std::string& animName, float normalizedTime)>;
  struct EventData {
    std::string EventName;
    std::string AnimationName;
    float TriggerTime = 0.0f;
    float AnimationLength = 0.0f;  // filled at registration from the clip
  };

  std::string TypeName() const override { return "AvatarRigEventCtrl"; }

  bool IgnoreEnable = false;
  std::vector<EventData> events;

  // Registers once: a second call while registered does nothing.
  void Init(const std::vector<std::string>& registerAnim);
  void SetPlayStart(PlayEvent callback) { m_onPlayStart = std::move(callback); }
  void SetPlayEnd(PlayEvent callback) { m_onPlayEnd = std::move(callback); }
  void SetPlayUpdate(PlayEvent callback) { m_onPlayUpdate = std::move(callback); }
  void SetTriggerEvent(PlayEvent callback) { m_onTriggerEvent = std::move(callback); }
  // No registration uses it; the clip's end reaches it only when wired by hand.
  void DoPlayEnd(const std::string& animName);

  static void EnableAnimatorEvent(bool enable);
  static void ClearAllAnimatorEvent();
  static bool IsRegistered(const AvatarRigEventCtrl* ctrl);
  static size_t RegisteredCount();
  static size_t IgnoredCount();
  static void ResetRegistries();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnTrigger(const std::string& key);
  void OnPlayStart(const std::string& animName);

  PlayEvent m_onPlayStart, m_onPlayEnd, m_onPlayUpdate, m_onTriggerEvent;
  engine::Ref<AvatarRig> m_avatar;
  engine::Lifetime m_lifetime;
  static std::map<int64_t, engine::Ref<AvatarRigEventCtrl>>& Ctrls();
  static std::map<int64_t, engine::Ref<AvatarRigEventCtrl>>& IgnoreCtrls();
};

}  // namespace Lumora::GameFramework
