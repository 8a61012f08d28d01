#include "core/BoundedJson.h"

#include <fmt/format.h>

namespace Lumora::GameFramework {

std::string BoundedJson::Check(std::string_view text, const Limits& limits) {
  if (text.size() > limits.maxBytes) {
    return fmt::format("{} bytes, more than the {} allowed", text.size(), limits.maxBytes);
  }
  // One pass over the structure: only quotes, backslashes inside strings and
  // brackets outside them matter here.
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > limits.maxDepth) {
          return fmt::format("nested deeper than {} levels at byte {}", limits.maxDepth, i);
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
