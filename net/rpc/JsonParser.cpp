#include "net/rpc/JsonParser.h"

#include <fmt/format.h>
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>

#include <cmath>
#include <limits>

#include "engine/Utf.h"
#include "net/rpc/TextParse.h"

namespace com::tdnn::common {

const char* JsonElementTypeName(JsonElementType type) {
  switch (type) {
    case JsonElementType::Empty: return "Empty";
    case JsonElementType::Null: return "Null";
    case JsonElementType::Boolean: return "Boolean";
    case JsonElementType::String: return "String";
    case JsonElementType::Int64: return "Int64";
    case JsonElementType::UInt64: return "UInt64";
    case JsonElementType::Double: return "Double";
    case JsonElementType::Array: return "Array";
    case JsonElementType::Dictionary: return "Dictionary";
  }
  return "Empty";
}

namespace {

bool IsNullOrWhiteSpace(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    if (!text::IsWhiteSpace(engine::DecodeUtf8(s, i))) return false;
  }
  return true;
}

[[noreturn]] void InvalidUnicode(const std::string& detail) {
  throw InvalidJsonException("Json Parser: content error. Include invalid Unicode.",
                             std::make_exception_ptr(std::invalid_argument(detail)));
}

std::string NormalizeNfc(std::string_view json) {
  if (engine::IsAscii(json)) return std::string(json);
  if (!engine::IsValidUtf8(json)) InvalidUnicode("the text is not valid UTF-8");
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) InvalidUnicode(u_errorName(status));
  const icu::StringPiece piece(json.data(), static_cast<int32_t>(json.size()));
  if (nfc->isNormalizedUTF8(piece, status) && U_SUCCESS(status)) return std::string(json);
  status = U_ZERO_ERROR;
  std::string out;
  icu::StringByteSink<std::string> sink(&out);
  nfc->normalizeUTF8(0, piece, sink, nullptr, status);
  if (U_FAILURE(status)) InvalidUnicode(u_errorName(status));
  return out;
}

bool IsNumerical(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool MatchesIgnoreCase(std::string_view text, size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    char c = text[pos + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != word[k]) return false;
  }
  return true;
}

void AppendUnit(std::string& out, char32_t cp) { out += engine::CodePointToUtf8(cp); }

}  // namespace

JsonParser JsonParser::Create(std::string_view json) {
  if (IsNullOrWhiteSpace(json)) {
    throw InvalidJsonException("Json Parser: content error. Null or empty content.");
  }
  return JsonParser(NormalizeNfc(json));
}

size_t JsonParser::Offset(size_t bytePos) const {
  return engine::Utf16Length(std::string_view(m_json).substr(0, bytePos));
}

bool JsonParser::HasUnits(size_t bytePos, size_t n) const {
  size_t units = 0;
  size_t i = bytePos;
  while (i < m_json.size() && units < n) {
    units += engine::DecodeUtf8(m_json, i) >= 0x10000 ? 2 : 1;
  }
  return units >= n;
}

void JsonParser::Fail(const std::string& message, std::exception_ptr inner) const {
  throw InvalidJsonException(message, std::move(inner));
}

void JsonParser::SetFlags(bool wantKey, bool wantValue, bool wantComma, bool wantSemicolon) {
  m_wantKey = wantKey;
  m_wantValue = wantValue;
  m_wantComma = wantComma;
  m_wantSemicolon = wantSemicolon;
}

void JsonParser::Reset() {
  m_key.clear();
  SetFlags(false, false, false, false);
  m_elementStack.clear();
  m_root = Value();
  m_parseResult = Value();
  m_resultType = JsonElementType::Empty;
}

ValueMap JsonParser::ParseObject() {
  ParseCore();
  if (m_resultType != JsonElementType::Dictionary) {
    throw JsonTypeException(
        fmt::format("Json Parser: want the Dictionary type, but the parsed type is {}.",
                    JsonElementTypeName(m_resultType)));
  }
  return std::move(m_parseResult.AsMap());
}

