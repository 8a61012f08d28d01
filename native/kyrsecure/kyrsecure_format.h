// The payload format shared by the library and the content tool that makes
// the payloads (see kyrsecure.h for the layout).
#pragma once

#include <cstddef>

namespace kyrsecure {

inline constexpr char kLuaMagic[4] = {'K', 'L', 'U', 'A'};
inline constexpr char kBundleMagic[4] = {'K', 'B', 'N', 'D'};
inline constexpr unsigned char kVersion = 1;
inline constexpr size_t kHeaderSize = 5;   // magic and version
inline constexpr size_t kNonceSize = 24;   // crypto_aead_xchacha20poly1305_ietf_NPUBBYTES
inline constexpr size_t kTagSize = 16;     // crypto_aead_xchacha20poly1305_ietf_ABYTES
inline constexpr size_t kKeySize = 32;     // crypto_aead_xchacha20poly1305_ietf_KEYBYTES
inline constexpr size_t kOverhead = kHeaderSize + kNonceSize + kTagSize;
inline constexpr const char* kKeyFileVariable = "KYRSECURE_KEY_FILE";

}  // namespace kyrsecure
