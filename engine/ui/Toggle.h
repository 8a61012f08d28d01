// Toggle: an on/off selectable. A click or submit flips it; its graphic (the
// check mark) is shown while it is on. In a group, switching one on switches
// the group's others off, and the group may forbid switching the last one off.
#pragma once

#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  class ToggleEvent : public UIEvent<bool> {};

  Toggle() = default;
  std::string TypeName() const override { return "Toggle"; }
  void Transfer(Serializer& s) override;

  bool isOn() const { return m_isOn; }
  // Raises onValueChanged when the state changes.
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* group() const { return m_group.Get(); }
  void SetGroup(ToggleGroup* group);
  // The check mark; its enabled flag follows the state.
  Graphic* graphic() const { return m_graphic.Get(); }
  void SetGraphic(Graphic* graphic);

  ToggleEvent& onValueChanged() { return m_onValueChanged; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Set(bool value, bool notify);
  void InternalToggle();
  void PlayEffect();

  bool m_isOn = false;
  Ref<ToggleGroup> m_group;
  Ref<Graphic> m_graphic;
  ToggleEvent m_onValueChanged;
};

// The group of toggles of which at most one is on (exactly one unless
// allowSwitchOff). Toggles join it through Toggle::SetGroup.
class ToggleGroup : public UIBehaviour {
 public:
  ToggleGroup() = default;
  std::string TypeName() const override { return "ToggleGroup"; }
  void Transfer(Serializer& s) override;

  bool allowSwitchOff() const { return m_allowSwitchOff; }
  void SetAllowSwitchOff(bool value) { m_allowSwitchOff = value; }

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // toggle went on: every other member goes off (notifying, or not).
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  const std::vector<Ref<Toggle>>& toggles() const { return m_toggles; }

 private:
  bool m_allowSwitchOff = false;
  std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace engine