void JsonParser::ParseCore() {
  Reset();
  while (m_idx < m_json.size() && m_resultType == JsonElementType::Empty) {
    const char c = m_json[m_idx];
    if (static_cast<unsigned char>(c) < 0x80) {
      if (text::IsAsciiWhiteSpace(c)) {
        ++m_idx;
        continue;
      }
      switch (c) {
        case '{': EnterObject(); continue;
        case '}': ExitObject(); continue;
        case '[': EnterArray(); continue;
        case ']': ExitArray(); continue;
        case ',': ProcessComma(); continue;
        case ':': ProcessSemicolon(); continue;
        case '"': ProcessString(); continue;
        default: GeneralProcess(); continue;
      }
    }
    size_t next = m_idx;
    if (text::IsWhiteSpace(engine::DecodeUtf8(m_json, next))) {
      m_idx = next;
      continue;
    }
    GeneralProcess();
  }
}

void JsonParser::InsertNode(Value value, JsonElementType type) {
  const bool container = type == JsonElementType::Dictionary || type == JsonElementType::Array;
  Value* inserted = nullptr;
  if (!m_elementStack.empty()) {
    JsonElement& top = m_elementStack.back();
    if (m_wantValue) {
      ValueMap& map = top.element->AsMap();
      try {
        inserted = &map.AddSlot(Value(m_key));
      } catch (const std::invalid_argument&) {
        Fail(fmt::format("Json Parser: reduplicated key: \"{}\", offset {}", m_key, Offset(m_idx)),
             std::current_exception());
      }
      *inserted = std::move(value);
      SetFlags(false, false, true, false);
    } else {
      ValueList& list = top.element->AsList();
      list.push_back(std::move(value));
      inserted = &list.back();
      m_wantComma = true;
    }
  } else if (container) {
    m_root = std::move(value);
    inserted = &m_root;
  } else {
    m_parseResult = std::move(value);
    m_resultType = type;
    return;
  }
  if (container) {
    // Open containers only ever grow at their innermost end, so the pointer holds until popped.
    m_elementStack.push_back({inserted, type});
  }
}

void JsonParser::FinishNode() {
  m_elementStack.pop_back();
  if (!m_elementStack.empty()) {
    SetFlags(false, false, true, false);
    return;
  }
  m_resultType = m_root.IsMap() ? JsonElementType::Dictionary : JsonElementType::Array;
  m_parseResult = std::move(m_root);
}

void JsonParser::EnterObject() {
  if (m_wantKey || m_wantSemicolon || m_wantComma) {
    Fail(fmt::format("Json Parser: content error, '{{' at improper place. Offset {}",
                     Offset(m_idx)));
  }
  if (m_elementStack.size() >= MaxDepth) {
    Fail(
        fmt::format("Json Parser: content error, containers nested deeper than {} levels. "
                    "Offset {}",
                    MaxDepth, Offset(m_idx)));
  }
  InsertNode(Value(ValueMap()), JsonElementType::Dictionary);
  SetFlags(true, false, false, false);
  ++m_idx;
}

void JsonParser::EnterArray() {
  if (m_wantKey || m_wantSemicolon || m_wantComma) {
    Fail(
        fmt::format("Json Parser: content error, '[' at improper place. Offset {}", Offset(m_idx)));
  }
  if (m_elementStack.size() >= MaxDepth) {
    Fail(
        fmt::format("Json Parser: content error, containers nested deeper than {} levels. "
                    "Offset {}",
                    MaxDepth, Offset(m_idx)));
  }
  InsertNode(Value(ValueList()), JsonElementType::Array);
  SetFlags(false, false, false, false);
  ++m_idx;
}

