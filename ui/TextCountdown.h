// Countdown texts: components on an extended text control that turn a number
// of seconds into a clock text whenever the scripts call a setter (they keep
// no clock of their own). TextCountdown assigns an interned copy, so equal
// texts share one string; TextCountdownFull adds days through the scripts'
// day format (event 906) and writes through a pooled string of power-of-two
// length padded with U+0000, owned until the next text or its destruction;
// TextCountdownI18N wraps the clock in the sentence of event 907.
//
// The hour is the hour within the day and negative times count as 0. Every
// setter does nothing without a text. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Lumora::GameFramework {

class FastString;
class TextEx;

// A time in seconds split into its clock fields.
struct CountdownTime {
  int day = 0;
  int hour = 0;  // within the day
  int minute = 0;
  int second = 0;
  static CountdownTime Split(int timeSeconds);
};

// The clock texts, each built in the caller's open FastString scope. An empty
// day format leaves the days out.
namespace CountdownClock {
FastString& HourMinute(const CountdownTime& t);
FastString& MinuteSecond(const CountdownTime& t);
FastString& HourMinuteSecond(const CountdownTime& t, bool hideHourIfZero);
FastString& DayHourMinute(const CountdownTime& t, std::string_view dayFormat);
FastString& DayHourMinuteSecond(const CountdownTime& t, bool hideHourIfZero, std::string_view dayFormat);
}  // namespace CountdownClock

class TextCountdown : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TextCountdown"; }
  void Transfer(engine::Serializer& s) override;

  // The component on the text's object, or a new one there writing to it.
  static TextCountdown* CreateTextCountdown(TextEx* text);

  void SetTextWithHourMinute(int timeSeconds);
  void SetTextWithMinuteSecond(int timeSeconds);

  engine::Ref<TextEx> Text;
};

class TextCountdownFull : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TextCountdownFull"; }
  void Transfer(engine::Serializer& s) override;

  // Get or add; a TextCountdownI18N on the object counts as one.
  static TextCountdownFull* CreateTextCountdown(TextEx* text);

  virtual void SetTextWithDayHourMinuteSecond(int timeSeconds, bool hideHourIfZero);
  virtual void SetTextWithDayHourMinute(int timeSeconds);
  virtual void SetTextWithHourMinuteSecond(int timeSeconds, bool hideHourIfZero);

  // The shared day format, asked of the scripts (event 906) while it is
  // empty. An answer that is not text raises std::bad_any_cast to the caller.
  static const std::string& GetI18NDayTimeFormat();
  // Forgets the shared day format (a fresh Lua state, tests).
  static void ResetI18NDayTimeFormat();

  // The pooled string shown now (empty before the first text).
  const std::string& cachedString() const { return _cachedString; }

  engine::Ref<TextEx> Text;

 protected:
  void OnDestroy() override;
  // Logs texts of 128 characters or more, then shows the text through a
  // pooled string; the one shown before goes back to the pool.
  void ApplyText(std::string_view text);

 private:
  void ReleaseCached();

  std::string _cachedString;
  static inline std::string _I18NDayTimeFormat;
};

class TextCountdownI18N : public TextCountdownFull {
 public:
  std::string TypeName() const override { return "TextCountdownI18N"; }
  void Transfer(engine::Serializer& s) override;

  // Get or add; a non-empty format is set with SetI18NTimeFormat.
  static TextCountdownI18N* CreateTextCountdown(TextEx* text, const std::string& i18NTimeFormat);

  // Sets the sentence format and clears I18NKey.
  void SetI18NTimeFormat(const std::string& i18NTimeFormat);
  const std::string& i18NTimeFormat() const { return _i18NTimeFormat; }

  void SetTextWithDayHourMinuteSecond(int timeSeconds, bool hideHourIfZero) override;
  void SetTextWithDayHourMinute(int timeSeconds) override;
  void SetTextWithHourMinuteSecond(int timeSeconds, bool hideHourIfZero) override;
  void SetTextWithHourMinute(int timeSeconds);
  void SetTextWithMinuteSecond(int timeSeconds);

  std::string I18NKey;
  std::string _i18NTimePlaceholder;

 private:
  // The sentence format, asked of the scripts (event 907) while empty.
  const std::string& TimeFormat();
  void ApplySentence(const FastString& clock);

  std::string _i18NTimeFormat;
};

}  // namespace Lumora::GameFramework
