// Percent-encoding of URL paths (RFC 3986). The unreserved characters
// (letters, digits, "-", ".", "_", "~") stay as they are; every other byte,
// each byte of a multi-byte UTF-8 letter included, becomes "%XX" with
// upper-case hex digits. Names that come from outside (manifest entries) go
// into request paths through these, never raw: a "#", "?" or "%" in a name
// would otherwise change what the server is asked for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One path segment; a "/" in it is encoded too.
std::string PercentEncodeSegment(std::string_view segment);
// A relative path: each segment encoded, the "/" between segments kept.
std::string PercentEncodePath(std::string_view path);
// Every "%XX" back to its byte; anything else, "+" included, stays. None when
// a "%" is not followed by two hex digits.
std::optional<std::string> PercentDecode(std::string_view text);

}  // namespace engine