void JsonParser::ExitObject() {
  if (m_wantValue || m_wantSemicolon || m_elementStack.empty() ||
      m_elementStack.back().type != JsonElementType::Dictionary) {
    Fail(fmt::format("Json Parser: content error, '}}' at improper place. Offset {}",
                     Offset(m_idx)));
  }
  ++m_idx;
  FinishNode();
}

void JsonParser::ExitArray() {
  if (m_wantValue || m_wantSemicolon || m_elementStack.empty() ||
      m_elementStack.back().type != JsonElementType::Array) {
    Fail(
        fmt::format("Json Parser: content error, ']' at improper place. Offset {}", Offset(m_idx)));
  }
  ++m_idx;
  FinishNode();
}

void JsonParser::ProcessComma() {
  if (!m_wantComma) {
    Fail(
        fmt::format("Json Parser: content error. ',' at error position. Offset {}", Offset(m_idx)));
  }
  m_wantComma = false;
  if (!m_elementStack.empty() && m_elementStack.back().type == JsonElementType::Dictionary) {
    m_wantKey = true;
  }
  ++m_idx;
}

void JsonParser::ProcessSemicolon() {
  if (!m_wantSemicolon) {
    Fail(
        fmt::format("Json Parser: content error. ':' at error position. Offset {}", Offset(m_idx)));
  }
  m_wantSemicolon = false;
  m_wantValue = true;
  ++m_idx;
}

void JsonParser::ProcessString() {
  if (m_wantSemicolon || m_wantComma) {
    Fail(fmt::format("Json Parser: content error. Require ':' or ','. Offset {}", Offset(m_idx)));
  }
  std::string text = FetchString();
  if (m_wantKey) {
    m_key = std::move(text);
    SetFlags(false, false, false, true);
  } else {
    InsertNode(Value(std::move(text)), JsonElementType::String);
  }
}

std::string JsonParser::FetchString() {
  std::string out;
  const size_t n = m_json.size();
  size_t i = m_idx + 1;
  // A high surrogate from a \u escape, waiting for its low half.
  char16_t pendingHigh = 0;
  auto flushPending = [&] {
    if (pendingHigh != 0) {
      AppendUnit(out, 0xFFFD);  // a lone surrogate cannot be kept in UTF-8 text
      pendingHigh = 0;
    }
  };
  for (;;) {
    size_t j = i;
    while (j < n && m_json[j] != '"' && m_json[j] != '\\') ++j;
    if (j > i) {
      flushPending();
      out.append(m_json, i, j - i);
    }
    if (j >= n) Fail("Json Parser: content error, json truncated in string value.");
    if (m_json[j] == '"') {
      flushPending();
      m_idx = j + 1;
      return out;
    }
    if (j + 1 >= n) Fail("Json Parser: content error, json truncated after '\\'.");
    const char e = m_json[j + 1];
    char simple = 0;
    switch (e) {
      case '"': simple = '"'; break;
      case '/': simple = '/'; break;
      case '\\': simple = '\\'; break;
      case 'b': simple = '\b'; break;
      case 'f': simple = '\f'; break;
      case 'n': simple = '\n'; break;
      case 'r': simple = '\r'; break;
      case 't': simple = '\t'; break;
      default: break;
    }
    if (simple != 0) {
      flushPending();
      out.push_back(simple);
      i = j + 2;
      continue;
    }
    if (e == 'u') {
      // The four digits and at least one character after them.
      if (!HasUnits(j + 2, 5)) Fail("Json Parser: content error, json truncated after '\\u'.");
      char16_t unit = 0;
      for (size_t k = 0; k < 4; ++k) {
        const int h = HexValue(m_json[j + 2 + k]);
        if (h < 0) {
          Fail(fmt::format("Json Parser: content error, invalid hex number for '\\u'. Offset {}",
                           Offset(j + 2)));
        }
        unit = static_cast<char16_t>((unit << 4) | h);
      }
      i = j + 6;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        flushPending();
        pendingHigh = unit;
      } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (pendingHigh != 0) {
          AppendUnit(out, 0x10000 + ((char32_t(pendingHigh) - 0xD800) << 10) + (unit - 0xDC00));
          pendingHigh = 0;
        } else {
          AppendUnit(out, 0xFFFD);
        }
      } else {
        flushPending();
        AppendUnit(out, unit);
      }
      continue;
    }
    // Any other escaped character is dropped together with its backslash.
    size_t next = j + 1;
    engine::DecodeUtf8(m_json, next);
    i = next;
  }
}

