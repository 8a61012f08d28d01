#include "core/BoundedJson.h"

#include <cstring>

#include <fmt/format.h>

namespace Lumora::GameFramework {

std::string BoundedJson::Check(std::string_view text, const Limits& limits) {
  if (text.size() > limits.maxBytes) {
    return fmt::format("{} bytes, more than the {} allowed", text.size(), limits.maxBytes);
  }
  // One pass over the structure: only quotes, backslashes inside strings and
  // brackets outside them matter here. A string ends at the first quote
  // after an even run of backslashes; its inside is skipped with memchr.
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  size_t depth = 0;
  for (const char* p = begin; p < end; ++p) {
    switch (*p) {
      case '"':
        for (;;) {
          const char* quote = static_cast<const char*>(std::memchr(p + 1, '"', static_cast<size_t>(end - p - 1)));
          if (!quote) return {};
          const char* back = quote;
          while (back[-1] == '\\') --back;
          p = quote;
          if (((quote - back) & 1) == 0) break;
        }
        break;
      case '[':
      case '{':
        if (++depth > limits.maxDepth) {
          return fmt::format("nested deeper than {} levels at byte {}", limits.maxDepth, p - begin);
        }
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return {};
}

nlohmann::json BoundedJson::Parse(std::string_view text, const Limits& limits) {
  if (const std::string problem = Check(text, limits); !problem.empty()) {
    throw Error(text.size() > limits.maxBytes ? Fault::TooLarge : Fault::TooDeep, problem);
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // The parser's message quotes the token it stopped in, which may be long.
    throw Error(Fault::NotJson, "not JSON: " + Excerpt(e.what(), 300));
  }
}

bool BoundedJson::SaxParse(std::string_view text, nlohmann::json_sax<nlohmann::json>& sax, const Limits& limits,
                           std::string* limitError) {
  if (std::string problem = Check(text, limits); !problem.empty()) {
    if (limitError) *limitError = std::move(problem);
    return false;
  }
  return nlohmann::json::sax_parse(text, &sax, nlohmann::json::input_format_t::json, true);
}

std::string BoundedJson::Excerpt(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  size_t cut = maxBytes;
  // Back to the first byte of a character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return fmt::format("{}… ({} bytes)", text.substr(0, cut), text.size());
}

}  // namespace Lumora::GameFramework
