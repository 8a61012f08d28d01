// Exported types of the text widgets: the countdown texts, the typewriter,
// the flip text and the tweened number.
#include <string>

#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"
#include "luabind/LuaFunction.h"
#include "ui/TextCountdown.h"
#include "ui/TextEx.h"
#include "ui/Typewriter.h"
#include "ui/UIFlipText.h"
#include "ui/UITweenNumber.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

// These four wrappers give the Getter entries at the end of ExportTextWidgets a plain function
// each. They take the number by const reference and have no matching setter, so scripts read these
// values as properties but cannot assign them.
bool TweenIsPlaying(const UITweenNumber& n) { return n.IsPlaying(); }
bool TweenIsPaused(const UITweenNumber& n) { return n.IsPaused(); }
int TweenCurrentNumber(const UITweenNumber& n) { return n.CurrentNumber(); }
float TweenElapsedTime(const UITweenNumber& n) { return n.ElapsedTime(); }

}  // namespace

void ExportTextWidgets(BinderTable& b) {
  // The three countdown types are bound one by one with no shared helper, so a member added to one
  // of them does not appear on the others.
  b.Class<TextCountdown>("TextCountdown", [](auto& c) {
    // The builder's type is deduced from auto, so the word "template" is required before each
    // member template. Without it the compiler would read the following "<" as a comparison.
    c.template Method<&TextCountdown::CreateTextCountdown>("CreateTextCountdown")
        .template Method<&TextCountdown::SetTextWithHourMinute>("SetTextWithHourMinute")
        .template Method<&TextCountdown::SetTextWithMinuteSecond>("SetTextWithMinuteSecond")
        .template Field<&TextCountdown::Text>("Text");
  });

  b.Class<TextCountdownFull>("TextCountdownFull", [](auto& c) {
    using F = TextCountdownFull;
    // None of the formats bound here is on TextCountdown, which offers only hour-minute and
    // minute-second. Scripts that switch between the two types must switch the setter they call as
    // well.
    c.template Method<&F::CreateTextCountdown>("CreateTextCountdown")
        .template Method<&F::SetTextWithDayHourMinuteSecond>("SetTextWithDayHourMinuteSecond")
        .template Method<&F::SetTextWithDayHourMinute>("SetTextWithDayHourMinute")
        .template Method<&F::SetTextWithHourMinuteSecond>("SetTextWithHourMinuteSecond")
        .template Field<&F::Text>("Text");
  });

  b.Class<TextCountdownI18N>("TextCountdownI18N", [](auto& c) {
    using I = TextCountdownI18N;
    // This type carries all five formats of the other two, and adds SetI18NTimeFormat and the
    // I18NKey field.
    c.template Method<&I::CreateTextCountdown>("CreateTextCountdown")
        .template Method<&I::SetI18NTimeFormat>("SetI18NTimeFormat")
        .template Method<&I::SetTextWithDayHourMinuteSecond>("SetTextWithDayHourMinuteSecond")
        .template Method<&I::SetTextWithDayHourMinute>("SetTextWithDayHourMinute")
        .template Method<&I::SetTextWithHourMinuteSecond>("SetTextWithHourMinuteSecond")
        .template Method<&I::SetTextWithHourMinute>("SetTextWithHourMinute")
        .template Method<&I::SetTextWithMinuteSecond>("SetTextWithMinuteSecond")
        .template Field<&I::I18NKey>("I18NKey")
        .template Field<&I::Text>("Text");
  });

  b.Class<Typewriter>("Typewriter", [](auto& c) {
    using T = Typewriter;
    // StartTypewriting is overloaded, so its bare address would be ambiguous and each cast selects
    // one form. Both go under the same script name and differ in argument count: text and a float,
    // or the same with a bool after them.
    c.template Method<static_cast<void (T::*)(const std::string&, float)>(&T::StartTypewriting)>("StartTypewriting")
        .template Method<static_cast<void (T::*)(const std::string&, float, bool)>(&T::StartTypewriting)>(
            "StartTypewriting")
        .template Method<&T::EndTypewriting>("EndTypewriting")
        .template Method<&T::StopTypewriting>("StopTypewriting")
        .template Field<&T::isReversePlay>("isReversePlay")
        .template Field<&T::OnTypeWriteEnd>("OnTypeWriteEnd");
  });

  b.Class<UIFlipText>("UIFlipText", [](auto& c) {
    // The period can be changed in two ways: SetPeriod runs the native method, while assigning the
    // period field writes the member and runs nothing else.
    c.template Method<&UIFlipText::InitText>("InitText")
        .template Method<&UIFlipText::SetText>("SetText")
        .template Method<&UIFlipText::UpdateText>("UpdateText")
        .template Method<&UIFlipText::SetPeriod>("SetPeriod")
        .template Method<&UIFlipText::Reset>("Reset")
        .template Field<&UIFlipText::period>("period");
  });

  b.Class<UITweenNumber>("UITweenNumber", [](auto& c) {
    using N = UITweenNumber;
    // The three Play forms take zero, three and two arguments, so the count alone tells them
    // apart: Play(0, 100, 2.0) fits the int, int, float form and Play(100, 2.0) the int, float
    // form. A further overload with one of these counts would have to be told apart by argument
    // type.
    c.template Method<static_cast<void (N::*)()>(&N::Play)>("Play")
        .template Method<static_cast<void (N::*)(int, int, float)>(&N::Play)>("Play")
        .template Method<static_cast<void (N::*)(int, float)>(&N::Play)>("Play")
        .template Method<&N::Pause>("Pause")
        .template Method<&N::Resume>("Resume")
        .template Method<&N::Stop>("Stop")
        .template Method<&N::UpdateAnimation>("UpdateAnimation")
        .template Method<&N::SetFormatTextFunc>("SetFormatTextFunc")
        .template Method<&N::SetOnAnimationEnd>("SetOnAnimationEnd")
        .template Method<&N::SetOnNumberChanged>("SetOnNumberChanged")
        .template Getter<&TweenIsPlaying>("IsPlaying")
        .template Getter<&TweenIsPaused>("IsPaused")
        .template Getter<&TweenCurrentNumber>("CurrentNumber")
        .template Getter<&TweenElapsedTime>("ElapsedTime")
        .template Field<&N::m_BeginNumber>("m_BeginNumber")
        .template Field<&N::m_EndNumber>("m_EndNumber")
        .template Field<&N::m_Duration>("m_Duration");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
