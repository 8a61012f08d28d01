// The day/night switch: turns the day/night percent (or events of its own
// clip) into one lights-on state for every day/night lighting component and
// building light, and re-applies the quality gate when the setting level changes.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class DayNightSwitch : public engine::Behaviour {
 public:
  static constexpr const char* kLightEvent = "OnLightEvent";

  std::string TypeName() const override { return "DayNightSwitch"; }
  void Transfer(engine::Serializer& s) override;

  float LightBlinkTime = 0.75f;
  float LightDelayTime = 1.0f;
  engine::Vector2 DayRange{0.25f, 0.83f};  // day inside, both ends night
  bool m_isOn = false;

  void OnDayNightPercentChange(float percent, bool immediate);
  void OnLightEvent(int parameter);
  void OnSwitch();
  void OnSettingLevelChanged();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Pass(bool on, bool immediate);
  int m_percentListener = -1;
  int m_levelListener = -1;
};

}  // namespace Lumora::GameFramework
