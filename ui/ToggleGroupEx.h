// ToggleGroupEx: the toggle group the scripts use. Its toggles are numbered
// from 1 in list order; the selected one's label takes checkColor and the
// others uncheckColor; a change is told to onValueSelected and plays a cue.
// An index with no toggle throws std::out_of_range (a Lua error for scripts).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Lumora::GameFramework {

class ToggleGroupEx : public engine::ToggleGroup {
 public:
  // The sound seam: the platform layer points it at SoundModule::Play; unset, changes are silent.
  static inline std::function<void(const std::string& name)> playSound;

  ToggleGroupEx() = default;
  std::string TypeName() const override { return "ToggleGroupEx"; }
  void Transfer(engine::Serializer& s) override;

  void RegValueSelected(std::function<void(int)> callback) { onValueSelected = std::move(callback); }
  // Selects toggle index (from 1) and colours the labels; execCallback tells onValueSelected.
  void Refresh(int index, bool execCallback);
  // Switches toggle index on; the change handler does the rest.
  void OpenToggle(int index);
  // A toggle's value changed: only one switched on that is not the current one counts.
  void OnToggleChanged(bool isOn, int index);

  bool m_bSound = true;
  std::string m_soundName = "common_sef_006";
  int currIndex = 0;
  engine::Color checkColor = engine::Color::White();
  engine::Color uncheckColor = engine::Color::White();
  std::function<void(int)> onValueSelected;
  std::vector<engine::Ref<engine::Toggle>> toggles;
  std::vector<engine::Ref<engine::Text>> texts;
  std::vector<std::string> names;

 protected:
  void Awake() override;

 private:
  engine::Toggle* ToggleAt(int index) const;
  void ColorLabels(int index);
};

}  // namespace Lumora::GameFramework
