// The four exported functions over libsodium. Everything else is hidden.
#include "kyrsecure.h"

#include <sodium.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "kyrsecure_format.h"

#define KYR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex g_mutex;  // guards the key
unsigned char g_key[kyrsecure::kKeySize];
bool g_keyLoaded = false;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the key file named by the environment into g_key. Caller holds g_mutex.
int LoadKeyLocked() {
  const char* path = std::getenv(kyrsecure::kKeyFileVariable);
  if (!path || !*path) return KYR_ERR_KEY;
  FILE* file = std::fopen(path, "rb");
  if (!file) return KYR_ERR_KEY;
  char text[256];
  const size_t n = std::fread(text, 1, sizeof(text), file);
  const bool tooLong = !std::feof(file);
  std::fclose(file);
  unsigned char key[kyrsecure::kKeySize];
  size_t digits = 0;
  int result = tooLong ? KYR_ERR_KEY : KYR_OK;
  for (size_t i = 0; i < n && result == KYR_OK; ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (digits != 0 && digits != 2 * kyrsecure::kKeySize) result = KYR_ERR_KEY;  // white space only around
      continue;
    }
    const int v = HexValue(c);
    if (v < 0 || digits >= 2 * kyrsecure::kKeySize) {
      result = KYR_ERR_KEY;
      break;
    }
    if (digits % 2 == 0) {
      key[digits / 2] = static_cast<unsigned char>(v << 4);
    } else {
      key[digits / 2] |= static_cast<unsigned char>(v);
    }
    ++digits;
  }
  if (digits != 2 * kyrsecure::kKeySize) result = KYR_ERR_KEY;
  if (result == KYR_OK) {
    std::memcpy(g_key, key, sizeof(key));
    g_keyLoaded = true;
  } else {
    sodium_memzero(g_key, sizeof(g_key));
    g_keyLoaded = false;
  }
  sodium_memzero(key, sizeof(key));
  sodium_memzero(text, sizeof(text));
  return result;
}

int Decrypt(const char magic[4], const unsigned char* payload, size_t payloadLength, const char* resourceId,
            unsigned char* output, size_t capacity, size_t* outputLength) {
  if (!payload || !resourceId || !output || !outputLength) return KYR_ERR_ARGUMENT;
  *outputLength = 0;
  if (sodium_init() < 0) return KYR_ERR_CRYPTO;
  if (payloadLength < kyrsecure::kOverhead || std::memcmp(payload, magic, 4) != 0 ||
      payload[4] != kyrsecure::kVersion) {
    return KYR_ERR_FORMAT;
  }
  const size_t plainLength = payloadLength - kyrsecure::kOverhead;
  if (capacity < plainLength) return KYR_ERR_CAPACITY;

  const size_t idLength = std::strlen(resourceId);
  std::string ad(reinterpret_cast<const char*>(payload), kyrsecure::kHeaderSize);
  ad.append(resourceId, idLength);

  std::lock_guard lock(g_mutex);
  if (!g_keyLoaded) {
    const int loaded = LoadKeyLocked();
    if (loaded != KYR_OK) return loaded;
  }
  const unsigned char* nonce = payload + kyrsecure::kHeaderSize;
  const unsigned char* cipher = nonce + kyrsecure::kNonceSize;
  const size_t cipherLength = payloadLength - kyrsecure::kHeaderSize - kyrsecure::kNonceSize;
  unsigned long long written = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(output, &written, nullptr, cipher, cipherLength,
                                                 reinterpret_cast<const unsigned char*>(ad.data()), ad.size(),
                                                 nonce, g_key) != 0) {
    sodium_memzero(output, capacity);
    return KYR_ERR_AUTH;
  }
  *outputLength = static_cast<size_t>(written);
  return KYR_OK;
}

}  // namespace

KYR_EXPORT int kyr_secure_init(void) {
  if (sodium_init() < 0) return KYR_ERR_CRYPTO;
  const char* path = std::getenv(kyrsecure::kKeyFileVariable);
  if (!path || !*path) return KYR_OK;  // verification needs no key
  std::lock_guard lock(g_mutex);
  return LoadKeyLocked();
}

KYR_EXPORT int kyr_secure_verify_ed25519(const unsigned char* message, size_t message_length,
                                         const unsigned char* signature, const unsigned char* public_key) {
  if ((!message && message_length != 0) || !signature || !public_key) return KYR_ERR_ARGUMENT;
  if (sodium_init() < 0) return KYR_ERR_CRYPTO;
  static const unsigned char kEmpty = 0;
  return crypto_sign_verify_detached(signature, message ? message : &kEmpty, message_length, public_key) == 0
             ? KYR_OK
             : KYR_ERR_SIGNATURE;
}

KYR_EXPORT int kyr_secure_decrypt_lua(const unsigned char* payload, size_t payload_length, const char* resource_id,
                                      unsigned char* output, size_t output_capacity, size_t* output_length) {
  return Decrypt(kyrsecure::kLuaMagic, payload, payload_length, resource_id, output, output_capacity, output_length);
}

KYR_EXPORT int kyr_secure_decrypt_bundle(const unsigned char* payload, size_t payload_length,
                                         const char* resource_id, unsigned char* output, size_t output_capacity,
                                         size_t* output_length) {
  return Decrypt(kyrsecure::kBundleMagic, payload, payload_length, resource_id, output, output_capacity,
                 output_length);
}
