// A calendar date and time of day to the millisecond, read from the system clock or
// built from Unix time, and written with .NET-style date-time patterns (invariant culture).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
  int year = 1;
  int month = 1;        // 1..12
  int day = 1;          // 1..31
  int hour = 0;         // 0..23
  int minute = 0;
  int second = 0;
  int millisecond = 0;  // 0..999
  int dayOfWeek = 1;    // 0 = Sunday .. 6 = Saturday (0001-01-01 was a Monday)
  // True when the fields are local wall-clock time, false when they are UTC.
  bool local = false;

  // Local time of the system clock.
  static DateTime Now();
  static DateTime UtcNow();
  // Milliseconds since 1970-01-01T00:00:00Z, as local time or as UTC.
  static DateTime FromUnixMilliseconds(int64_t ms, bool local);
  // From its parts (Gregorian calendar); the day of week is worked out.
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0, int millisecond = 0, bool local = false);

  // The instant these fields name: UTC fields directly, local ones through the time zone.
  int64_t ToUnixMilliseconds() const;

  // Custom patterns: yyyy yy y, MM M MMM MMMM, dd d ddd dddd, HH H hh h, mm m, ss s,
  // f..fffffff and F..FFFFFFF (second fractions), t tt, g (era), K, z zz zzz (local offset),
  // ':' and '/', '...' and "..." literals, backslash escape, %c for a lone specifier; any other
  // character is copied. A one-character pattern is a standard one (d D f F g G m M r R s t T
  // u y Y). Throws engine::FormatError (StringFormat.h) for an unterminated quote, a trailing
  // backslash or '%', more than seven fraction digits, or an unknown standard pattern.
  std::string Format(std::string_view pattern) const;
  // The invariant default, "MM/dd/yyyy HH:mm:ss".
  std::string ToString() const;

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace engine
