#include "engine/DateTime.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "engine/StringFormat.h"

namespace engine {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;

const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kDayAbbrev[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",
                                   "May",     "June",     "July",      "August",
                                   "September", "October", "November", "December"};
const char* const kMonthAbbrev[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int WeekdayFromDays(int64_t days) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

DateTime UtcFromMs(int64_t ms) {
  DateTime t;
  const int64_t days = FloorDiv(ms, kMsPerDay);
  int64_t rest = ms - days * kMsPerDay;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3'600'000);
  rest %= 3'600'000;
  t.minute = static_cast<int>(rest / 60'000);
  rest %= 60'000;
  t.second = static_cast<int>(rest / 1000);
  t.millisecond = static_cast<int>(rest % 1000);
  t.dayOfWeek = WeekdayFromDays(days);
  t.local = false;
  return t;
}

int64_t UtcFieldsToMs(const DateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kMsPerDay + int64_t(t.hour) * 3'600'000 +
         int64_t(t.minute) * 60'000 + int64_t(t.second) * 1000 + t.millisecond;
}

// Offset of local time from UTC, in minutes, for the given local wall-clock fields.
int LocalOffsetMinutes(const DateTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;
  // On failure mktime leaves tm_gmtoff at zero, which reads as UTC.
  mktime(&tm);
  return static_cast<int>(tm.tm_gmtoff / 60);
}

DateTime ToUtc(const DateTime& t) {
  return t.local ? UtcFromMs(t.ToUnixMilliseconds()) : t;
}

void AppendNumber(std::string& out, int64_t value, int minDigits) {
  fmt::format_to(std::back_inserter(out), "{:0{}}", value, minDigits);
}

void AppendOffset(std::string& out, int minutes, int tokenLen) {
  out.push_back(minutes < 0 ? '-' : '+');
  if (minutes < 0) minutes = -minutes;
  if (tokenLen == 1) {
    AppendNumber(out, minutes / 60, 1);
  } else {
    AppendNumber(out, minutes / 60, 2);
    if (tokenLen >= 3) {
      out.push_back(':');
      AppendNumber(out, minutes % 60, 2);
    }
  }
}

const char* StandardPattern(char c) {
  switch (c) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M': return "MMMM dd";
    case 'o':
    case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r':
    case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'U': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'y':
    case 'Y': return "yyyy MMMM";
    default: return nullptr;
  }
}

size_t RepeatCount(std::string_view p, size_t i) {
  size_t n = 1;
  while (i + n < p.size() && p[i + n] == p[i]) ++n;
  return n;
}

void FormatCustom(const DateTime& t, std::string_view p, std::string& out) {
  size_t i = 0;
  while (i < p.size()) {
    const char c = p[i];
    const int len = static_cast<int>(RepeatCount(p, i));
    switch (c) {
      case 'h': {
        const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
        AppendNumber(out, h12, len <= 2 ? len : 2);
        i += len;
        break;
      }
      case 'H':
        AppendNumber(out, t.hour, len <= 2 ? len : 2);
        i += len;
        break;
      case 'm':
        AppendNumber(out, t.minute, len <= 2 ? len : 2);
        i += len;
        break;
      case 's':
        AppendNumber(out, t.second, len <= 2 ? len : 2);
        i += len;
        break;
      case 'f':
      case 'F': {
        if (len > 7) throw FormatError("date-time pattern has more than seven fraction digits");
        // Seven digits of the second are ten-millionths; we only keep milliseconds.
        int64_t fraction = int64_t(t.millisecond) * 10'000;
        for (int k = len; k < 7; ++k) fraction /= 10;
        if (c == 'f') {
          AppendNumber(out, fraction, len);
        } else if (fraction != 0) {
          std::string digits = fmt::format("{:0{}}", fraction, len);
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          out += digits;
        } else if (!out.empty() && out.back() == '.') {
          out.pop_back();
        }
        i += len;
        break;
      }
      case 't': {
        const char* designator = t.hour < 12 ? "AM" : "PM";
        if (len == 1) {
          out.push_back(designator[0]);
        } else {
          out += designator;
        }
        i += len;
        break;
      }
      case 'd':
        if (len <= 2) {
          AppendNumber(out, t.day, len);
        } else {
          const int dow = ((t.dayOfWeek % 7) + 7) % 7;
          out += len == 3 ? kDayAbbrev[dow] : kDayNames[dow];
        }
        i += len;
        break;
      case 'M':
        if (len <= 2) {
          AppendNumber(out, t.month, len);
        } else {
          const int m = (t.month >= 1 && t.month <= 12) ? t.month - 1 : 0;
          out += len == 3 ? kMonthAbbrev[m] : kMonthNames[m];
        }
        i += len;
        break;
      case 'y':
        if (len <= 2) {
          AppendNumber(out, t.year % 100, len);
        } else {
          AppendNumber(out, t.year, len);
        }
        i += len;
        break;
      case 'g':
        out += "A.D.";
        i += len;
        break;
      case 'z':
        AppendOffset(out, t.local ? LocalOffsetMinutes(t) : 0, len);
        i += len;
        break;
      case 'K':
        if (t.local) {
          AppendOffset(out, LocalOffsetMinutes(t), 3);
        } else {
          out.push_back('Z');
        }
        i += 1;
        break;
      case '\'':
      case '"': {
        size_t k = i + 1;
        bool closed = false;
        while (k < p.size()) {
          if (p[k] == c) {
            closed = true;
            ++k;
            break;
          }
          if (p[k] == '\\') {
            if (k + 1 >= p.size()) break;
            ++k;
          }
          out.push_back(p[k]);
          ++k;
        }
        if (!closed) throw FormatError("date-time pattern has an unterminated quoted literal");
        i = k;
        break;
      }
      case '%':
        if (i + 1 >= p.size() || p[i + 1] == '%') {
          throw FormatError("date-time pattern has a '%' without a specifier after it");
        }
        FormatCustom(t, p.substr(i + 1, 1), out);
        i += 2;
        break;
      case '\\':
        if (i + 1 >= p.size()) throw FormatError("date-time pattern ends with a backslash");
        out.push_back(p[i + 1]);
        i += 2;
        break;
      default:
        out.push_back(c);
        i += 1;
        break;
    }
  }
}

}  // namespace