void JsonParser::GeneralProcess() {
  if (m_wantKey || m_wantSemicolon || m_wantComma) {
    Fail(fmt::format("Json Parser: content error. Require '\"' or ':' or ','. Offset {}",
                     Offset(m_idx)));
  }
  if (MatchesIgnoreCase(m_json, m_idx, "true")) {
    m_idx += 4;
    InsertNode(Value(true), JsonElementType::Boolean);
  } else if (MatchesIgnoreCase(m_json, m_idx, "null")) {
    m_idx += 4;
    InsertNode(Value(), JsonElementType::Null);
  } else if (MatchesIgnoreCase(m_json, m_idx, "false")) {
    m_idx += 5;
    InsertNode(Value(false), JsonElementType::Boolean);
  } else {
    ProcessNumber();
  }
}

void JsonParser::ProcessNumber() {
  const size_t start = m_idx;
  size_t end = start;
  int dots = 0;
  int exponents = 0;
  while (end < m_json.size() && IsNumerical(m_json[end])) {
    if (m_json[end] == '.') ++dots;
    if (m_json[end] == 'e' || m_json[end] == 'E') ++exponents;
    ++end;
  }
  if (end == start) {
    if (MatchesIgnoreCase(m_json, m_idx, "infinity")) {
      m_idx += 8;
      InsertNode(Value(std::numeric_limits<double>::infinity()), JsonElementType::Double);
    } else if (MatchesIgnoreCase(m_json, m_idx, "nan")) {
      m_idx += 3;
      InsertNode(Value(std::numeric_limits<double>::quiet_NaN()), JsonElementType::Double);
    } else if (MatchesIgnoreCase(m_json, m_idx, "inf")) {
      m_idx += 3;
      InsertNode(Value(std::numeric_limits<double>::infinity()), JsonElementType::Double);
    } else {
      Fail(
          fmt::format("Json Parser: content error. Unparseable content. Offset {}", Offset(m_idx)));
    }
    return;
  }
  if (dots > 1 || exponents > 1) {
    Fail(fmt::format("Json Parser: content error. Unparseable content, invalid number. Offset {}",
                     Offset(end)));
  }
  const std::string_view run(m_json.data() + start, end - start);
  auto invalid = [&](const char* why) {
    return InvalidJsonException(
        fmt::format("Json Parser: content error. Invalid number. Offset {}", Offset(end)),
        std::make_exception_ptr(std::invalid_argument(fmt::format("\"{}\" {}", run, why))));
  };
  if (dots > 0 || exponents > 0) {
    double d = 0;
    if (text::ParseFloat(run, false, d) != text::ParseResult::Ok) throw invalid("is not a number");
    m_idx = end;
    InsertNode(Value(d), JsonElementType::Double);
    return;
  }
  int64_t i = 0;
  switch (text::ParseSigned(run, i)) {
    case text::ParseResult::Ok:
      m_idx = end;
      InsertNode(Value(static_cast<long long>(i)), JsonElementType::Int64);
      return;
    case text::ParseResult::Format: throw invalid("is not an integer");
    case text::ParseResult::Overflow: break;
  }
  uint64_t u = 0;
  if (text::ParseUnsigned(run, u) != text::ParseResult::Ok) {
    throw invalid("is out of the 64-bit integer ranges");
  }
  m_idx = end;
  InsertNode(Value(static_cast<unsigned long long>(u)), JsonElementType::UInt64);
}

}  // namespace com::tdnn::common
