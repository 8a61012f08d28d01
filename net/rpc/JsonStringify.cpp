#include "net/rpc/JsonStringify.h"

#include <fmt/format.h>

#include "engine/StringFormat.h"
#include "engine/Utf.h"

namespace com::tdnn::common {

UnsupportedTypeException UnsupportedTypeException::Create(const Value& value) {
  return UnsupportedTypeException(fmt::format("TdJson unsupported type: {}", value.KindName()));
}

UnsupportedTypeException UnsupportedTypeException::DictionaryKey(const Value& key) {
  return UnsupportedTypeException(
      fmt::format("TdJson unsupported object key type: {}", key.KindName()));
}

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendUnitEscape(std::string& out, uint32_t unit) {
  const char buf[6] = {'\\',
                       'u',
                       kHex[(unit >> 12) & 0xF],
                       kHex[(unit >> 8) & 0xF],
                       kHex[(unit >> 4) & 0xF],
                       kHex[unit & 0xF]};
  out.append(buf, 6);
}

}  // namespace

void JsonStringEscaper::Escape(std::string& builder, std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    // Runs that need no escape are copied whole.
    size_t j = i;
    while (j < n) {
      const auto c = static_cast<unsigned char>(text[j]);
      if (c < 32 || c > 126 || c == '"' || c == '\\') break;
      ++j;
    }
    builder.append(text.data() + i, j - i);
    i = j;
    if (i >= n) break;
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\\':
        builder += "\\\\";
        ++i;
        continue;
      case '"':
        builder += "\\\"";
        ++i;
        continue;
      case '\b':
        builder += "\\b";
        ++i;
        continue;
      case '\t':
        builder += "\\t";
        ++i;
        continue;
      case '\n':
        builder += "\\n";
        ++i;
        continue;
      case '\f':
        builder += "\\f";
        ++i;
        continue;
      case '\r':
        builder += "\\r";
        ++i;
        continue;
      default: break;
    }
    if (c < 0x80) {
      AppendUnitEscape(builder, c);
      ++i;
      continue;
    }
    const char32_t cp = engine::DecodeUtf8(text, i);  // invalid bytes read as U+FFFD
    if (cp >= 0x10000) {
      AppendUnitEscape(builder, 0xD800 + ((cp - 0x10000) >> 10));
      AppendUnitEscape(builder, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      AppendUnitEscape(builder, cp);
    }
  }
}

const std::string& JsonStringify::Stringify(const Value& value) {
  Write(value);
  return m_sb;
}

void JsonStringify::Write(const Value& value) {
  switch (value.Kind()) {
    case ValueKind::Null: m_sb += "null"; return;
    case ValueKind::Boolean: m_sb += value.AsBool() ? "true" : "false"; return;
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
      fmt::format_to(std::back_inserter(m_sb), "{}", value.SignedValue());
      return;
    case ValueKind::UInt8:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64:
    case ValueKind::Char16:
      fmt::format_to(std::back_inserter(m_sb), "{}", value.UnsignedValue());
      return;
    case ValueKind::Float32:
      m_sb += engine::FormatValue(engine::FormatArg(value.AsFloat32()), "");
      return;
    case ValueKind::Float64:
      m_sb += engine::FormatValue(engine::FormatArg(value.AsFloat64()), "");
      return;
    case ValueKind::String:
      m_sb.push_back('"');
      JsonStringEscaper::Escape(m_sb, value.AsString());
      m_sb.push_back('"');
      return;
    case ValueKind::Timestamp:
      m_sb.push_back('"');
      m_sb += value.AsTimestamp().ToDateTime().Format("yyyy-MM-dd HH:mm:ss");
      m_sb.push_back('"');
      return;
    case ValueKind::Bytes: {
      m_sb.push_back('[');
      bool first = true;
      for (const uint8_t b : value.AsBytes()) {
        if (!first) m_sb.push_back(',');
        first = false;
        fmt::format_to(std::back_inserter(m_sb), "{}", b);
      }
      m_sb.push_back(']');
      return;
    }
    case ValueKind::List: {
      m_sb.push_back('[');
      bool first = true;
      for (const Value& v : value.AsList()) {
        if (!first) m_sb.push_back(',');
        first = false;
        Write(v);
      }
      m_sb.push_back(']');
      return;
    }
    case ValueKind::Map: {
      m_sb.push_back('{');
      bool first = true;
      for (const auto& [k, v] : value.AsMap()) {
        if (!k.IsString()) throw UnsupportedTypeException::DictionaryKey(k);
        if (!first) m_sb.push_back(',');
        first = false;
        Write(k);
        m_sb.push_back(':');
        Write(v);
      }
      m_sb.push_back('}');
      return;
    }
  }
  throw UnsupportedTypeException::Create(value);
}

}  // namespace com::tdnn::common
