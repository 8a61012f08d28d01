/*
 * Runs a delayed switch as two chained calls that share one tweenId, so a later Switch can cancel
 * whichever stage is pending.
 */
#include "render/lights/LightSwitch.h"

#include <memory>

#include "engine/Random.h"
#include "engine/TweenPackage.h"

namespace Lumora::GameFramework {

void LightSwitch::StopTween() {
  if (tweenId != 0) engine::TweenPackage::Cancel(tweenId);
  tweenId = 0;
}

void LightSwitch::Switch(bool on, bool immediate, float delayTime, float blinkTime,
                         const engine::Ref<engine::Object>& owner, Actions actions) {
  // The requested state is recorded at once, not when the lighting settles, so repeating a pending
  // request does not restart its wait.
  if (on == isRealLightOn) return;
  isRealLightOn = on;
  StopTween();
  if (immediate) {
    actions.show(on);
    if (on) actions.blink(false);
    return;
  }
  auto shared = std::make_shared<Actions>(std::move(actions));
  // With a delay time of 2 and a random value of 0.25, blinking starts after 0.5; a blink time of
  // 1 then settles it at 1.5.
  const float delay = engine::Random::value() * delayTime;
  tweenId = engine::TweenPackage::DelayedCall(delay, [this, owner, shared, on, blinkTime] {
              if (!owner.Get()) return;
              shared->show(true);
              shared->blink(true);
              // This id replaces the one of the call now running, so StopTween reaches the blink
              // stage too.
              tweenId = engine::TweenPackage::DelayedCall(blinkTime, [this, owner, shared, on] {
                          if (!owner.Get()) return;
                          tweenId = 0;
                          if (on) {
                            shared->blink(false);
                          } else {
                            shared->show(false);
                          }
                        }).id();
            }).id();
}

}  // namespace Lumora::GameFramework
