#include "ui/TextCountdown.h"

#include <algorithm>
#include <any>
#include <bit>
#include <utility>

#include <fmt/format.h>

#include "core/FastString.h"
#include "core/StringExtensionEx.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serializer.h"
#include "engine/Utf.h"
#include "lua/LuaEventMgr.h"
#include "luabind/StringPool.h"
#include "ui/TextEx.h"

namespace Lumora::GameFramework {

namespace {

// In characters (UTF-16 units, as the text control counts them), not bytes.
constexpr size_t kLongText = 128;

template <typename T>
T* GetOrAddOn(TextEx* text) {
  if (!text) return nullptr;
  engine::GameObject* go = text->gameObject();
  if (T* existing = go->GetComponent<T>()) return existing;
  T* added = go->AddComponent<T>();
  added->Text = text;
  return added;
}

}  // namespace

CountdownTime CountdownTime::Split(int timeSeconds) {
  const int t = std::max(timeSeconds, 0);
  return CountdownTime{t / 86400, t / 3600 % 24, t / 60 % 60, t % 60};
}

namespace CountdownClock {

FastString& HourMinute(const CountdownTime& t) {
  return FastString::Format("{0}:{1}", FastString::FormatInt(t.hour, 2), FastString::FormatInt(t.minute, 2));
}

FastString& MinuteSecond(const CountdownTime& t) {
  return FastString::Format("{0}:{1}", FastString::FormatInt(t.minute, 2), FastString::FormatInt(t.second, 2));
}

FastString& HourMinuteSecond(const CountdownTime& t, bool hideHourIfZero) {
  if (hideHourIfZero && t.hour <= 0) return MinuteSecond(t);
  return FastString::Format("{0}:{1}:{2}", FastString::FormatInt(t.hour, 2), FastString::FormatInt(t.minute, 2),
                            FastString::FormatInt(t.second, 2));
}

FastString& DayHourMinute(const CountdownTime& t, std::string_view dayFormat) {
  if (t.day <= 0 || dayFormat.empty()) return HourMinute(t);
  return FastString::Format(dayFormat, FastString::From(t.day), HourMinute(t));
}

FastString& DayHourMinuteSecond(const CountdownTime& t, bool hideHourIfZero, std::string_view dayFormat) {
  if (t.day <= 0) return HourMinuteSecond(t, hideHourIfZero);
  // With days the hour is always shown, also when it is zero.
  FastString& clock = HourMinuteSecond(t, false);
  if (dayFormat.empty()) return clock;
  return FastString::Format(dayFormat, FastString::From(t.day), clock);
}

}  // namespace CountdownClock

// --- TextCountdown ---------------------------------------------------------

void TextCountdown::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("Text", Text);
}

TextCountdown* TextCountdown::CreateTextCountdown(TextEx* text) { return GetOrAddOn<TextCountdown>(text); }

void TextCountdown::SetTextWithHourMinute(int timeSeconds) {
  TextEx* text = Text.Get();
  if (!text) return;
  auto scope = FastString::Block();
  text->SetText(CountdownClock::HourMinute(CountdownTime::Split(timeSeconds)).Intern());
}

void TextCountdown::SetTextWithMinuteSecond(int timeSeconds) {
  TextEx* text = Text.Get();
  if (!text) return;
  auto scope = FastString::Block();
  text->SetText(CountdownClock::MinuteSecond(CountdownTime::Split(timeSeconds)).Intern());
}

// --- TextCountdownFull -----------------------------------------------------

void TextCountdownFull::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("Text", Text);
}

TextCountdownFull* TextCountdownFull::CreateTextCountdown(TextEx* text) {
  return GetOrAddOn<TextCountdownFull>(text);
}

const std::string& TextCountdownFull::GetI18NDayTimeFormat() {
  if (_I18NDayTimeFormat.empty()) {
    std::any answer = LuaEventMgr::Instance().InvokeFunc(LuaEventDefine::GET_I18N_DAY_TIME_FORMAT);
    if (answer.has_value()) _I18NDayTimeFormat = std::any_cast<std::string>(std::move(answer));
  }
  return _I18NDayTimeFormat;
}

void TextCountdownFull::ResetI18NDayTimeFormat() { _I18NDayTimeFormat.clear(); }

void TextCountdownFull::SetTextWithDayHourMinuteSecond(int timeSeconds, bool hideHourIfZero) {
  if (!Text.Get()) return;
  auto scope = FastString::Block();
  ApplyText(CountdownClock::DayHourMinuteSecond(CountdownTime::Split(timeSeconds), hideHourIfZero,
                                                GetI18NDayTimeFormat()));
}