DateTime DateTime::Now() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return FromUnixMilliseconds(ms, true);
}

DateTime DateTime::UtcNow() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return FromUnixMilliseconds(ms, false);
}

DateTime DateTime::FromUnixMilliseconds(int64_t ms, bool local) {
  if (!local) return UtcFromMs(ms);
  const int64_t secs = FloorDiv(ms, 1000);
  const std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  // Out of the C library's range: keep the UTC reading rather than garbage.
  if (localtime_r(&tt, &tm) == nullptr) return UtcFromMs(ms);
  DateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.millisecond = static_cast<int>(ms - secs * 1000);
  t.dayOfWeek = tm.tm_wday;
  t.local = true;
  return t;
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond, bool local) {
  DateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  t.millisecond = millisecond;
  t.dayOfWeek = WeekdayFromDays(DaysFromCivil(year, month, day));
  t.local = local;
  return t;
}

int64_t DateTime::ToUnixMilliseconds() const {
  if (!local) return UtcFieldsToMs(*this);
  // The local offset at these wall-clock fields turns them into an instant.
  return UtcFieldsToMs(*this) - int64_t(LocalOffsetMinutes(*this)) * 60'000;
}

std::string DateTime::Format(std::string_view pattern) const {
  std::string out;
  if (pattern.empty()) pattern = "G";
  if (pattern.size() == 1) {
    const char* standard = StandardPattern(pattern[0]);
    if (standard == nullptr) {
      throw FormatError(fmt::format("'{}' is not a standard date-time pattern", pattern));
    }
    // These patterns always show universal time.
    const char c = pattern[0];
    const bool universal = c == 'r' || c == 'R' || c == 'u' || c == 'U';
    FormatCustom(universal ? ToUtc(*this) : *this, standard, out);
    return out;
  }
  FormatCustom(*this, pattern, out);
  return out;
}

std::string DateTime::ToString() const { return Format("G"); }

}  // namespace engine
