// Base64 text of bytes and back, in the standard alphabet with "=" padding,
// as the class library's converters read and write it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Base64Encode(std::span<const uint8_t> bytes);
// Spaces, tabs and line breaks are skipped. None for any other character
// outside the alphabet, a length that is not a multiple of four, or padding
// anywhere but at the end.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine
