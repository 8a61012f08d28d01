#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/Serializer.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Transfer(Serializer& s) {
  Selectable::Transfer(s);
  s.Field("isOn", m_isOn);
  s.Field("graphic", m_graphic);
  s.Field("group", m_group);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = m_group.Get()) g->RegisterToggle(this);
  PlayEffect();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = m_group.Get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = m_group.Get()) g->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = m_group.Get()) old->UnregisterToggle(this);
  m_group = group;
  if (group && isActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (m_isOn) group->NotifyToggleOn(this);
  }
}

void Toggle::SetGraphic(Graphic* graphic) {
  m_graphic = graphic;
  PlayEffect();
}

void Toggle::Set(bool value, bool notify) {
  if (m_isOn == value) return;
  ToggleGroup* g = m_group.Get();
  const bool grouped = g && isActiveAndEnabled();
  // The last one on stays on unless the group allows none.
  if (grouped && !value && !g->allowSwitchOff()) {
    const auto on = g->ActiveToggles();
    if (on.size() == 1 && on.front() == this) return;
  }
  m_isOn = value;
  if (grouped && value) g->NotifyToggleOn(this, notify);
  PlayEffect();
  if (notify) m_onValueChanged.Invoke(m_isOn);
}

void Toggle::PlayEffect() {
  if (Graphic* check = m_graphic.Get()) check->SetEnabled(m_isOn);
}

void Toggle::InternalToggle() {
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("allowSwitchOff", m_allowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (!toggle) return;
  for (const auto& t : m_toggles)
    if (t.Get() == toggle) return;
  m_toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(m_toggles, [toggle](const Ref<Toggle>& t) { return !t.Get() || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  const auto members = m_toggles;  // a listener may change the group
  for (const auto& ref : members) {
    Toggle* t = ref.Get();
    if (!t || t == toggle || !t->isOn()) continue;
    // Through the group's own rule: the one switched on keeps the group non-empty.
    if (sendCallback) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Ref<Toggle>& t) { return t.Get() && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const auto& t : m_toggles)
    if (t.Get() && t->isOn()) out.push_back(t.Get());
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool old = m_allowSwitchOff;
  m_allowSwitchOff = true;
  const auto members = m_toggles;
  for (const auto& ref : members) {
    if (Toggle* t = ref.Get()) {
      if (sendCallback) {
        t->SetIsOn(false);
      } else {
        t->SetIsOnWithoutNotify(false);
      }
    }
  }
  m_allowSwitchOff = old;
}

}  // namespace engine
