#include "ui/ToggleGroupEx.h"

#include <stdexcept>

#include "engine/Serializer.h"
#include "engine/StringFormat.h"

namespace Lumora::GameFramework {

void ToggleGroupEx::Transfer(engine::Serializer& s) {
  engine::ToggleGroup::Transfer(s);
  s.Field("m_bSound", m_bSound);
  s.Field("m_soundName", m_soundName);
  s.Field("currIndex", currIndex);
  s.Field("checkColor", checkColor);
  s.Field("uncheckColor", uncheckColor);
  s.Field("toggles", toggles);
  s.Field("texts", texts);
  s.Field("names", names);
}

void ToggleGroupEx::Awake() {
  engine::ToggleGroup::Awake();
  for (size_t j = 0; j < toggles.size(); ++j) {
    engine::Toggle* t = toggles[j].Get();
    if (!t) continue;
    const int index = static_cast<int>(j) + 1;
    engine::Ref<ToggleGroupEx> self(this);
    t->onValueChanged().AddListener([self, index](bool isOn) {
      if (ToggleGroupEx* g = self.Get()) g->OnToggleChanged(isOn, index);
    });
  }
}

engine::Toggle* ToggleGroupEx::ToggleAt(int index) const {
  if (index < 1 || index > static_cast<int>(toggles.size()) || !toggles[index - 1].Get()) {
    throw std::out_of_range(engine::StringFormat("ToggleGroupEx: no toggle at index {0} of {1}", index,
                                                 static_cast<int>(toggles.size())));
  }
  return toggles[index - 1].Get();
}

void ToggleGroupEx::ColorLabels(int index) {
  for (size_t j = 0; j < texts.size(); ++j) {
    if (engine::Text* t = texts[j].Get()) t->SetColor(static_cast<int>(j) + 1 == index ? checkColor : uncheckColor);
  }
}

void ToggleGroupEx::OnToggleChanged(bool isOn, int index) {
  if (!isOn || index == currIndex) return;
  currIndex = index;
  ColorLabels(index);
  if (onValueSelected) {
    const auto callback = onValueSelected;  // it may replace itself
    callback(index);
  }
  if (m_bSound && !m_soundName.empty() && playSound) playSound(m_soundName);
}

void ToggleGroupEx::Refresh(int index, bool execCallback) {
  engine::Toggle* toggle = ToggleAt(index);
  currIndex = index;
  ColorLabels(index);
  toggle->SetIsOn(true);
  if (execCallback && onValueSelected) {
    const auto callback = onValueSelected;
    callback(index);
  }
}

void ToggleGroupEx::OpenToggle(int index) { ToggleAt(index)->SetIsOn(true); }

}  // namespace Lumora::GameFramework
