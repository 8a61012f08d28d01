// Tests of DateTime: calendar conversion from and to Unix time (leap days, before 1970), the
// clock readings, and .NET custom and standard date-time patterns in the invariant culture.
#include "engine/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/StringFormat.h"

namespace engine {
namespace {

TEST(DateTimeTest, UnixMillisecondsToUtcFields) {
  struct Case {
    int64_t ms;
    int year, month, day, hour, minute, second, millisecond, dayOfWeek;
  };
  const std::vector<Case> cases = {
      {0, 1970, 1, 1, 0, 0, 0, 0, 4},                     // a Thursday
      {951782400000, 2000, 2, 29, 0, 0, 0, 0, 2},         // leap day of a 400-year
      {1709993107042, 2024, 3, 9, 14, 5, 7, 42, 6},       // a Saturday
      {-1, 1969, 12, 31, 23, 59, 59, 999, 3},             // just before the epoch
      {4102444799999, 2099, 12, 31, 23, 59, 59, 999, 4},  // end of the century
      {-62135596800000, 1, 1, 1, 0, 0, 0, 0, 1},          // 0001-01-01 was a Monday
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    const DateTime t = DateTime::FromUnixMilliseconds(c.ms, false);
    EXPECT_EQ(t.year, c.year);
    EXPECT_EQ(t.month, c.month);
    EXPECT_EQ(t.day, c.day);
    EXPECT_EQ(t.hour, c.hour);
    EXPECT_EQ(t.minute, c.minute);
    EXPECT_EQ(t.second, c.second);
    EXPECT_EQ(t.millisecond, c.millisecond);
    EXPECT_EQ(t.dayOfWeek, c.dayOfWeek);
    EXPECT_FALSE(t.local);
    EXPECT_EQ(t.ToUnixMilliseconds(), c.ms);
    EXPECT_EQ(DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second,
                                  c.millisecond),
              t);
  }
}

// Runs the body under a fixed local time zone (US Eastern, with its daylight-saving rule),
// restoring the process's zone afterwards.
class EasternTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    m_hadTz = tz != nullptr;
    if (m_hadTz) m_oldTz = tz;
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
  }
  void TearDown() override {
    if (m_hadTz) {
      setenv("TZ", m_oldTz.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool m_hadTz = false;
  std::string m_oldTz;
};

TEST_F(EasternTimeTest, LocalFieldsFollowTheZoneAndRoundTrip) {
  // 2024-03-09T14:05:07.042Z is 09:05 EST; 2024-07-01T02:13:20.123Z is 22:13 EDT the day before.
  const DateTime winter = DateTime::FromUnixMilliseconds(1709993107042, true);
  EXPECT_TRUE(winter.local);
  EXPECT_EQ(winter.Format("yyyy-MM-dd HH:mm:ss.fff ddd zzz"), "2024-03-09 09:05:07.042 Sat -05:00");
  EXPECT_EQ(winter.Format("z zz K"), "-5 -05 -05:00");
  // The universal patterns show the instant in UTC.
  EXPECT_EQ(winter.Format("u"), "2024-03-09 14:05:07Z");
  EXPECT_EQ(winter.Format("r"), "Sat, 09 Mar 2024 14:05:07 GMT");

  const DateTime summer = DateTime::FromUnixMilliseconds(1719800000123, true);
  EXPECT_EQ(summer.Format("yyyy-MM-dd HH:mm:ss.fff ddd zzz"), "2024-06-30 22:13:20.123 Sun -04:00");

  for (int64_t ms : {int64_t{0}, int64_t{1709993107042}, int64_t{1719800000123}, int64_t{-5001}}) {
    const DateTime t = DateTime::FromUnixMilliseconds(ms, true);
    EXPECT_EQ(t.ToUnixMilliseconds(), ms) << ms;
    EXPECT_EQ(DateTime::FromParts(t.year, t.month, t.day).dayOfWeek, t.dayOfWeek) << ms;
  }
  const DateTime built = DateTime::FromParts(2024, 3, 9, 9, 5, 7, 42, true);
  EXPECT_EQ(built.ToUnixMilliseconds(), 1709993107042);
}

TEST(DateTimeTest, ClockReadingsAreCurrent) {
  using namespace std::chrono;
  const int64_t before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const DateTime utc = DateTime::UtcNow();
  const DateTime local = DateTime::Now();
  const int64_t after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  EXPECT_FALSE(utc.local);
  EXPECT_TRUE(local.local);
  EXPECT_GE(utc.ToUnixMilliseconds(), before);
  EXPECT_LE(utc.ToUnixMilliseconds(), after);
  EXPECT_GE(local.ToUnixMilliseconds(), before);
  EXPECT_LE(local.ToUnixMilliseconds(), after);
}

TEST(DateTimeTest, CustomPatterns) {
  const DateTime t = DateTime::FromParts(2024, 3, 9, 14, 5, 7, 42);  // a Saturday
  const DateTime morning = DateTime::FromParts(2007, 11, 25, 0, 30, 0, 500);
  struct Case {
    const DateTime* t;
    const char* pattern;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {&t, "yyyyMMdd_HHmmss", "20240309_140507"},
      {&t, "yyyy-MM-dd_HH-mm-ss", "2024-03-09_14-05-07"},
      {&t, "HH:mm:ss.fff", "14:05:07.042"},
      {&t, "yy y yyy yyyyy", "24 24 2024 02024"},
      {&t, "M MM MMM MMMM", "3 03 Mar March"},
      {&t, "d dd ddd dddd", "9 09 Sat Saturday"},
      {&t, "h hh H HH", "2 02 14 14"},
      {&t, "m mm s ss", "5 05 7 07"},
      {&t, "f ff fff ffff fffffff", "0 04 042 0420 0420000"},
      {&t, "t tt", "P PM"},
      {&morning, "h:mm tt", "12:30 AM"},
      {&morning, "HH:mm:ss.F", "00:30:00.5"},
      {&morning, "ss.FFF|ss.FF", "00.5|00.5"},
      {&t, "ss.FFF", "07.042"},
      {&morning, "HH:mm:ss.FF", "00:30:00.5"},
      {&t, "HH:mm:ss.F", "14:05:07"},  // a zero fraction drops its point too
      {&t, "'yyyy' \"MM\" \\d", "yyyy MM d"},
      {&t, "'it\\'s' dd", "it's 09"},
      {&t, "%d", "9"},
      {&t, "%M/%d", "3/9"},
      {&t, "yyyy\xE5\xB9\xB4MM\xE6\x9C\x88", "2024\xE5\xB9\xB4" "03\xE6\x9C\x88"},  // 年 月 copied
      {&t, "[HH:mm:ss]", "[14:05:07]"},
      {&t, "g", "03/09/2024 14:05"},  // one character: the standard pattern
      {&t, "gg yyyy", "A.D. 2024"},
      {&t, "%K", "Z"},
      {&t, "zzz", "+00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.t->Format(c.pattern), c.expected) << c.pattern;
  }
}

TEST(DateTimeTest, StandardPatterns) {
  const DateTime t = DateTime::FromParts(2024, 3, 9, 14, 5, 7, 42);
  struct Case {
    const char* pattern;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"d", "03/09/2024"},
      {"D", "Saturday, 09 March 2024"},
      {"f", "Saturday, 09 March 2024 14:05"},
      {"F", "Saturday, 09 March 2024 14:05:07"},
      {"g", "03/09/2024 14:05"},
      {"G", "03/09/2024 14:05:07"},
      {"M", "March 09"},
      {"o", "2024-03-09T14:05:07.0420000Z"},
      {"r", "Sat, 09 Mar 2024 14:05:07 GMT"},
      {"s", "2024-03-09T14:05:07"},
      {"t", "14:05"},
      {"T", "14:05:07"},
      {"u", "2024-03-09 14:05:07Z"},
      {"y", "2024 March"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.Format(c.pattern), c.expected) << c.pattern;
  }
  EXPECT_EQ(t.ToString(), "03/09/2024 14:05:07");
  EXPECT_EQ(t.Format(""), t.ToString());
}

TEST(DateTimeTest, MalformedPatternsThrow) {
  const DateTime t = DateTime::FromParts(2024, 3, 9);
  for (const char* pattern : {"'open", "\"open", "HH\\", "%", "%%", "ffffffff", "Q", "yyyy 'x\\"}) {
    EXPECT_THROW(t.Format(pattern), FormatError) << pattern;
  }
}

}  // namespace
}  // namespace engine
