// ButtonEx: the extended button of every screen. On top of the engine
// button: one click guard for the whole application (a double tap or a tap
// that reaches two stacked buttons gives one click), a click sound with a
// different cue for a disabled or greyed button, a press shrink, and a soft
// interactable flag that greys the button's ImageEx and sends its clicks to
// onClickDisable instead of the click listeners. Main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/Lifetime.h"
#include "engine/Vector.h"
#include "engine/ui/Button.h"

namespace engine {
class Graphic;
}

namespace Lumora::GameFramework {

class ButtonEx : public engine::Button {
 public:
  // The click guard, shared by every ButtonEx: the unscaled time and frame of the last accepted click.
  static inline float m_fLastClickTime = 0.0f;
  static inline int lastClickFrame = -1;
  // Called with the button's disable key when a soft-disabled button is clicked; set by scripts.
  static inline std::function<void(const std::string& key)> onClickDisable;
  // The sound seam: plays a cue by name. The platform layer points it at
  // SoundModule::Play when it registers; unset, clicks are silent.
  static inline std::function<void(const std::string& name)> playSound;
  // The guard and the script callback as a new process finds them.
  static void ResetStatics();

  ButtonEx() = default;
  std::string TypeName() const override { return "ButtonEx"; }
  void Transfer(engine::Serializer& s) override;

  // The soft flag; hides the engine button's. Changing it greys (false) or
  // ungreys (true) the ImageEx on the button's object; the engine flag stays.
  bool interactable() const { return m_interactable; }
  void SetInteractable(bool value);
  // The engine button's own flag, which also stops its pointer handling.
  void SetInteractableBase(bool value) { engine::Selectable::SetInteractable(value); }
  // Nothing without a graphic.
  void SetTargetGraphic(engine::Graphic* graphic);
  void SetDisableKey(const std::string& key) { m_disableKey = key; }
  const std::string& disableKey() const { return m_disableKey; }

  // The disabled cue when the engine button is not interactable or the
  // target image is grey, else the click cue (each when switched on and named).
  void PlayBtnSound();

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  int tweenId() const { return m_tweenID; }
  const engine::Vector3& fromScale() const { return m_fromScale; }
  const engine::Vector3& toScale() const { return m_toScale; }

  bool m_bClickTween = true;
  bool m_bSound = true;
  std::string m_soundName = "common_sef_001";
  bool m_enableSoundUnInteractable = true;
  std::string m_soundUnInteractable = "common_sef_002";

 protected:
  void Awake() override;

 private:
  void OnShrinkComplete();

  bool m_interactable = true;
  std::string m_disableKey;
  engine::Vector3 m_fromScale = engine::Vector3::One();
  engine::Vector3 m_toScale = engine::Vector3::One();
  int m_tweenID = 0;
  bool m_bPointerUp = true;
  engine::Lifetime m_lifetime;  // the shrink's completion reaches only a live button
};

}  // namespace Lumora::GameFramework
