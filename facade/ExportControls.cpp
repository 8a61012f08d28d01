// Exported script-driven controls: the engine's input field, dropdown,
// toggles and slider with the program's InputFieldEx, DropdownEx,
// ToggleGroupEx, SliderInt and EmptyRaycast, the on-screen keyboard, and the
// tabs (UITab, UITabController, UITabButtonGroup) with their delegates.
// Characters cross as their UTF-16 unit numbers.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/TouchScreenKeyboard.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"
#include "ui/DropdownEx.h"
#include "ui/EmptyRaycast.h"
#include "ui/InputFieldEx.h"
#include "ui/SliderInt.h"
#include "ui/ToggleGroupEx.h"
#include "ui/UITab.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using cobalt::lua::NativeBaseOf;
using engine::InputField;

namespace {

// The extended field raises its base's events; its own submit event type is
// the one scripts make and hand on, with the listeners of the others.
class InputFieldExSubmitEvent : public InputField::SubmitEvent {};

using ScriptValidate = std::function<int(const std::string& text, int charIndex, int addedChar)>;
using ScriptAddChar = std::function<void(int ch, int charIndex)>;

// The script's validator sees UTF-8 text and unit numbers.
void SetValidator(InputField& f, ScriptValidate v) {
  if (!v) {
    f.onValidateInput = nullptr;
    return;
  }
  f.onValidateInput = [v](const std::u16string& text, int index, char16_t c) {
    return static_cast<char16_t>(v(engine::Utf16ToUtf8(text), index, static_cast<int>(c)));
  };
}
bool HasValidator(const InputField& f) { return static_cast<bool>(f.onValidateInput); }

int ContentTypeOf(const InputField& f) { return static_cast<int>(f.contentType()); }
void SetContentTypeOf(InputField& f, int v) { f.SetContentType(static_cast<InputField::ContentType>(v)); }
int LineTypeOf(const InputField& f) { return static_cast<int>(f.lineType()); }
void SetLineTypeOf(InputField& f, int v) { f.SetLineType(static_cast<InputField::LineType>(v)); }
int InputTypeOf(const InputField& f) { return static_cast<int>(f.inputType()); }
void SetInputTypeOf(InputField& f, int v) { f.SetInputType(static_cast<InputField::InputType>(v)); }
int ValidationOf(const InputField& f) { return static_cast<int>(f.characterValidation()); }
void SetValidationOf(InputField& f, int v) {
  f.SetCharacterValidation(static_cast<InputField::CharacterValidation>(v));
}
int KeyboardTypeOf(const InputField& f) { return static_cast<int>(f.keyboardType()); }
void SetKeyboardTypeOf(InputField& f, int v) { f.SetKeyboardType(static_cast<engine::TouchScreenKeyboardType>(v)); }
std::string TextOf(const InputField& f) { return f.text(); }
void SetTextOf(InputField& f, std::string v) { f.SetText(v); }
void SetTextWithoutNotifyOf(InputField& f, const std::string& v) { f.SetTextWithoutNotify(v); }
InputField::OnChangeEvent* ValueChangedOf(InputField& f) { return &f.onValueChanged(); }
InputField::SubmitEvent* EndEditOf(InputField& f) { return &f.onEndEdit(); }
InputField::SubmitEvent* SubmitOf(InputField& f) { return &f.onSubmit(); }

void SetAddChar(InputFieldEx& f, ScriptAddChar h) {
  if (!h) {
    f.SetOnAddOneChar(nullptr);
    return;
  }
  f.SetOnAddOneChar([h](char16_t c, int index) { h(static_cast<int>(c), index); });
}
bool HasAddChar(InputFieldEx& f) { return static_cast<bool>(f.onAddOneChar()); }
int KeyboardKindOf(const InputFieldEx& f) { return static_cast<int>(f.customKeyboardType()); }
void SetKeyboardKindOf(InputFieldEx& f, int v) { f.SetCustomKeyboardType(static_cast<CustomKeyboardType>(v)); }
void InsertStrAt(InputFieldEx& f, int index, const std::string& s) { f.InsertStr(index, s); }
void InsertStrHere(InputFieldEx& f, const std::string& s) { f.InsertStr(s); }

engine::Toggle::ToggleEvent* ToggleChangedOf(engine::Toggle& t) { return &t.onValueChanged(); }
bool IsOnOf(const engine::Toggle& t) { return t.isOn(); }
void SetIsOnOf(engine::Toggle& t, bool v) { t.SetIsOn(v); }

engine::Dropdown::DropdownEvent* DropdownChangedOf(engine::Dropdown& d) { return &d.onValueChanged(); }
int DropdownValueOf(const engine::Dropdown& d) { return d.value(); }
void SetDropdownValueOf(engine::Dropdown& d, int v) { d.SetValue(v); }
std::vector<std::string> OptionTextsOf(const engine::Dropdown& d) {
  std::vector<std::string> out;
  for (const auto& o : d.options()) out.push_back(o.text);
  return out;
}
void AddOptionTexts(engine::Dropdown& d, const std::vector<std::string>& texts) { d.AddOptions(texts); }

DropdownEx::ButtonClickedEvent* DropdownClickOf(DropdownEx& d) { return &d.onClick(); }
void SetDropdownClickOf(DropdownEx& d, DropdownEx::ButtonClickedEvent* e) {
  if (e) d.SetOnClick(*e);
}
DropdownEx::ButtonHideEvent* DropdownHideOf(DropdownEx& d) { return &d.onHideClick(); }
void SetDropdownHideOf(DropdownEx& d, DropdownEx::ButtonHideEvent* e) {
  if (e) d.SetOnHideClick(*e);
}

float SliderValueOf(const engine::Slider& s) { return s.value(); }
void SetSliderValueOf(engine::Slider& s, float v) { s.SetValue(v); }
engine::Slider::Direction SliderDirectionFrom(int v) { return static_cast<engine::Slider::Direction>(std::clamp(v, 0, 3)); }
int SliderDirectionOf(const engine::Slider& s) { return static_cast<int>(s.direction()); }
void SetSliderDirectionOf(engine::Slider& s, int v) { s.SetDirection(SliderDirectionFrom(v)); }
void SetSliderDirectionLayout(engine::Slider& s, int v, bool includeRectLayouts) {
  s.SetDirection(SliderDirectionFrom(v), includeRectLayouts);
}
engine::Slider::SliderEvent* SliderChangedOf(engine::Slider& s) { return &s.onValueChanged(); }

int SliderIntValueOf(const SliderInt& s) { return s.value(); }
void SetSliderIntValueOf(SliderInt& s, int v) { s.SetValue(v); }
float NormalizedOf(const SliderInt& s) { return s.normalizedValue(); }
void SetNormalizedOf(SliderInt& s, float v) { s.SetNormalizedValue(v); }
int DirectionOf(const SliderInt& s) { return static_cast<int>(s.direction()); }
void SetDirectionOf(SliderInt& s, int v) { s.SetDirection(SliderDirectionFrom(v)); }
void SetDirectionLayout(SliderInt& s, int v, bool includeRectLayouts) {
  s.SetDirection(SliderDirectionFrom(v), includeRectLayouts);
}
SliderInt::SliderIntEvent* SliderIntChangedOf(SliderInt& s) { return &s.onValueChanged(); }
int StepSizeOf(const SliderInt&) { return SliderInt::stepSize(); }
engine::Material* MaskMaterialOf(const EmptyRaycast& e) { return e.maskMaterial(); }

bool KeyboardVisible() { return engine::TouchScreenKeyboard::visible(); }
bool KeyboardSupported() { return engine::TouchScreenKeyboard::isSupported(); }

void TabSetText(UITab& t, const std::string& s) { t.SetText(s); }
void TabSetTextColor(UITab& t, const std::string& s, const engine::Color& c) { t.SetText(s, c); }
void InitTabs(UITabController& c, const std::vector<UITab*>& tabs, UITabController::OnTabRefresh refresh,
              UITabController::OnTabChangePredicate change, bool isClear) {
  c.Init(tabs, std::move(refresh), std::move(change), isClear);
}

}  // namespace

