/*
 * Parses SDK texts and makes masked copies of them for the log. Both readers of raw text ask
 * BoundedJson::Check first, where an empty answer means the text may be parsed, and both turn
 * exceptions into a result instead of passing them on.
 */
#include "platform/sdk/SdkJson.h"

#include <fmt/format.h>

#include "core/BoundedJson.h"

namespace qbgame::Internal {
namespace {

constexpr std::string_view kMask = "***";
constexpr std::string_view kNameKey = "callback_function_name";

template <typename Json>
void MaskInPlace(Json& value) {
  // {"callback_function_name":"OnLoginError","error":"x","code":5} becomes the same object with
  // "error":"***". Keys are never masked, and a string that itself holds JSON is masked whole.
  if (value.is_string()) {
    value = std::string(kMask);
  } else if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.key() == kNameKey && it.value().is_string()) continue;
      MaskInPlace(it.value());
    }
  } else if (value.is_array()) {
    for (auto& item : value) MaskInPlace(item);
  }
}

// Only the kind and where: the parser's own message quotes the input.
std::string DescribeParseError(const nlohmann::json::parse_error& e) {
  return fmt::format("syntax error at byte {}", e.byte);
}

}  // namespace

SdkJsonParse ParseSdkJson(std::string_view text) {
  SdkJsonParse result;
  const Lumora::GameFramework::BoundedJson::Limits limits{kMaxSdkJsonBytes};
  std::string refused = Lumora::GameFramework::BoundedJson::Check(text, limits);
  if (!refused.empty()) {
    result.error = std::move(refused);
    return result;
  }
  try {
    result.value = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // parse_error derives from std::exception, so this handler must stay first or the byte offset
    // is lost.
    result.error = DescribeParseError(e);
  } catch (const std::exception&) {
    result.error = "unreadable text";
  }
  return result;
}

std::string MaskJsonText(std::string_view text) {
  const Lumora::GameFramework::BoundedJson::Limits limits{kMaxSdkJsonBytes};
  if (Lumora::GameFramework::BoundedJson::Check(text, limits).empty()) {
    try {
      // ordered_json keeps the text's key order; the plain json used by MaskJson sorts its keys.
      nlohmann::ordered_json value = nlohmann::ordered_json::parse(text);
      MaskInPlace(value);
      return value.dump();
    } catch (const std::exception&) {
    }
  }
  return fmt::format("<{} bytes, not JSON>", text.size());
}

std::string MaskJson(const nlohmann::json& value) {
  nlohmann::json copy = value;
  MaskInPlace(copy);
  return copy.dump();
}

std::string MaskValue(std::string_view /*value*/) { return std::string(kMask); }

}  // namespace qbgame::Internal
