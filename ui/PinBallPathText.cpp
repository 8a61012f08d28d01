// The path text scanner and the path data's reading and interpolation: no
// engine pieces, so that the fuzzer and the benchmark take them alone.
#include <charconv>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "ui/PinBallUI.h"

namespace Lumora::GameFramework {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A start at or past the end of the text gives 0, so callers need no bounds check of their own
// first.
size_t DigitRun(std::string_view text, size_t from) {
  size_t end = from;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - from;
}

// Calls match(position after "key=") for each occurrence, in order, until it answers true.
template <typename Match>
bool EachKey(std::string_view text, std::string_view key, Match&& match) {
  // The search resumes one character after the last hit, not after the whole key. The key is
  // matched as plain text with no word boundary, so "time" is also found at the end of
  // "lifetime=".
  for (size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
    const size_t eq = at + key.size();
    if (eq < text.size() && text[eq] == '=' && match(eq + 1)) return true;
  }
  return false;
}

// std::from_chars takes neither leading blanks nor a '+', so both are removed here first. The
// whole remainder must be used up: "1.5x" fails although its start is a number.
bool ParseFloat(std::string_view s, float& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    // Without this test "+-3" would lose its plus and pass as -3.
    if (!s.empty() && s.front() == '-') return false;
  }
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
  // The general format also reads "inf" and "nan", which count as success for from_chars, hence
  // the finite check. A number too large for a float already fails through ec.
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// A digit run too large for int, such as 99999999999, gives an error code and leaves out as it
// was.
bool ParseInt(std::string_view s, int& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

namespace PathText {

// An occurrence of the wrong shape is passed over, not treated as an error: "time=5 time=2.5"
// yields "2.5". A minus sign is not a digit, so "time=-1.5" has no match. The result is a view
// into text and lives no longer than it.
bool FindDecimal(std::string_view text, std::string_view key, std::string_view& value) {
  return EachKey(text, key, [&](size_t from) {
    const size_t whole = DigitRun(text, from);
    // The bounds test comes before the read of the dot, since the digits may run to the very end
    // of the text.
    if (whole == 0 || from + whole >= text.size() || text[from + whole] != '.') return false;
    const size_t fraction = DigitRun(text, from + whole + 1);
    if (fraction == 0) return false;
    value = text.substr(from, whole + 1 + fraction);
    return true;
  });
}

bool FindInteger(std::string_view text, std::string_view key, std::string_view& value) {
  return EachKey(text, key, [&](size_t from) {
    const size_t run = DigitRun(text, from);
    if (run == 0) return false;
    value = text.substr(from, run);
    return true;
  });
}

bool FindBraced(std::string_view text, std::string_view key, std::string_view& value) {
  // The line's end and last '}' are found once per line, so that many
  // occurrences on one long line stay linear.
  size_t lineEnd = 0;
  size_t lastBrace = std::string_view::npos;
  bool haveLine = false;
  return EachKey(text, key, [&](size_t from) {
    if (from >= text.size() || text[from] != '{') return false;
    const size_t start = from + 1;
    // A start equal to lineEnd is still the same line, with the brace as its last character; only
    // a larger one means the search has moved to a later line and the cached ends are stale.
    if (!haveLine || start > lineEnd) {
      haveLine = true;
      const size_t lineStart = text.rfind('\n', from);
      const size_t first = lineStart == std::string_view::npos ? 0 : lineStart + 1;
      lineEnd = text.find('\n', start);
      if (lineEnd == std::string_view::npos) lineEnd = text.size();
      const void* hit = memrchr(text.data() + first, '}', lineEnd - first);
      lastBrace = hit ? static_cast<size_t>(static_cast<const char*>(hit) - text.data()) : std::string_view::npos;
    }
    // At least one character between the brace and the last '}'.
    if (lastBrace == std::string_view::npos || lastBrace <= start) return false;
    // Takes everything up to the last brace, inner ones included: "paths={1,2}}" yields "1,2}".
    value = text.substr(start, lastBrace - start);
    return true;
  });
}

// An empty list or a trailing comma leaves an empty part, which fails: "1,2," is refused. After a
// failure out still holds the numbers read before the bad part.
bool ParseNumbers(std::string_view list, std::vector<float>& out) {
  out.clear();
  size_t from = 0;
  while (true) {
    const size_t comma = list.find(',', from);
    const std::string_view part =
        list.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    float v = 0.0f;
    if (!ParseFloat(part, v)) return false;
    out.push_back(v);
    if (comma == std::string_view::npos) return true;
    from = comma + 1;
  }
}

}  // namespace PathText

// The result refers either to a stored point or to the scratch pp, which the next call overwrites,
// so read it before calling again or changing the data. Since idx never goes back, set it to 0
// before replaying from the start. With points at times 0, 1 and 3, t = 2 moves idx to 1 and gives
// f = 0.5.
const PinBallUI::PathPoint& PinBallUI::PathData::GetPathPoint(float t, int& idx) {
  t = t < total ? t : total;
  t = t > 0.0f ? t : 0.0f;
  const int last = static_cast<int>(points.size()) - 1;
  if (idx < 0) idx = 0;
  while (idx < last && t >= points[static_cast<size_t>(idx) + 1].time) ++idx;
  if (idx >= last) return points[static_cast<size_t>(last)];
  const PathPoint& a = points[static_cast<size_t>(idx)];
  const PathPoint& b = points[static_cast<size_t>(idx) + 1];
  const float span = b.time - a.time;
  // A segment without length would divide by zero, so it counts as finished. The clamp after it
  // holds the ball at the first point while t is still before that point's time.
  float f = span > 0.0f ? (t - a.time) / span : 1.0f;
  f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
  // In double, so that far-apart values cannot overflow between them.
  double d = static_cast<double>(b.angle) - a.angle;
  // Brings the difference into 0..360, then takes the shorter way round. From 350 to 10 it is
  // -340, which becomes 20, so halfway is 360; from 10 to 350 it is 340, which becomes -20, so
  // halfway is 0.
  d = d - std::floor(d / 360.0) * 360.0;
  d = d < 0.0 ? 0.0 : (d > 360.0 ? 360.0 : d);
  if (d > 180.0) d -= 360.0;
  pp.time = t;
  // The id comes from the segment's start point and is not interpolated.
  pp.id = a.id;
  pp.x = static_cast<float>(a.x + (static_cast<double>(b.x) - a.x) * f);
  pp.y = static_cast<float>(a.y + (static_cast<double>(b.y) - a.y) * f);
  pp.angle = static_cast<float>(a.angle + d * f);
  return pp;
}

// Replaces only the points and leaves the other fields of out as the caller set them. On failure
// the points built so far remain in out, so callers must drop it.
bool PinBallUI::BuildPoints(const std::vector<float>& values, float scale, PathData& out, std::string& error) {
  out.points.clear();
  for (size_t i = 0; i + 5 <= values.size(); i += 5) {
    for (size_t k = 0; k < 5; ++k) {
      if (!std::isfinite(values[i + k])) {
        error = "a path value is not a finite number";
        return false;
      }
    }
    const float id = std::trunc(values[i + 1]);
    // The limits are checked before the cast, because converting a float outside the int range is
    // undefined. The upper one is exclusive: 2147483648 is one more than int holds, while
    // -2147483648 still fits.
    if (id < -2147483648.0f || id >= 2147483648.0f) {
      error = "a hit id is outside the int range";
      return false;
    }
    PathPoint p;
    p.time = values[i];
    p.id = static_cast<int>(id);
    p.x = values[i + 2] * scale;
    p.y = values[i + 3] * scale;
    p.angle = values[i + 4];
    // Finite input can still overflow once multiplied by scale, so the products are checked again.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      error = "a scaled position is out of range";
      return false;
    }
    out.points.push_back(p);
  }
  if (out.points.empty()) {
    error = "the path has no points";
    return false;
  }
  return true;
}

bool PinBallUI::AnalyzePathData(std::string_view text, float scale, PathData& out, std::string& error) {
  out = PathData{};
  std::string_view value;
  // A key that is not found is no error: the field keeps the 0 from the reset above. Only text
  // that was found but does not convert is refused.
  if (PathText::FindDecimal(text, "time", value) && !ParseFloat(value, out.total)) {
    error = "time does not parse";
    return false;
  }
  struct IntKey {
    std::string_view key;
    int* field;
  };
  const IntKey keys[] = {{"enter", &out.enter}, {"exit", &out.exit}, {"hit1", &out.hit1}, {"hit2", &out.hit2}};
  for (const IntKey& k : keys) {
    if (PathText::FindInteger(text, k.key, value) && !ParseInt(value, *k.field)) {
      error = fmt::format("{} does not parse", k.key);
      return false;
    }
  }
  if (!(out.total > 0.0f)) return true;  // nothing to play; the caller refuses it
  std::vector<float> numbers;
  if (!PathText::FindBraced(text, "paths", value)) {
    error = "the path has no points";
    return false;
  }
  if (!PathText::ParseNumbers(value, numbers)) {
    error = "a path value does not parse";
    return false;
  }
  return BuildPoints(numbers, scale, out, error);
}

}  // namespace Lumora::GameFramework