void ExportControls(BinderTable& b) {
  auto contentTypes = [](auto& e) {
    using C = InputField::ContentType;
    e.Value("Standard", C::Standard).Value("Autocorrected", C::Autocorrected).Value("IntegerNumber", C::IntegerNumber);
    e.Value("DecimalNumber", C::DecimalNumber).Value("Alphanumeric", C::Alphanumeric).Value("Name", C::Name);
    e.Value("EmailAddress", C::EmailAddress).Value("Password", C::Password).Value("Pin", C::Pin);
    e.Value("Custom", C::Custom);
  };
  b.Enum<InputField::ContentType>("engine.UI.InputField.ContentType", contentTypes);
  b.Enum<InputField::ContentType>("engine.UI.InputFieldEx.ContentType", contentTypes);
  b.Enum<engine::TouchScreenKeyboardType>("engine.TouchScreenKeyboardType", [](auto& e) {
    using K = engine::TouchScreenKeyboardType;
    e.Value("Default", K::Default).Value("ASCIICapable", K::ASCIICapable);
    e.Value("NumbersAndPunctuation", K::NumbersAndPunctuation).Value("URL", K::URL).Value("NumberPad", K::NumberPad);
    e.Value("PhonePad", K::PhonePad).Value("NamePhonePad", K::NamePhonePad).Value("EmailAddress", K::EmailAddress);
    e.Value("NintendoNetworkAccount", K::NintendoNetworkAccount).Value("Social", K::Social);
    e.Value("Search", K::Search).Value("DecimalPad", K::DecimalPad).Value("OneTimeCode", K::OneTimeCode);
  });

  b.Class<InputField>("engine.UI.InputField", [](auto& c) {
    c.template Property<&TextOf, &SetTextOf>("text")
        .template SelfMethod<&SetTextWithoutNotifyOf>("SetTextWithoutNotify")
        .template Property<&InputField::textComponent, &InputField::SetTextComponent>("textComponent")
        .template Property<&InputField::placeholder, &InputField::SetPlaceholder>("placeholder")
        .template Property<&ContentTypeOf, &SetContentTypeOf>("contentType")
        .template Property<&LineTypeOf, &SetLineTypeOf>("lineType")
        .template Property<&InputTypeOf, &SetInputTypeOf>("inputType")
        .template Property<&ValidationOf, &SetValidationOf>("characterValidation")
        .template Property<&KeyboardTypeOf, &SetKeyboardTypeOf>("keyboardType")
        .template Property<&InputField::characterLimit, &InputField::SetCharacterLimit>("characterLimit")
        .template Property<&InputField::readOnly, &InputField::SetReadOnly>("readOnly")
        .template Property<&InputField::caretPosition, &InputField::SetCaretPosition>("caretPosition")
        .template Property<&InputField::selectionAnchorPosition, &InputField::SetSelectionAnchorPosition>(
            "selectionAnchorPosition")
        .template Property<&InputField::selectionFocusPosition, &InputField::SetSelectionFocusPosition>(
            "selectionFocusPosition")
        .template Property<&InputField::shouldActivateOnSelect, &InputField::SetShouldActivateOnSelect>(
            "shouldActivateOnSelect")
        .template Getter<&InputField::multiLine>("multiLine")
        .template Getter<&InputField::isFocused>("isFocused")
        .template Property<&InputField::caretBlinkRate, &InputField::SetCaretBlinkRate>("caretBlinkRate")
        .template Property<&InputField::caretWidth, &InputField::SetCaretWidth>("caretWidth")
        .template Property<&InputField::caretColor, &InputField::SetCaretColor>("caretColor")
        .template Property<&InputField::selectionColor, &InputField::SetSelectionColor>("selectionColor")
        .template Getter<&ValueChangedOf>("onValueChanged")
        .template Getter<&EndEditOf>("onEndEdit")
        .template Getter<&SubmitOf>("onSubmit")
        .template Property<&HasValidator, &SetValidator>("onValidateInput")
        .template Method<&InputField::ActivateInputField>("ActivateInputField")
        .template Method<&InputField::DeactivateInputField>("DeactivateInputField")
        .template Method<&InputField::MoveTextStart>("MoveTextStart")
        .template Method<&InputField::MoveTextEnd>("MoveTextEnd")
        .template Method<&InputField::ForceLabelUpdate>("ForceLabelUpdate");
  });
  b.Class<InputField::SubmitEvent>("engine.UI.InputField.SubmitEvent", NativeBaseOf<engine::UIEvent<std::string>>{});
  b.Delegate<int(const std::string&, int, int)>("engine.UI.InputField.OnValidateInput");

  b.Class<InputFieldEx>("engine.UI.InputFieldEx", [](auto& c) {
    c.template Method<&InputFieldEx::GetEmjText>("GetEmjText")
        .template SelfMethod<&InsertStrHere>("InsertStr")
        .template SelfMethod<&InsertStrAt>("InsertStr")
        .template Method<&InputFieldEx::InsertEmj>("InsertEmj")
        .template Method<&InputFieldEx::MoveTextEnd>("MoveTextEnd")
        .template Property<&HasAddChar, &SetAddChar>("onAddOneChar")
        .template Property<&KeyboardKindOf, &SetKeyboardKindOf>("customKeyboardType")
        .template Field<&InputFieldEx::m_isSupportEmoji>("m_isSupportEmoji")
        .template Field<&InputFieldEx::m_removeEmoji>("m_removeEmoji")
        .template Field<&InputFieldEx::m_isLimitNewLine>("m_isLimitNewLine")
        .template Field<&InputFieldEx::m_limitNewLineNub>("m_limitNewLineNub");
  });
  b.Class<InputField::OnChangeEvent>("engine.UI.InputFieldEx.OnChangeEvent",
                                     NativeBaseOf<engine::UIEvent<std::string>>{});
  b.Class<InputFieldExSubmitEvent>("engine.UI.InputFieldEx.SubmitEvent", NativeBaseOf<engine::UIEvent<std::string>>{},
                                   [](auto& c) { c.template Constructor<>(); });
  b.Delegate<void(int, int)>("engine.UI.InputFieldEx.OnAddCharEvent");
  b.Delegate<int(const std::string&, int, int)>("engine.UI.InputFieldEx.OnValidateInput");

  b.Class<engine::Toggle>("engine.UI.Toggle", [](auto& c) {
    c.template Property<&IsOnOf, &SetIsOnOf>("isOn")
        .template Method<&engine::Toggle::SetIsOnWithoutNotify>("SetIsOnWithoutNotify")
        .template Property<&engine::Toggle::group, &engine::Toggle::SetGroup>("group")
        .template Property<&engine::Toggle::graphic, &engine::Toggle::SetGraphic>("graphic")
        .template Getter<&ToggleChangedOf>("onValueChanged");
  });
  b.Class<engine::Toggle::ToggleEvent>("engine.UI.Toggle.ToggleEvent", NativeBaseOf<engine::UIEvent<bool>>{});
  b.Class<engine::ToggleGroup>("engine.UI.ToggleGroup", [](auto& c) {
    c.template Property<&engine::ToggleGroup::allowSwitchOff, &engine::ToggleGroup::SetAllowSwitchOff>(
         "allowSwitchOff")
        .template Method<&engine::ToggleGroup::AnyTogglesOn>("AnyTogglesOn")
        .template Method<&engine::ToggleGroup::SetAllTogglesOff>("SetAllTogglesOff",
                                                                 cobalt::lua::Defaults(true));
  });
  b.Class<ToggleGroupEx>("engine.UI.ToggleGroupEx", [](auto& c) {
    c.template Method<&ToggleGroupEx::RegValueSelected>("RegValueSelected")
        .template Method<&ToggleGroupEx::Refresh>("Refresh")
        .template Method<&ToggleGroupEx::OpenToggle>("OpenToggle")
        .template Field<&ToggleGroupEx::m_bSound>("m_bSound")
        .template Field<&ToggleGroupEx::m_soundName>("m_soundName")
        .template Field<&ToggleGroupEx::currIndex>("currIndex")
        .template Field<&ToggleGroupEx::checkColor>("checkColor")
        .template Field<&ToggleGroupEx::uncheckColor>("uncheckColor")
        .template Field<&ToggleGroupEx::names>("names");
  });

  b.Class<engine::Dropdown>("engine.UI.Dropdown", [](auto& c) {
    c.template Property<&DropdownValueOf, &SetDropdownValueOf>("value")
        .template Method<&engine::Dropdown::SetValueWithoutNotify>("SetValueWithoutNotify")
        .template Getter<&OptionTextsOf>("options")
        .template SelfMethod<&AddOptionTexts>("AddOptions")
        .template Method<&engine::Dropdown::ClearOptions>("ClearOptions")
        .template Method<&engine::Dropdown::RefreshShownValue>("RefreshShownValue")
        .template Method<&engine::Dropdown::Show>("Show")
        .template Method<&engine::Dropdown::Hide>("Hide")
        .template Property<&engine::Dropdown::captionText, &engine::Dropdown::SetCaptionText>("captionText")
        .template Property<&engine::Dropdown::itemText, &engine::Dropdown::SetItemText>("itemText")
        .template Property<&engine::Dropdown::templateRect, &engine::Dropdown::SetTemplate>("template")
        .template Getter<&DropdownChangedOf>("onValueChanged");
  });
  b.Class<engine::Dropdown::DropdownEvent>("engine.UI.Dropdown.DropdownEvent", NativeBaseOf<engine::UIEvent<int>>{});
  b.Class<DropdownEx>("engine.UI.DropdownEx", [](auto& c) {
    c.template Property<&DropdownClickOf, &SetDropdownClickOf>("onClick")
        .template Property<&DropdownHideOf, &SetDropdownHideOf>("onHideClick")
        .template Method<&DropdownEx::GetSelectDropdownItemText>("GetSelectDropdownItemText")
        .template Method<&DropdownEx::UpdateSelectItemColor>("UpdateSelectItemColor")
        .template Field<&DropdownEx::IsSetSelectTxtColor>("IsSetSelectTxtColor")
        .template Field<&DropdownEx::normalColor>("normalColor")
        .template Field<&DropdownEx::selectColor>("selectColor");
  });
  b.Class<DropdownEx::ButtonClickedEvent>("engine.UI.DropdownEx.ButtonClickedEvent", NativeBaseOf<engine::UIEvent<>>{});
  b.Class<DropdownEx::ButtonHideEvent>("engine.UI.DropdownEx.ButtonHideEvent", NativeBaseOf<engine::UIEvent<>>{});

  b.Class<engine::Slider>("engine.UI.Slider", [](auto& c) {
    c.template Property<&SliderValueOf, &SetSliderValueOf>("value")
        .template Property<&engine::Slider::minValue, &engine::Slider::SetMinValue>("minValue")
        .template Property<&engine::Slider::maxValue, &engine::Slider::SetMaxValue>("maxValue")
        .template Property<&engine::Slider::wholeNumbers, &engine::Slider::SetWholeNumbers>("wholeNumbers")
        .template Property<&engine::Slider::normalizedValue, &engine::Slider::SetNormalizedValue>("normalizedValue")
        .template Property<&SliderDirectionOf, &SetSliderDirectionOf>("direction")
        .template SelfMethod<&SetSliderDirectionLayout>("SetDirection")
        .template Property<&engine::Slider::fillRect, &engine::Slider::SetFillRect>("fillRect")
        .template Property<&engine::Slider::handleRect, &engine::Slider::SetHandleRect>("handleRect")
        .template Method<&engine::Slider::SetValueWithoutNotify>("SetValueWithoutNotify")
        .template Getter<&SliderChangedOf>("onValueChanged");
  });
  b.Class<engine::Slider::SliderEvent>("engine.UI.Slider.SliderEvent", NativeBaseOf<engine::UIEvent<float>>{});
  b.Class<SliderInt>("engine.UI.SliderInt", [](auto& c) {
    c.template Property<&SliderInt::minValue, &SliderInt::SetMinValue>("minValue")
        .template Property<&SliderInt::maxValue, &SliderInt::SetMaxValue>("maxValue")
        .template Property<&SliderIntValueOf, &SetSliderIntValueOf>("value")
        .template Property<&NormalizedOf, &SetNormalizedOf>("normalizedValue")
        .template Property<&DirectionOf, &SetDirectionOf>("direction")
        .template SelfMethod<&SetDirectionLayout>("SetDirection")
        .template Property<&SliderInt::fillRect, &SliderInt::SetFillRect>("fillRect")
        .template Property<&SliderInt::handleRect, &SliderInt::SetHandleRect>("handleRect")
        .template Method<&SliderInt::SetValueWithoutNotify>("SetValueWithoutNotify")
        .template Getter<&StepSizeOf>("stepSize")
        .template Getter<&SliderIntChangedOf>("onValueChanged");
  });
  b.Class<SliderInt::SliderIntEvent>("engine.UI.SliderInt.SliderIntEvent", NativeBaseOf<engine::UIEvent<int>>{});
  b.Class<EmptyRaycast>("engine.UI.EmptyRaycast", [](auto& c) {
    c.template Getter<&MaskMaterialOf>("m_Mask").template Method<&EmptyRaycast::GetModifiedMaterial>(
        "GetModifiedMaterial");
  });

  b.StaticClass<engine::TouchScreenKeyboard>("engine.TouchScreenKeyboard", [](auto& c) {
    c.template StaticGetter<&KeyboardVisible>("visible").template StaticGetter<&KeyboardSupported>("isSupported");
  });
  b.Enum<engine::TouchScreenKeyboard::Status>("engine.TouchScreenKeyboard.Status", [](auto& e) {
    using S = engine::TouchScreenKeyboard::Status;
    e.Value("Visible", S::Visible).Value("Done", S::Done).Value("Canceled", S::Canceled);
    e.Value("LostFocus", S::LostFocus);
  });

  b.Class<UITab>("UITab", [](auto& c) {
    c.template SelfMethod<&TabSetText>("SetText")
        .template SelfMethod<&TabSetTextColor>("SetText")
        .template Method<&UITab::SetTextColor>("SetTextColor")
        .template Method<&UITab::SetIcon>("SetIcon")
        .template Getter<&UITab::index>("m_Index")
        .template Getter<&UITab::isSelected>("m_IsSelected");
  });
  b.Class<UITabController>("UITabController", [](auto& c) {
    c.template SelfMethod<&InitTabs>("Init")
        .template Method<&UITabController::Refresh>("Refresh")
        .template Method<&UITabController::OnTabChange>("OnTabChange");
  });
  b.Class<UITabButtonGroup>("UITabButtonGroup", [](auto& c) {
    c.template Method<&UITabButtonGroup::SelectTab>("SelectTab")
        .template Method<&UITabButtonGroup::UnselectTab>("UnselectTab")
        .template Field<&UITabButtonGroup::onTabSelected>("onTabSelected")
        .template Field<&UITabButtonGroup::currentSelectIndex>("currentSelectIndex");
  });
  b.Delegate<void(UITab*, int)>("System.Action_UITab_int");
  b.Delegate<bool(UITab*, int)>("System.Func_UITab_int_bool");
}

}  // namespace Lumora::GameFramework::LuaExport
