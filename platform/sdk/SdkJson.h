// JSON texts of the platform SDK as its log shows them. The SDK's callback
// texts, error texts and server replies may hold session keys, account ids
// and payment details, so a log line never shows them raw: every string
// value is masked (except the callback's name, which says what happened),
// numbers, booleans and nulls stay, so error codes remain readable, and a
// text that does not parse is shown only by its length. Parse errors are
// described by their kind and byte offset, never by the parser's message,
// which quotes its input. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qbgame::Internal {

// The largest SDK text read; larger ones are refused unread.
inline constexpr size_t kMaxSdkJsonBytes = 1 << 20;

struct SdkJsonParse {
  std::optional<nlohmann::json> value;
  // Empty on success; otherwise "syntax error at byte N" or a limit.
  std::string error;
};

SdkJsonParse ParseSdkJson(std::string_view text);

// The text with every string value masked, in its own key order; "<N bytes,
// not JSON>" for a text that does not parse.
std::string MaskJsonText(std::string_view text);
// A value masked the same way, written as JSON.
std::string MaskJson(const nlohmann::json& value);
// A whole value masked: "***" (null stays "null").
std::string MaskValue(std::string_view value);

}  // namespace qbgame::Internal
