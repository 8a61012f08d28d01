// Scripts drive the exported controls: the whole-number slider, the extended
// input field, the toggle group and the tabs, whose bad indices are Lua
// errors the script can catch, and the dropdown's events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "lua/LuaHostFixture.h"
#include "ui/DropdownEx.h"
#include "ui/InputFieldEx.h"
#include "ui/SliderInt.h"
#include "ui/ToggleGroupEx.h"
#include "ui/UITab.h"

namespace {

using namespace lua_testing;

// Creates a root object with a RectTransform. Passing false for active lets a test fill in a
// component's fields before the object is switched on.
engine::GameObject* NewObject(const std::string& name, bool active = true) {
  return engine::GameObject::Create(name, nullptr, std::make_unique<engine::RectTransform>(), active);
}

class ControlsLuaTest : public LuaScriptTest {};

TEST_F(ControlsLuaTest, SliderAndInputFieldFromScripts) {
  auto* slider = NewObject("Slider")->AddComponent<SliderInt>();
  auto* field = NewObject("Input")->AddComponent<InputFieldEx>();
  field->SetTextComponent(NewObject("Label")->AddComponent<engine::Text>());
  SetGlobal("slider", slider);
  SetGlobal("field", field);
  // 0.35 of 10 is 3.5, which the whole-number slider turns into 4 for both the listener and the
  // value. In the field, X goes in at index 1 and the caret moves behind it, to 2. The validator
  // returns 0 for character 33, the exclamation mark, and so drops it.
  Run(R"(
    slider.maxValue = 10
    slider.onValueChanged:AddListener(function(v) Record("slider " .. v) end)
    slider.normalizedValue = 0.35
    Record("value " .. slider.value .. " step " .. slider.stepSize)
    field.onAddOneChar = function(c, i) Record("added " .. c .. " at " .. i) end
    field.text = "ab"
    field:InsertStr(1, "X")
    Record(field:GetEmjText() .. " " .. field.caretPosition)
    field.text = "aXbc"
    field.onValidateInput = function(text, index, c) if c == 33 then return 0 end return c end
    field.text = "a!b!"
    Record(field.text)
    local ok, err = pcall(function() field:InsertEmj("nothex") end)
    Record(tostring(ok))
  )");
  // Going from aXb to aXbc adds one character and reports code 99, the letter c, at 4. The earlier
  // assignment of ab and the insertion of X leave no such entry. The last false is the error
  // raised for text that is not hexadecimal.
  EXPECT_EQ(recorded, (std::vector<std::string>{"slider 4", "value 4 step 1", "aXb 2", "added 99 at 4", "ab",
                                                "false"}));
}

TEST_F(ControlsLuaTest, BadIndicesAreLuaErrors) {
  // Inactive until its toggle list is filled, so the group does not start up with an empty list.
  engine::GameObject* groupObject = NewObject("Group", false);
  auto* group = groupObject->AddComponent<ToggleGroupEx>();
  auto* toggle = NewObject("T")->AddComponent<engine::Toggle>();
  group->toggles.emplace_back(toggle);
  groupObject->SetActive(true);
  auto* controller = NewObject("Tabs")->AddComponent<UITabController>();
  auto* tab = NewObject("Tab")->AddComponent<UITab>();
  SetGlobal("group", group);
  SetGlobal("controller", controller);
  SetGlobal("tab", tab);
  // The group holds one toggle, which answers to index 1, so 2 is an error. The tab controller
  // refuses even index 0 before Init has given it a tab; afterwards 0 is its first tab and -1 is
  // an error.
  Run(R"(
    group:RegValueSelected(function(i) Record("selected " .. i) end)
    group:Refresh(1, true)
    local ok, err = pcall(function() group:Refresh(2, true) end)
    Record(tostring(ok) .. " " .. tostring(string.find(err, "no toggle at index 2") ~= nil))
    ok = pcall(function() controller:Refresh(1, 0) end)
    Record(tostring(ok))
    controller:Init({tab}, function(t, i) Record("refresh " .. i) end, function(t, i) return true end, true)
    controller:Refresh(3, 0)
    ok = pcall(function() controller:Refresh(1, -1) end)
    Record(tostring(ok))
  )");
  EXPECT_EQ(recorded,
            (std::vector<std::string>{"selected 1", "false true", "false", "refresh 0", "false"}));
  // The failed call with -1 came last and has left the selection as it was.
  EXPECT_TRUE(tab->isSelected());
}

TEST_F(ControlsLuaTest, DropdownEventsReachScripts) {
  auto* dropdown = NewObject("Dropdown")->AddComponent<DropdownEx>();
  SetGlobal("dropdown", dropdown);
  // Enum values turn into their names under tostring, which is what the line with Pin,
  // EmailAddress and NumberPad checks.
  Run(R"(
    dropdown:AddOptions({"A", "B"})
    dropdown.onValueChanged:AddListener(function(v) Record("value " .. v) end)
    dropdown.onHideClick:AddListener(function() Record("hide") end)
    dropdown.onClick:AddListener(function() Record("click") end)
    dropdown.value = 1
    Record(tostring(dropdown:GetSelectDropdownItemText()))
    Record(tostring(engine.TouchScreenKeyboard.visible))
    Record(tostring(engine.UI.InputField.ContentType.Pin) .. " " ..
           tostring(engine.UI.InputFieldEx.ContentType.EmailAddress) .. " " ..
           tostring(engine.TouchScreenKeyboardType.NumberPad))
  )");
  // Invoked from C++ once the script has finished, so hide is the last entry. onClick is never
  // invoked here, which is why no click is recorded.
  dropdown->onHideClick().Invoke();
  EXPECT_EQ(recorded, (std::vector<std::string>{"value 1", "nil", "false", "Pin EmailAddress NumberPad", "hide"}));
}

TEST_F(ControlsLuaTest, TheEngineSliderFromScripts) {
  auto* slider = NewObject("Volume")->AddComponent<engine::Slider>();
  auto* fill = engine::GameObject::Create("Fill", slider->transform(), std::make_unique<engine::RectTransform>(), true);
  // The cast holds because the fill object was created with a RectTransform just above.
  slider->SetFillRect(static_cast<engine::RectTransform*>(fill->transform()));
  SetGlobal("slider", slider);
  // 0.3 of 10 gives 3 and one notification; the silent set to 7 adds none. In direction 1 the fill
  // starts at 1 - 0.7 = 0.3, and the floor with 0.5 added rounds that to 30 despite float error.
  // Direction 9 is out of range and reads back as 3.
  Run(R"(
    slider.maxValue = 10
    slider.wholeNumbers = true
    slider.onValueChanged:AddListener(function(v) Record("changed " .. v) end)
    slider.normalizedValue = 0.3
    slider:SetValueWithoutNotify(7)
    slider.direction = 1
    Record(slider.direction .. " " .. slider.value .. " " .. math.floor(slider.fillRect.anchorMin.x * 100 + 0.5))
    slider:SetDirection(9, false)
    Record(tostring(slider.direction))
  )");
  EXPECT_EQ(recorded, (std::vector<std::string>{"changed 3", "1 7 30", "3"}));
}

}  // namespace
