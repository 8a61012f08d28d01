// In-place copy into a caller-owned text used as a fixed-size buffer for text
// that changes every frame (countdowns), without allocating.
#pragma once

#include <string>
#include <string_view>

namespace Lumora::GameFramework {

class StringExtensionEx {
 public:
  // Copies the start of src over dst and fills the rest of dst with zero bytes; dst
  // keeps its length. A cut that would split a UTF-8 sequence stops before it. Nothing
  // happens when dst is null or src is a null view (default-constructed).
  static void MemcpyPadded(std::string* dst, std::string_view src);
};

}  // namespace Lumora::GameFramework
