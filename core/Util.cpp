#include "core/Util.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/CultureInfo.h"
#include "core/GameConfig.h"

namespace Lumora::GameFramework {
namespace {

const std::string& CurrentSeparator() {
  static const std::string kDefault = ",";
  const auto& map = Util::SeparatorMap();
  auto it = map.find(GameConfig::Language);
  return it != map.end() ? it->second : kDefault;
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A number as the invariant culture reads one: white space around, a leading sign,
// digits with "," group separators before the point, one ".", an exponent; or the
// NaN and infinity symbols.
bool ParseInvariant(std::string_view text, double& result) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && IsWhite(text[b])) ++b;
  while (e > b && IsWhite(text[e - 1])) --e;
  std::string_view s = text.substr(b, e - b);
  bool negative = false;
  std::string_view body = s;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (EqualsIgnoreCase(s, "NaN")) {
    result = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (EqualsIgnoreCase(body, "Infinity") || body == "∞") {
    result = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  std::string clean;
  clean.reserve(body.size());
  size_t i = 0;
  bool digits = false;
  bool point = false;
  int wholeDigits = 0;
  for (; i < body.size(); ++i) {
    const char c = body[i];
    if (IsDigit(c)) {
      digits = true;
      if (!point && (c != '0' || wholeDigits > 0)) ++wholeDigits;
      clean += c;
    } else if (c == '.' && !point) {
      point = true;
      clean += c;
    } else if (c == ',' && digits && !point) {
      // group separator: skipped
    } else {
      break;
    }
  }
  if (!digits) return false;
  int exponent = 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < body.size() && (body[j] == '+' || body[j] == '-')) expNegative = body[j++] == '-';
    if (j < body.size() && IsDigit(body[j])) {
      clean += 'e';
      if (expNegative) clean += '-';
      long value = 0;
      for (; j < body.size() && IsDigit(body[j]); ++j) {
        clean += body[j];
        if (value < 100000) value = value * 10 + (body[j] - '0');
      }
      exponent = static_cast<int>(expNegative ? -value : value);
      i = j;
    }
  }
  if (i != body.size()) return false;
  double value = 0;
  const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too large reads as infinity, too small as zero.
    value = wholeDigits + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || end != clean.data() + clean.size()) {
    return false;
  }
  result = negative ? -value : value;
  return true;
}

}  // namespace

const std::map<std::string, std::string, std::less<>>& Util::SeparatorMap() {
  static const std::map<std::string, std::string, std::less<>> map = {
      {"en", ","}, {"fr", " "}, {"de", "."},   {"zh_tw", ","}, {"zh_cn", ","}, {"ja", ","}, {"ko", ","},
      {"ru", " "}, {"es", "."}, {"tr", "."},   {"arab", ","},  {"pt", "."},    {"it", "."}, {"th", ","},
      {"id", "."}, {"nl", ","}, {"el", ","},   {"no", ","},    {"pl", ","},    {"sv", ","}, {"tl", ","},
      {"vi", ","},
  };
  return map;
}

std::string Util::FormatNum(int64_t num, std::string* strRst) {
  char buffer[24];
  const bool negative = num < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(num) : static_cast<uint64_t>(num);
  char* end = std::to_chars(buffer, buffer + sizeof(buffer), magnitude).ptr;
  const std::string_view digits(buffer, static_cast<size_t>(end - buffer));
  if (digits.size() + (negative ? 1 : 0) < 3) return negative ? "-" + std::string(digits) : std::string(digits);

  std::string local;
  std::string& out = strRst ? *strRst : local;
  out.clear();
  const std::string& sep = CurrentSeparator();
  // The sign stands before the groups, never as a group of its own.
  if (negative) out += '-';
  const size_t head = digits.size() % 3;
  out.append(digits.substr(0, head));
  for (size_t i = head; i < digits.size(); i += 3) {
    if (i > 0) out += sep;
    out.append(digits.substr(i, 3));
  }
  return out;
}

std::string Util::FormatDecimal(double num, int count) {
  std::string text = CultureInfo::InvariantCulture().FormatFixed(num, count);
  if (CurrentSeparator() == ".") {
    for (char& c : text) {
      if (c == '.') c = ',';
    }
  }
  return text;
}

std::string Util::ConvertNum(int64_t num) {
  for (const auto& [divisor, unit] : convertUnit) {
    const double x = static_cast<double>(num) / divisor;
    if (x >= 1 && x <= 1000) return FormatDecimal(std::floor(x * 10) / 10, 1) + unit;
  }
  return std::to_string(num);
}

double Util::ConvertNum(std::string_view text) {
  double value = 0;
  if (ParseInvariant(text, value)) return value;
  std::string rest(text);
  for (const auto& [divisor, unit] : convertUnit) {
    if (rest.find(unit) == std::string::npos) continue;
    std::erase(rest, unit);
    if (ParseInvariant(rest, value)) return value * divisor;
  }
  return 0;
}

std::string Util::ClearSign(std::string_view text) {
  const std::string& sep = CurrentSeparator();
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t hit = text.find(sep, pos);
    if (hit == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    out.append(text.substr(pos, hit - pos));
    pos = hit + sep.size();
  }
  return out;
}

void Util::SetMatrixRotation(engine::Matrix4x4& m, const engine::Quaternion& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  m.m00 = 1 - 2 * (y * y + z * z);
  m.m01 = 2 * (x * y - z * w);
  m.m02 = 2 * (x * z + y * w);
  m.m10 = 2 * (x * y + z * w);
  m.m11 = 1 - 2 * (x * x + z * z);
  m.m12 = 2 * (y * z - x * w);
  m.m20 = 2 * (x * z - y * w);
  m.m21 = 2 * (y * z + x * w);
  m.m22 = 1 - 2 * (x * x + y * y);
  m.m30 = 0;
  m.m31 = 0;
  m.m32 = 0;
  m.m33 = 1;
}

void Util::SetMatrixScale(engine::Matrix4x4& m, const engine::Vector3& s) {
  m.m00 *= s.x;
  m.m10 *= s.x;
  m.m20 *= s.x;
  m.m01 *= s.y;
  m.m11 *= s.y;
  m.m21 *= s.y;
  m.m02 *= s.z;
  m.m12 *= s.z;
  m.m22 *= s.z;
}

void Util::SetMatrixPosition(engine::Matrix4x4& m, const engine::Vector3& p) {
  m.m03 = p.x;
  m.m13 = p.y;
  m.m23 = p.z;
}

void Util::SetTRS(engine::Matrix4x4& m, const engine::Vector3& p, const engine::Quaternion& q,
                  const engine::Vector3& s) {
  SetMatrixRotation(m, q);
  SetMatrixScale(m, s);
  SetMatrixPosition(m, p);
}

void Util::SetTRSHorizontal(engine::Matrix4x4& m, const engine::Vector3& p, const engine::Quaternion& q,
                            const engine::Vector3& s) {
  const float c = 1 - 2 * q.y * q.y;
  const float t = 2 * q.y * q.w;
  m.m00 = c * s.x;
  m.m20 = -t * s.x;
  m.m02 = t;
  m.m22 = c;
  m.m11 = s.y;
  m.m33 = 1;
  m.m10 *= s.x;
  m.m01 *= s.y;
  m.m21 *= s.y;
  SetMatrixPosition(m, p);
}

}  // namespace Lumora::GameFramework
