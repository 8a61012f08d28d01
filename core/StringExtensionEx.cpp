#include "core/StringExtensionEx.h"

#include <algorithm>
#include <cstring>

namespace Lumora::GameFramework {

void StringExtensionEx::MemcpyPadded(std::string* dst, std::string_view src) {
  if (!dst || !src.data()) return;
  size_t n = std::min(src.size(), dst->size());
  if (n < src.size()) {
    // Back up over continuation bytes so a character is never cut in half.
    while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) --n;
  }
  char* out = dst->data();
  std::memcpy(out, src.data(), n);
  std::memset(out + n, 0, dst->size() - n);
}

}  // namespace Lumora::GameFramework