void TextCountdownFull::SetTextWithDayHourMinute(int timeSeconds) {
  if (!Text.Get()) return;
  auto scope = FastString::Block();
  ApplyText(CountdownClock::DayHourMinute(CountdownTime::Split(timeSeconds), GetI18NDayTimeFormat()));
}

void TextCountdownFull::SetTextWithHourMinuteSecond(int timeSeconds, bool hideHourIfZero) {
  if (!Text.Get()) return;
  auto scope = FastString::Block();
  ApplyText(CountdownClock::HourMinuteSecond(CountdownTime::Split(timeSeconds), hideHourIfZero));
}

void TextCountdownFull::ApplyText(std::string_view text) {
  TextEx* control = Text.Get();
  if (!control) return;
  if (engine::Utf16Length(text) >= kLongText) engine::Debug::LogError(fmt::format("TextCountdownFull:ApplyText 字符串长度>= 128 {}", text));
  std::string next = cobalt::lua::StringPool::Get(std::bit_ceil(text.size()));
  StringExtensionEx::MemcpyPadded(&next, text);
  ReleaseCached();
  _cachedString = std::move(next);
  control->SetText(_cachedString);
}

void TextCountdownFull::ReleaseCached() {
  if (!_cachedString.empty()) cobalt::lua::StringPool::Release(std::exchange(_cachedString, std::string()));
}

void TextCountdownFull::OnDestroy() {
  ReleaseCached();
  engine::Behaviour::OnDestroy();
}

// --- TextCountdownI18N -----------------------------------------------------

void TextCountdownI18N::Transfer(engine::Serializer& s) {
  TextCountdownFull::Transfer(s);
  s.Field("I18NKey", I18NKey);
  s.Field("_i18NTimePlaceholder", _i18NTimePlaceholder);
}

TextCountdownI18N* TextCountdownI18N::CreateTextCountdown(TextEx* text, const std::string& i18NTimeFormat) {
  TextCountdownI18N* countdown = GetOrAddOn<TextCountdownI18N>(text);
  if (countdown && !i18NTimeFormat.empty()) countdown->SetI18NTimeFormat(i18NTimeFormat);
  return countdown;
}

void TextCountdownI18N::SetI18NTimeFormat(const std::string& i18NTimeFormat) {
  _i18NTimeFormat = i18NTimeFormat;
  I18NKey.clear();
}

const std::string& TextCountdownI18N::TimeFormat() {
  if (_i18NTimeFormat.empty()) {
    _i18NTimeFormat =
        LuaEventMgr::Instance().InvokeFunc<std::string>(LuaEventDefine::GET_I18N_TIME_FORMAT, I18NKey, _i18NTimePlaceholder);
  }
  return _i18NTimeFormat;
}

void TextCountdownI18N::ApplySentence(const FastString& clock) { ApplyText(FastString::Format(TimeFormat(), clock)); }

void TextCountdownI18N::SetTextWithDayHourMinuteSecond(int timeSeconds, bool hideHourIfZero) {
  if (!Text.Get() || TimeFormat().empty()) return;
  auto scope = FastString::Block();
  ApplySentence(CountdownClock::DayHourMinuteSecond(CountdownTime::Split(timeSeconds), hideHourIfZero,
                                                    GetI18NDayTimeFormat()));
}

void TextCountdownI18N::SetTextWithDayHourMinute(int timeSeconds) {
  if (!Text.Get() || TimeFormat().empty()) return;
  auto scope = FastString::Block();
  ApplySentence(CountdownClock::DayHourMinute(CountdownTime::Split(timeSeconds), GetI18NDayTimeFormat()));
}

void TextCountdownI18N::SetTextWithHourMinuteSecond(int timeSeconds, bool hideHourIfZero) {
  if (!Text.Get() || TimeFormat().empty()) return;
  auto scope = FastString::Block();
  ApplySentence(CountdownClock::HourMinuteSecond(CountdownTime::Split(timeSeconds), hideHourIfZero));
}

void TextCountdownI18N::SetTextWithHourMinute(int timeSeconds) {
  if (!Text.Get() || TimeFormat().empty()) return;
  auto scope = FastString::Block();
  ApplySentence(CountdownClock::HourMinute(CountdownTime::Split(timeSeconds)));
}

void TextCountdownI18N::SetTextWithMinuteSecond(int timeSeconds) {
  if (!Text.Get() || TimeFormat().empty()) return;
  auto scope = FastString::Block();
  ApplySentence(CountdownClock::MinuteSecond(CountdownTime::Split(timeSeconds)));
}

}  // namespace Lumora::GameFramework
