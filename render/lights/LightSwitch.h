// The switching shared by building lights and day/night lighting: a state
// already set does nothing; immediate switches show or hide at once; others
// wait a random moment below the delay time, show the lighting blinking for
// the blink time, then settle (on) or hide (off). A new switch cancels the
// pending call and starts over.
#pragma once

#include <functional>

#include "engine/Object.h"

namespace Lumora::GameFramework {

class LightSwitch {
 public:
  struct Actions {
    std::function<void(bool)> show;   // ShowLighting
    std::function<void(bool)> blink;  // SetBlink
  };
  // owner guards the delayed calls: once it is gone they do nothing.
  void Switch(bool on, bool immediate, float delayTime, float blinkTime, const engine::Ref<engine::Object>& owner,
              Actions actions);
  void StopTween();

  int tweenId = 0;
  bool isRealLightOn = false;
};

}  // namespace Lumora::GameFramework
