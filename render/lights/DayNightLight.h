// The day/night cycle: one percent (0..1 over a day) and a playback speed,
// set by the scripts and carried by two static events. A DayNightLight in
// the scene turns the percent into the position of its animations' default
// clips (smoothly with a value tween unless told to jump) and records the
// engine lights they animate; DayNightLightItems follow with clips of their own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Light.h"
#include "engine/ui/UIEvent.h"

namespace Lumora::GameFramework {

class DayNightLightItem;

class DayNightLight : public engine::Behaviour {
 public:
  struct LightInfo {
    engine::Ref<engine::Light> light;
    engine::Color color;
    float intensity = 0.0f;
    engine::Ref<engine::Animation> animation;
  };

  std::string TypeName() const override { return "DayNightLight"; }
  void Transfer(engine::Serializer& s) override;

  std::vector<engine::Ref<engine::Animation>> Anims;
  float TweenTime = 0.5f;  // 0 or less: always jump
  int m_tweenId = 0;
  std::optional<std::vector<LightInfo>> m_lightInfos;

  // The day/night light created last; never cleared.
  static DayNightLight* Instance() { return s_instance.Get(); }
  static inline float Percent = 0.0f;
  static inline float Speed = 1.0f;
  static inline engine::UIEvent<float, bool> onPercentChange;
  static inline engine::UIEvent<float> onSpeedChange;
  static inline std::vector<DayNightLightItem*> ms_items;

  static void SetDayNightPercent(float percent, bool immediate);
  static void SetDayNightSpeed(float speed);
  static void Register(DayNightLightItem* item);
  static void UnRegister(DayNightLightItem* item);
  static void ResetStatics();

  void SetPercent(float percent, bool immediate);
  void SetSpeed(float speed);
  float CurrentPercent() const;

  // The default clip's state of an animation; null when it has none.
  static engine::AnimationState* ClipState(engine::Animation* animation);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void JumpTo(float q);
  void RefreshItem(DayNightLightItem* item, bool enable) const;
  void CancelTweens();

  static inline engine::Ref<DayNightLight> s_instance;
  int m_percentListener = -1;
  int m_speedListener = -1;
};

class DayNightLightItem : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "DayNightLightItem"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::Animation> target;

  void SetItemSpeed(float speed);
  void SetPercent(float percent);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Lumora::GameFramework
